# Fault scenarios: whole runs of peklar-headless on run-time data with one fault put into it
# (fault-lib.sh has the table of faults), some in a run directory that cannot be written or on
# a medium that is full (fault-medium.sh). Every run starts from a seeded top-ten list and
# results record, so each check can tell whether what was saved before survived.
#
# peklar_fault_scenario(NAME FAULT fault [MEDIUM readonly-dir|full|lock-held]
#                       <peklar_scenario options>)
# As peklar_scenario, run through fault-run.sh; FAULT names a row of fault_apply (none for no
# fault). A MEDIUM that this system cannot make (no mount namespace for the superuser, no user
# namespace for an ordinary user) is reported as skipped.
function(peklar_fault_scenario name)
  cmake_parse_arguments(F "" "FAULT;MEDIUM" "" ${ARGN})
  if(NOT F_FAULT)
    message(FATAL_ERROR "peklar_fault_scenario(${name}): no FAULT in ${ARGN}")
  endif()
  set(runner bash ${CMAKE_CURRENT_SOURCE_DIR}/fault-run.sh --fault ${F_FAULT})
  if(F_MEDIUM)
    list(APPEND runner --fault-medium ${F_MEDIUM})
  endif()
  if(F_MEDIUM STREQUAL "lock-held")
    list(APPEND runner --lock-holder $<TARGET_FILE:lock-holder>)
  endif()
  peklar_scenario_test(${name} RUNNER ${runner} LABELS scenario fault ${F_UNPARSED_ARGUMENTS})
endfunction()

set(fault_script fault-test.script)

# Media that cannot take a write.
peklar_fault_scenario(fault-readonly-dir FAULT none MEDIUM readonly-dir SCRIPT ${fault_script}
  CHECK fault-unchanged.check)
peklar_fault_scenario(fault-disk-full FAULT none MEDIUM full SCRIPT ${fault_script}
  CHECK fault-unchanged.check)
# Another program holds the run directory's lock for the whole run: the check before the title
# tells it, every wait for the lock ends after five seconds and is told, nothing is saved, and
# the run goes on to the farewell.
peklar_fault_scenario(fault-lock-held FAULT none MEDIUM lock-held SCRIPT ${fault_script}
  CHECK fault-lock-held.check)
peklar_fault_scenario(fault-probe-readonly FAULT none SCRIPT ${fault_script} CHECK fault-probe.check
  ARGS --medium readonly)
peklar_fault_scenario(fault-probe-full FAULT none SCRIPT ${fault_script} CHECK fault-probe.check
  ARGS --medium full)
# The probe's rule, fewer than 3 free allocation units: 2 refuse the save, 3 let it go ahead.
peklar_fault_scenario(fault-probe-free-2 FAULT none SCRIPT ${fault_script} CHECK fault-probe.check
  ARGS --medium free=2)
peklar_fault_scenario(fault-probe-free-3 FAULT none SCRIPT ${fault_script}
  CHECK fault-probe-saves.check ARGS --medium free=3)

# The glyph store: damaged or missing files, and growth that the medium refuses before and after
# the top-ten list is loaded.
peklar_fault_scenario(fault-index-empty FAULT index-empty SCRIPT ${fault_script}
  CHECK fault-index-recreated.check)
peklar_fault_scenario(fault-index-missing FAULT index-missing SCRIPT ${fault_script}
  CHECK fault-index-recreated.check)
peklar_fault_scenario(fault-index-truncated FAULT index-truncated SCRIPT ${fault_script}
  CHECK fault-index-truncated.check)
peklar_fault_scenario(fault-index-missing-readonly FAULT index-missing MEDIUM readonly-dir
  SCRIPT ${fault_script} EXPECT_STATUS 1 CHECK fault-index-missing-readonly.check)
peklar_fault_scenario(fault-bitmaps-truncated FAULT bitmaps-truncated SCRIPT ${fault_script}
  CHECK fault-bitmaps-truncated.check)
peklar_fault_scenario(fault-bitmaps-missing FAULT bitmaps-missing SCRIPT ${fault_script}
  CHECK fault-bitmaps-missing.check)
peklar_fault_scenario(fault-growth-title-full FAULT growth-title MEDIUM full SCRIPT ${fault_script}
  EXPECT_STATUS 1 CHECK fault-growth-title-full.check)
peklar_fault_scenario(fault-growth-late-readonly FAULT growth-late MEDIUM readonly-dir
  SCRIPT ${fault_script} CHECK fault-growth-late-readonly.check)
peklar_fault_scenario(fault-growth-late-full FAULT growth-late MEDIUM full SCRIPT ${fault_script}
  CHECK fault-growth-late-full.check)

# The norms file.
peklar_fault_scenario(fault-norms-missing FAULT norms-missing SCRIPT ${fault_script}
  CHECK fault-norms-missing.check)
peklar_fault_scenario(fault-norms-short FAULT norms-short SCRIPT ${fault_script}
  CHECK fault-norms-short.check)
peklar_fault_scenario(fault-norms-binary FAULT norms-binary SCRIPT ${fault_script}
  CHECK fault-norms-binary.check)

# The figure files (a synthetic bank where some must be present).
peklar_fault_scenario(fault-figures-set-missing FAULT figures-set-missing SCRIPT ${fault_script}
  CHECK fault-figures-set-missing.check)
peklar_fault_scenario(fault-figures-empty FAULT figures-empty SCRIPT ${fault_script}
  CHECK fault-figures-empty.check)
peklar_fault_scenario(fault-figures-garbage FAULT figures-garbage SCRIPT ${fault_script}
  CHECK fault-figures-garbage.check)

# The top-ten file.
peklar_fault_scenario(fault-list-garbage FAULT list-garbage SCRIPT ${fault_script}
  CHECK fault-list-garbage.check)
peklar_fault_scenario(fault-list-huge FAULT list-huge SCRIPT ${fault_script} CHECK fault-list-huge.check)
