# shellcheck shell=bash
# Sourced by the real-window tests: check_video_path PID PATH says whether process PID took the
# way to the window PATH names (platform/sdl/SdlVideo.h): the window surface, with no OpenGL
# library mapped into the process, or SDL's renderer, with one (Mesa under Xvfb). Prints what it
# found; returns 1 with a message on standard output when the process took the other path.
check_video_path() {
  local gl=no
  grep -qE 'libGL|libEGL|_dri\.so|libLLVM' "/proc/$1/maps" 2>/dev/null && gl=yes
  echo "path $2: OpenGL loaded: $gl"
  case $2 in
    surface) [ $gl = no ] || { echo "an OpenGL library is loaded on the surface path"; return 1; } ;;
    renderer) [ $gl = yes ] || { echo "no OpenGL library is loaded on the renderer path"; return 1; } ;;
    *) echo "unknown video path $2"; return 1 ;;
  esac
}
