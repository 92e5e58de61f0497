// itemsheets: draws the items as a participant sees them, from the figure files and the glyph
// store in a directory (the run-time data):
//   OUTPUT/items-A.png ... items-E.png        one sheet per set, with each item's answer box
//   OUTPUT/items-A-light.png ...              the same with the figures in the lightest colour
//   OUTPUT/screens/item-01.png ... item-60.png  each item's whole screen at 1x, nothing added
//   OUTPUT/screens-2x/item-01.png ...           the same at twice the size
//   OUTPUT/keys.csv                             the slot each screen drew the answer in
//   itemsheets DATA-DIRECTORY OUTPUT-DIRECTORY [--from-model]
// With --from-model the figure files are the ones the generator would write now, unchecked, to
// look at items while they are being designed; DATA-DIRECTORY then needs only the glyph store.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/itemgen/ContactSheet.h"
#include "tools/itemgen/Generator.h"
#include "tools/itemgen/Sets.h"

int main(int argc, char** argv) {
  using namespace peklar::itemgen;
  using peklar::ScratchDirectory;
  namespace fs = std::filesystem;
  const bool fromModel = argc == 4 && std::string(argv[3]) == "--from-model";
  if (argc != 3 && !fromModel) {
    std::fprintf(stderr, "usage: itemsheets DATA-DIRECTORY OUTPUT-DIRECTORY [--from-model]\n");
    return 2;
  }
  try {
    const fs::path data = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out / "screens");
    fs::create_directories(out / "screens-2x");
    const std::vector<Item> bank = Bank();
    // The program opens its files for writing too: it works on copies.
    const ScratchDirectory copies(fs::temp_directory_path());
    for (const char* glyphs : {"HZIDX.LIB", "HZSML.LIB"}) {
      if (fs::exists(data / glyphs)) fs::copy_file(data / glyphs, copies.path() / glyphs);
    }
    for (const Item& item : bank) {
      const std::string name = FigureFileName(item.model.number);
      if (fromModel) {
        const Bytes bytes =
            EncodeDrawing({item.model.layout, item.model.answer, item.matrix, item.options});
        std::ofstream(copies.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
      } else {
        fs::copy_file(data / name, copies.path() / name);
      }
    }
    auto write = [](const Image& image, const fs::path& path) {
      if (!WritePng(image, path.string()))
        throw std::runtime_error("cannot write " + path.string());
    };
    // The answers' slots on these screens, to score what a reviewer of the screens answers;
    // kept beside the screens, not among them.
    std::ofstream keys(out / "keys.csv", std::ios::binary | std::ios::trunc);
    keys << "item,key\n";
    for (const Item& item : bank) {
      const int n = item.model.number;
      const Rendering r = RenderScreen(copies.path().string(), n, SheetSeed(n));
      char name[32];
      std::snprintf(name, sizeof name, "item-%02d.png", n);
      const Image screen = ParticipantScreen(r);
      write(screen, out / "screens" / name);
      Image twice(2 * screen.width, 2 * screen.height);
      for (int y = 0; y < twice.height; ++y) {
        for (int x = 0; x < twice.width; ++x) {
          const std::uint8_t* p =
              &screen.rgb[static_cast<std::size_t>(3 * (y / 2 * screen.width + x / 2))];
          twice.Set(x, y, static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
      }
      write(twice, out / "screens-2x" / name);
      keys << n << ',' << r.answerSlot << '\n';
    }
    keys.close();
    if (!keys) throw std::runtime_error("cannot write " + (out / "keys.csv").string());
    for (int set = 0; set < 5; ++set) {
      std::vector<Item> items;
      for (const Item& item : bank) {
        if ((item.model.number - 1) / 12 == set) items.push_back(item);
      }
      const std::string letter(1, static_cast<char>('A' + set));
      write(SetSheet(items, copies.path().string()), out / ("items-" + letter + ".png"));
      write(SetSheet(items, copies.path().string(), LightestFigureRgb()),
            out / ("items-" + letter + "-light.png"));
      std::printf("itemsheets: %s\n", (out / ("items-" + letter + ".png")).string().c_str());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "itemsheets: %s\n", e.what());
    return 1;
  }
}
