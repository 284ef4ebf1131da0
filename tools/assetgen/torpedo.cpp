// SPDX-License-Identifier: MIT
// The torpedo: a grey body with a red warhead, tail fins and a turning propeller; its four
// frames stream a jet and bubbles out behind it.
#include "tools/assetgen/art.h"

namespace {

// From column 12 rightwards the four grids are identical; only the propeller, jet and bubbles to
// the left of it change. The bubbles drift two columns left per frame and the cycle closes on
// itself: the upper ring is centred on columns 8, 6, 4 and 2 in frames 0 to 3, and the lower one
// on 9, 7, 5 and 3 in frames 2, 3, 0 and 1. Redrawing or reordering one frame alone would make the
// stream jump.
const Grid kTorpedo[4] = {
    {
        "................................",
        "................................",
        ".............k..................",
        "...c....l.k.kGk.................",
        ".......l.kgkkGgk................",
        "........lkgkkGGGkkkkkkkkkkkkk...",
        "..c......kgkkWWWWWWWWWGWWWfwfk..",
        "......ccwwkGGgggggggggGgggrrrrk.",
        "......lccckhhGGGGGGGGGhGGGRRRRk.",
        ".....l...kgkkhhhhhhhhhhhhhRRkk..",
        "....l.l..kgkkGGGkkkkkkkkkkkk....",
        ".....l...kgkkGgk................",
        "..........k.kGk.................",
        ".............k..................",
        "................................",
        "................................",
    },
    {
        "................................",
        "................................",
        ".............k..................",
        ".c....l..k..kGk.................",
        ".....l.lkgk.kGgk................",
        "......l..kgkkGGGkkkkkkkkkkkkk...",
        "........ckgkkWWWWWWWWWGWWWfwfk..",
        "....ccccwwkGGgggggggggGgggrrrrk.",
        "....lccccckhhGGGGGGGGGhGGGRRRRk.",
        "...l.....kgkkhhhhhhhhhhhhhRRkk..",
        "..l.l....kgkkGGGkkkkkkkkkkkk....",
        "...l......kgkGgk................",
        "...........kkGk.................",
        ".............k..................",
        "................................",
        "................................",
    },
    {
        "................................",
        "................................",
        ".............k..................",
        "....l..c....kGk.................",
        "...l.l......kGgk................",
        "....l.....k.kGGGkkkkkkkkkkkkk...",
        "......c..kgkkWWWWWWWWWGWWWfwfk..",
        ".......cwwkGGgggggggggGgggrrrrk.",
        ".......lcckhhGGGGGGGGGhGGGRRRRk.",
        ".........kgkkhhhhhhhhhhhhhRRkk..",
        "........l.k.kGGGkkkkkkkkkkkk....",
        ".........l..kGgk................",
        "............kGk.................",
        ".............k..................",
        "................................",
        "................................",
    },
    {
        "................................",
        "................................",
        ".............k..................",
        "..l..c.....kkGk.................",
        ".l.l......kgkGgk................",
        "..l......kgkkGGGkkkkkkkkkkkkk...",
        "....c....kgkkWWWWWWWWWGWWWfwfk..",
        ".....cccwwkGGgggggggggGgggrrrrk.",
        ".....lcccckhhGGGGGGGGGhGGGRRRRk.",
        ".......l.kgkkhhhhhhhhhhhhhRRkk..",
        "......l.lkgkkGGGkkkkkkkkkkkk....",
        ".......lkgk.kGgk................",
        ".........k..kGk.................",
        ".............k..................",
        "................................",
        "................................",
    },
};

}  // namespace

// Stacks the frames downwards in two columns to the right of the submarines, covering x 192 to 255
// and y 0 to 63. DrawTitle takes its torpedo from (192, 16), which is frame 1, so this has to be
// drawn before the title.
void DrawTorpedoes(Canvas& sheet) {
  for (int frame = 0; frame < 4; ++frame) {
    // A grid is 32 by 16 and fills its cell exactly, so no offset of 1 is added here as there is
    // for the submarine; the empty edge is part of the art itself. Frame 3 starts at y = 16 * 3 =
    // 48.
    DrawGrid(sheet, 192, 16 * frame, kTorpedo[frame]);
    // The same grid serves the second column, so both directions stay in step frame by frame.
    DrawGrid(sheet, 224, 16 * frame, kTorpedo[frame], true);
  }
}
