// peklar-norms-from-results: rebuilds the norms file from a CSV of collected results.
//
//   peklar-norms-from-results RESULTS.csv OUTPUT [--out-of 15|60]

#include <iostream>
#include <string>
#include <vector>

#include "tools/norms/ResultsCsv.h"

int main(int argc, char** argv) {
  return peklar::norms::RunNormsFromResults(std::vector<std::string>(argv + 1, argv + argc),
                                            std::cerr);
}
