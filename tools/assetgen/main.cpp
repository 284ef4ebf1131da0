// SPDX-License-Identifier: MIT
// nakrulen-assetgen OUTDIR: writes the game's data files (sprite sheet, icons, sounds).
// Every run writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/encode.h"
#include "tools/assetgen/sounds.h"

#ifndef NAKRULEN_ICON_SIZES
#error "NAKRULEN_ICON_SIZES (the sizes of the desktop's icons) comes from the build"
#endif

namespace {

// The sizes of the icon-N.png files, from NAKRULEN_ICON_SIZES in CMakeLists.txt.
constexpr int kIconSizes[] = {NAKRULEN_ICON_SIZES};

// Builds every file in memory before main writes the first one. Names are relative to the output
// folder.
std::vector<std::pair<std::string, Bytes>> BuildAll() {
  // Kept as named canvases because EncodeIco takes pointers to them, and the two BMP files use
  // them again.
  const Canvas icon32 = MakeIcon(32);
  const Canvas icon16 = MakeIcon(16);
  std::vector<std::pair<std::string, Bytes>> files = {
      {"image.bmp", EncodeBmp(BuildSheet())},
      {"icon.ico", EncodeIco({&icon32, &icon16})},
      {"icon-32.bmp", EncodeBmp(icon32)},
      {"icon-16.bmp", EncodeBmp(icon16)},
      {"piko.wav", EncodeWav(MakePiko(), kSampleRate)},
      {"ban.wav", EncodeWav(MakeBan(), kSampleRate)},
      {"syu.wav", EncodeWav(MakeSyu(), kSampleRate)},
      {"gogo.wav", EncodeWav(MakeGogo(), kSampleRate)},
      {"ga.wav", EncodeWav(MakeGa(), kSampleRate)},
  };
  // Each size must be a multiple of 16, or MakeEnlargedIcon calls Fail. 48 is not a multiple of
  // 32, so it is the 16-texel art enlarged three times.
  for (const int size : kIconSizes)
    files.emplace_back("icon-" + std::to_string(size) + ".png",
                       EncodePng(MakeEnlargedIcon(size)));
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  // A leading dash is refused, so that an option such as --help prints the usage instead of naming
  // a folder.
  if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: nakrulen-assetgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // This test alone decides, not the error from creating the folder, so a folder that already
  // exists is accepted.
  if (!std::filesystem::is_directory(dir, error)) {
    std::fprintf(stderr, "nakrulen-assetgen: cannot create the folder %s\n", argv[1]);
    return 1;
  }
  for (const auto& [name, bytes] : BuildAll()) {
    const std::filesystem::path path = dir / name;
    // Binary mode keeps Windows from turning 0x0A bytes into line ends and so changing the data.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then,
    // along with a failed open. The first failure ends the run, and files already written stay.
    file.close();
    if (!file) {
      std::fprintf(stderr, "nakrulen-assetgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
