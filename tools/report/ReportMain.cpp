// peklar-report: PDF reports and a workbook from the results record. See ReportCommand.h.

#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/report/ReportCommand.h"

int main(int argc, char** argv) {
  // Everything it makes (the folder, the reports, the workbook's temporary files) is its
  // owner's only, as the record is.
  ::umask(077);
  return peklar::report::RunReport(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr);
}
