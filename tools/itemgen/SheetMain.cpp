// itemsheets: draws the contact sheets of the item bank from the figure files in a directory,
// one PNG per set (items-A.png ... items-E.png) and one enlarged PNG per item.
//   itemsheets DATA-DIRECTORY OUTPUT-DIRECTORY
//   itemsheets --from-model OUTPUT-DIRECTORY
// The second form draws the files the generator would write now, unchecked, to look at items
// while they are being designed.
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: itemsheets DATA-DIRECTORY|--from-model OUTPUT-DIRECTORY\n");
    return 2;
  }
  try {
    const fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    const std::vector<Item> bank = Bank();
    const ScratchDirectory copies(fs::temp_directory_path());
    const bool fromModel = std::string(argv[1]) == "--from-model";
    for (const Item& item : bank) {
      const std::string name = FigureFileName(item.model.number);
      if (fromModel) {
        const Bytes bytes =
            EncodeDrawing({item.model.layout, item.model.answer, item.matrix, item.options});
        std::ofstream(copies.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
      } else {
        fs::copy_file(fs::path(argv[1]) / name, copies.path() / name);
      }
    }
    for (int set = 0; set < 5; ++set) {
      std::vector<Item> items;
      for (const Item& item : bank) {
        if ((item.model.number - 1) / 12 == set) items.push_back(item);
      }
      for (const Item& item : items) {
        const std::string name = "item-" + std::to_string(item.model.number) + ".png";
        if (!WritePng(ItemTile(item, copies.path().string(), 3), (out / name).string())) {
          throw std::runtime_error("cannot write " + (out / name).string());
        }
      }
      const std::string name = std::string("items-") + static_cast<char>('A' + set) + ".png";
      if (!WritePng(ContactSheet(items, copies.path().string()), (out / name).string())) {
        throw std::runtime_error("cannot write " + (out / name).string());
      }
      std::printf("itemsheets: %s\n", (out / name).string().c_str());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "itemsheets: %s\n", e.what());
    return 1;
  }
}
