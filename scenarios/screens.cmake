# Scenarios of the presentation screens, the registration form and whole runs (scripts and checks
# named form-*, full-*, screens-* and keys-* in this folder).

# The form answered twice: refused sex answers and dates with their beeps, the education list
# moved with cursor keys and chosen with a digit, a declined confirmation, a Chinese name and the
# age; a screenshot at each question.
peklar_scenario(form-registration SCRIPT form-registration.script
  CHECK form-registration.check)

# Every screen of a run, real: one complete test, another test quit; both continue prompts. The
# test needs the item bank (the generator writes all 60 figure files at once; one stands for
# them).
peklar_scenario(full-run SCRIPT full-run.script CHECK full-run.check REQUIRES A1.FIG)

# The instructions' flashing wait across midnight ends only on a key.
peklar_scenario(screens-midnight SCRIPT screens-midnight.script CHECK screens-midnight.check
  ARGS --start "1996-05-17 23:57:56")

# Keys pressed at a moment of their own (`press`): one during the title's drawing, pending
# through its pause, ends the show after one repetition; one pending when the age's Pause 10
# begins does not end that pause.
peklar_scenario(screens-title-press SCRIPT screens-title-press.script
  CHECK screens-title-press.check EXPECT_STATUS 3 ARGS --max-seconds 40)
peklar_scenario(screens-pending-press SCRIPT screens-pending-press.script
  CHECK screens-pending-press.check EXPECT_STATUS 3 ARGS --max-seconds 120)

# The farewell on a medium that refuses the save: nothing written, the run ends normally.
peklar_scenario(screens-farewell-readonly SCRIPT screens-farewell-readonly.script
  CHECK screens-farewell-readonly.check ARGS --medium readonly)

# A key every tenth of a second through a whole run. The script (24000 keys) is generated into
# the build tree by keys-storm.sh; the check runs four more seeds itself.
set(keys_storm_script ${CMAKE_CURRENT_BINARY_DIR}/keys-storm.script)
execute_process(COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/keys-storm.sh
  OUTPUT_FILE ${keys_storm_script} RESULT_VARIABLE keys_storm_result)
if(NOT keys_storm_result EQUAL 0)
  message(FATAL_ERROR "keys-storm.sh failed: ${keys_storm_result}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/keys-storm.sh)
file(RELATIVE_PATH keys_storm_relative ${CMAKE_CURRENT_SOURCE_DIR} ${keys_storm_script})
peklar_scenario(keys-storm SCRIPT ${keys_storm_relative} CHECK keys-storm.check)

# A typed character that GB2312 lacks is refused with the bell. The test needs its figure files.
peklar_scenario(form-untypable-character SCRIPT form-untypable-character.script
  CHECK form-untypable-character.check REQUIRES A1.FIG)
