// SPDX-License-Identifier: MIT
// The piranha: dark back, silver flanks, red belly, an angry yellow eye and an underbite
// full of teeth. Frame 0 has the tail up and the jaw open, frame 1 the tail down and the
// jaw snapped shut.
#include "tools/assetgen/art.h"

namespace {

// Indexed by frame. Both grids are 30 x 30 with the head to the right, and both leave at least one
// empty column at each side and two empty rows at top and bottom. The back and eye stay at the
// same place in both, so only the tail, jaw and nearby outline move when the frames alternate; an
// edit to the shared parts has to be made in both grids.
const Grid kPiranha[2] = {
    {
        "..............................",
        "..............................",
        "..............kk..............",
        "..k..........kPPk.............",
        ".kPk........kPPPPk............",
        ".kPpk.......kPPPPPkkkk........",
        ".kPppk.....kPPPPPPPPPPk.......",
        "..kPpk....kPPPPPPPPPPPPkk.....",
        "..kPppk..kPPPPPPPPPPPPPPPk....",
        "..kPpSpkkPPPPPPPPPPPeekkPPk...",
        "..kPpSSpPPPpppppppppeweekkk...",
        "...kPSSSPPppppppppSpeekkekPk..",
        "....kPSSppppppWppSpppekkepPk..",
        "....kPSSppSWSSSSSSSSSSSpSppPk.",
        ".....kPSSssssssssSsssssSsspwk.",
        ".....kPSssssWssssSssssssswmmk.",
        ".....kPSssssssssssSsssmwmwmmk.",
        "....kPSSrrrrrrrrrrrrrrmwwmwmk.",
        "....kPSSrrrrrrRRrrrrrrwrwmwmk.",
        "...kPSSSrrrrRRRrrrrrrrrrrrrrk.",
        "..kPpSSpRrrrrrrrrrrrrrrrrrrRk.",
        "..kPpSpkRRRrrrrrrrrrrrrrRRRRk.",
        "..kPppk.kRRRRrrrrrrrrrRRRRRk..",
        "..kPpk...kRRRRRRRRRRRRRRRkk...",
        "..kPk....kRRRRRRRRRRRRRRk.....",
        "...k.....kRRRRRRRRRRRRkk......",
        "........kRRRRkkkkkkkkk........",
        ".........kkkk.................",
        "..............................",
        "..............................",
    },
    {
        "..............................",
        "..............................",
        "..............kk..............",
        ".............kPPk.............",
        "............kPPPPk............",
        "...k........kPPPPPkkkk........",
        "..kPk......kPPPPPPPPPPk.......",
        "..kPpk....kPPPPPPPPPPPPkk.....",
        "..kPppk..kPPPPPPPPPPPPPPPk....",
        "..kPpSpkkPPPPPPPPPPPeekkPPk...",
        "..kPpSSpPPPpppppppppeweekkk...",
        "..kPpSSSPPppppppppSpeekkekPk..",
        "...kPSSSppppppWppSpppekkepPk..",
        "....kPSSppSWSSSSSSSSSSSpSppPk.",
        "....kPSSSssssssssSsssssSsspPk.",
        ".....kPSssssWssssSssssssssSk..",
        ".....kPSssssssssssSssswswswk..",
        ".....kPSrrrrrrrrrrrrmwmwmwmwk.",
        "....kPSSrrrrrrRRrrrrrrrrrwrwk.",
        "...kPSSSrrrrRRRrrrrrrrrrrrrrk.",
        "...kPSSpRrrrrrrrrrrrrrrrrrrRk.",
        "..kPpSSkRRRrrrrrrrrrrrrrRRRRk.",
        "..kPpSpkkRRRRrrrrrrrrrRRRRRk..",
        "..kPppk..kRRRRRRRRRRRRRRRkk...",
        "..kPpk...kRRRRRRRRRRRRRRk.....",
        ".kPpk....kRRRRRRRRRRRRkk......",
        ".kPk....kRRRRkkkkkkkkk........",
        "..k......kkkk.................",
        "..............................",
        "..............................",
    },
};

}  // namespace

// Draws one frame on a canvas of its own, from the top left corner. The frame indexes the table
// unchecked, so it must be 0 or 1.
Canvas PiranhaPicture(int frame) {
  Canvas picture(kPiranhaSize, kPiranhaSize);
  DrawGrid(picture, 0, 0, kPiranha[frame]);
  return picture;
}

// Fills a block of four cells on the sheet: the frame picks the column and the facing picks the
// row.
void DrawPiranhas(Canvas& sheet) {
  for (int frame = 0; frame < 2; ++frame) {
    // Drawn once per frame and pasted for both facings, so the second facing needs no grids of its
    // own.
    const Canvas picture = PiranhaPicture(frame);
    for (int facing = 0; facing < 2; ++facing) {
      // Cells are 32 texels apart and start 1 texel in: frame 0 goes to x = 1 and frame 1 to x =
      // 33, facing 0 to y = 65 and facing 1 to y = 97. The 30-texel art thus leaves 2 texels
      // between neighbours. The last argument is true for the second row alone.
      sheet.Paste(picture, 0, 0, kPiranhaSize, kPiranhaSize, 1 + 32 * frame, 65 + 32 * facing,
                  facing == 1);
    }
  }
}
