# The operator's settings file in the run directory (PEKLAR.INI, app/OperatorSettings.h): both
# scenarios run settings-session.script with a settings file put into the run directory, and
# their checks run the same script once more without it to compare. One completed test needs the
# item bank (the generator writes all 60 figure files at once; one stands for them) and the norms.
peklar_scenario(settings-examiner-site SCRIPT settings-session.script
  CHECK settings-examiner-site.check PUT PEKLAR.INI=settings-examiner-site.ini
  REQUIRES A1.FIG PERCENT.DAT)
peklar_scenario(settings-hidden-scores SCRIPT settings-session.script
  CHECK settings-hidden-scores.check PUT peklar.ini=settings-hidden-scores.ini
  REQUIRES A1.FIG PERCENT.DAT)
