# The results record over a run of two participants, one completed test each (a new registration
# between them): RESULTS.CSV holds the header and two rows whose figures the check works out
# itself from the typed answers, the sound log and the norms file. The test needs the item bank
# (the generator writes all 60 figure files at once; one stands for them) and the norms.
peklar_scenario(record-two-participants SCRIPT record-two-participants.script
  CHECK record-two-participants.check REQUIRES A1.FIG PERCENT.DAT)
# Tests not completed: one abandoned at its fourth item (Esc, then y) and one during which the
# window is closed (the script's close). Each leaves its row, with the answers so far and no
# score, and is not ranked into the list.
peklar_scenario(record-abandoned SCRIPT record-abandoned.script CHECK record-abandoned.check
  REQUIRES A1.FIG PERCENT.DAT)
peklar_scenario(record-interrupted SCRIPT record-interrupted.script
  CHECK record-interrupted.check REQUIRES A1.FIG PERCENT.DAT)
