// peklar-make-record: a results record of N sessions, for the report's measurements
// (bench/SyntheticRecord.h).
//
//   peklar-make-record N OUTPUT

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "bench/SyntheticRecord.h"
#include "platform/virtual/VirtualHost.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: peklar-make-record N OUTPUT\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  const peklar::ScopedVirtualHost host;
  peklar::WriteSyntheticRecord(std::atol(argv[1]), out);
  out.close();
  return out ? 0 : 1;
}
