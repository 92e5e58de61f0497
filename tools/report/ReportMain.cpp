// peklar-report: PDF reports and a workbook from the results record. See ReportCommand.h.

#include <iostream>
#include <string>
#include <vector>

#include "tools/report/ReportCommand.h"

int main(int argc, char** argv) {
  return peklar::report::RunReport(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr);
}
