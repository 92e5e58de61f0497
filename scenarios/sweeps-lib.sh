# shellcheck shell=bash
# Counts the feedback sweeps of the sound log: six tones of one clock tick each, 500 Hz up to
# 800 Hz (a right answer) or down to 200 Hz (a wrong one). Prints "RISING FALLING MOVES", MOVES
# being the 1500 Hz tones of the marker.
count_sweeps() {
  awk '
    BEGIN { split("500 560 620 680 740 800", up, " "); split("500 440 380 320 260 200", down, " ") }
    $3 == "0.0549" && $2 == 1500 { moves++ }
    {
      f[NR] = $2; d[NR] = $3
    }
    END {
      for (i = 1; i + 5 <= NR; i++) {
        u = 1; w = 1
        for (k = 0; k < 6; k++) {
          if (d[i + k] != "0.0549") { u = 0; w = 0 }
          if (f[i + k] != up[k + 1]) u = 0
          if (f[i + k] != down[k + 1]) w = 0
        }
        rising += u; falling += w
      }
      print rising + 0, falling + 0, moves + 0
    }
  ' "$SOUND_LOG"
}
