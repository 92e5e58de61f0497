// peklar-records: lists, erases and merges the sessions of a results record. See Records.h.

#include <iostream>
#include <string>
#include <vector>

#include "tools/records/Records.h"

int main(int argc, char** argv) {
  return peklar::records::RunRecords(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                     std::cerr);
}
