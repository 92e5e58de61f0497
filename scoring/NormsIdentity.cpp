/*
 * Looks up the norms file without regard to letter case, reads it whole and compares its digest
 * with the shipped one, so the bytes, not the name, decide whether norms are illustrative.
 */
#include "scoring/NormsIdentity.h"

#include <optional>

#include "core/Failure.h"
#include "core/Sha256.h"
#include "platform/InputFiles.h"
#include "platform/NumberedFiles.h"
#include "platform/RunDirectory.h"
#include "scoring/Norms.h"

namespace peklar {

NormsIdentity NormsIdentityOf(std::string_view fileName, std::string_view bytes) {
  NormsIdentity identity;
  identity.fileName = std::string(fileName);
  identity.sha256 = Sha256Hex(bytes);
  identity.illustrative = identity.sha256 == kShippedNormsSha256;
  return identity;
}

NormsIdentity IdentifyNorms() {
  const std::optional<std::string> name = FindFileIgnoringCase(kNormsFileName);
  if (!name) return {};
  NormsIdentity identity;
  int file = 0;
  bool opened = false;
  Step([&] {
    file = FreeFile();
    OpenForInput(file, *name);
    opened = true;
  });
  // Even a file that was found leaves its name empty when it cannot be opened.
  if (!opened) return identity;
  Step([&] { identity = NormsIdentityOf(*name, ReadRestFrom(file)); });
  // Closing is a step of its own, so a skipped read failure still reaches it.
  Step([&] { Close(file); });
  return identity;
}

}  // namespace peklar
