/*
 * Encodes items as figure files and writes bytes, well formed or not, under the file name that
 * belongs to an item number.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/itemgen/FigureFile.h"
#include "tools/itemgen/Generator.h"
#include "tools/itemgen/ItemModel.h"

// Helpers of the tests: files in a fresh scratch directory.
namespace peklar::itemgen::testing {

inline std::filesystem::path Write(const std::filesystem::path& directory, int item,
                                   const Bytes& bytes) {
  const std::filesystem::path path = directory / FigureFileName(item);
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The item's number is not passed to the encoder; Write takes it separately for the name.
inline Bytes Encoded(const Item& item) {
  return EncodeDrawing({item.model.layout, item.model.answer, item.matrix, item.options});
}

}  // namespace peklar::itemgen::testing
