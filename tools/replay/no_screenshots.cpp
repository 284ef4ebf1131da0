// SPDX-License-Identifier: MIT
// The screenshots of a build without SDL: none (the replay tool refuses --shot up front).
#include "tools/replay/screenshots.h"

namespace replay {

struct Screenshots::Mirror {
  platform::GraphicsService& graphics;
};

bool ScreenshotsBuilt() { return false; }

Screenshots::Screenshots(platform::GraphicsService& memory)
    : mirror_(std::make_unique<Mirror>(Mirror{memory})) {}

Screenshots::~Screenshots() = default;

platform::GraphicsService& Screenshots::Graphics() { return mirror_->graphics; }

bool Screenshots::Frame(std::vector<uint32_t>&, int&, int&) { return false; }

}  // namespace replay
