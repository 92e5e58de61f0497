#pragma once

#include <string>
#include <string_view>

// Which norms file gave a result's figures. The shipped norms are illustrative, made by the
// project's model and not from real participants; the program knows them by their SHA-256, so
// that the results screen, the record and the reports can say when a figure rests on them.
namespace peklar {

// SHA-256 of the shipped data/PERCENT.DAT (a test checks it against the committed file).
inline constexpr std::string_view kShippedNormsSha256 =
    "fbc90f3dbd9286d74a40c05778afdafd9b9fe4b87ac1f3f2330d4c7909a39301";

struct NormsIdentity {
  std::string fileName;       // as found in the run directory, whatever its case; "" when none
  std::string sha256;         // of the file's bytes; "" when it could not be read
  bool illustrative = false;  // the file is the shipped one
};

// The norms file the score conversion reads (PERCENT.DAT, found ignoring letter case). Each
// file step is a Step: under SkipFailures a file that cannot be read leaves the fields empty.
NormsIdentity IdentifyNorms();

// The identity of norms given as bytes, for the tools and the tests.
NormsIdentity NormsIdentityOf(std::string_view fileName, std::string_view bytes);

}  // namespace peklar
