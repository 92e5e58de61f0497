#include "administration/FigureFile.h"

#include <algorithm>
#include <optional>

#include "core/Failure.h"
#include "platform/NumberedFiles.h"
#include "platform/Numbers.h"
#include "platform/RandomFiles.h"
#include "platform/RunDirectory.h"

namespace peklar {

std::string FigureFileName(int item) {
  const char letter = static_cast<char>('A' + WholePart((item - 1) / 12.0));
  return letter + std::to_string((item - 1) % 12 + 1) + ".FIG";
}

FigureRecord DecodeFigureRecord(std::span<const std::uint8_t, kFigureRecordLength> bytes) {
  const int packed = bytes[0];
  const int xHigh = (packed % 100) / 10;
  const int yHigh = packed % 10;
  return {packed / 100, 256 * xHigh + bytes[1], 256 * yHigh + bytes[2]};
}

std::vector<std::array<std::uint8_t, kFigureRecordLength>> ReadFigureFile(const std::string& name) {
  std::vector<std::array<std::uint8_t, kFigureRecordLength>> records;
  // Opening a random-access file creates it when it is missing; a missing figure file must stay
  // missing, so it is looked for first (letter case ignored, as the names always were) and gives
  // no records.
  const std::optional<std::string> found = FindFileIgnoringCase(name);
  if (!found) return records;
  int fileNumber = 0;
  bool open = false;
  Step([&] {
    fileNumber = FreeFile();
    OpenRandom(fileNumber, *found, kFigureRecordLength);
    open = true;
  });
  if (!open) return records;
  try {
    long length = 0;
    Step([&] { length = FileLength(fileNumber); });
    // Every record that holds at least one byte of the file, a final partial record included.
    const long count =
        std::min((length + kFigureRecordLength - 1) / kFigureRecordLength, kMaxFigureRecords);
    records.reserve(static_cast<std::size_t>(std::max(count, 0L)));
    for (long n = 1; n <= count; ++n) {
      std::array<std::uint8_t, kFigureRecordLength> record{};
      Step([&] {
        const std::vector<std::uint8_t> bytes = GetRecord(fileNumber, n);
        // GetRecord completes a short record with zero bytes; copy no more than it gave.
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
      });
      records.push_back(record);
    }
  } catch (...) {
    // A failure that travels on to the main sequence leaves no file open behind it.
    try {
      Close(fileNumber);
    } catch (const RuntimeFailure&) {
    }
    throw;
  }
  Step([&] { Close(fileNumber); });
  return records;
}

Point ScreenPoint(int x, int y, SlotOrigin origin) {
  const double sx = static_cast<double>(kScaleX);
  const double sy = static_cast<double>(kScaleY);
  return {RoundHalfEven(x * sx + origin.ox), RoundHalfEven(350.0 - y * sy - origin.oy - 24)};
}

int RenumberSubPicture(int k) {
  switch (k) {
    case 7:
      return 9;
    case 9:
      return 7;
    case 10:
      return 8;
    default:
      return k;
  }
}

}  // namespace peklar
