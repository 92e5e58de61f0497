# Scenarios of the test itself (scripts and checks named test-* in this folder). Both need the
# item bank; the generator writes all 60 figure files at once, so one stands for them.

# Fifteen answers, some right and some wrong, one Esc then N; both feedback sweeps sound.
peklar_scenario(test-answers SCRIPT test-answers.script CHECK test-answers.check REQUIRES A1.FIG)

# Esc then y at the first item: the test ends at once, unscored.
peklar_scenario(test-quit SCRIPT test-quit.script CHECK test-quit.check REQUIRES A1.FIG)
