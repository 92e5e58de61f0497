# The results record over a run of two participants, one completed test each (a new registration
# between them): RESULTS.CSV holds the header and two rows whose figures the check works out
# itself from the typed answers, the sound log and the norms file. The test needs the item bank
# (the generator writes all 60 figure files at once; one stands for them) and the norms.
peklar_scenario(record-two-participants SCRIPT record-two-participants.script
  CHECK record-two-participants.check REQUIRES A1.FIG PERCENT.DAT)
