// SPDX-License-Identifier: MIT
// The player's submarine: a yellow hull with portholes, a conning tower and periscope,
// and a propeller whose three frames turn it.
#include "tools/assetgen/art.h"

namespace {

// Columns 9..61 of every frame: the hull is the same in all of them.
const Grid kHull = {
    ".....................................................",
    ".........................kkkkkk......................",
    "........................kgggggck.....................",
    "........................kgGGGGbk.....................",
    ".......................kkgGkkkkkk....................",
    "......................kYYYYYYYYYYk...................",
    ".k....................kYyyyyyyyook...................",
    "kok..................kYyyyyybcccook..................",
    "kook.................kYyyyyyyyyyook..................",
    "kyook................kYyyyyyyyyyyook.................",
    "kyyook..............kYyyyyyyyyyyyook.................",
    "kyyyookkkkkkkkkkkkkkkYyyyyyyyyyyyyookkkkkkkkk........",
    "kyyyyooYYYYYYYYYYYYYYYyyyyyyyyyyyyooYYYYYYYYYkk......",
    ".kkYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYkk....",
    "kyYYYyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyoYYYYk...",
    "yyYyyyyyyyyyhhhyyyyyyyhhhyyyyyyyhhhyyyyyyyyyoyyYYYk..",
    "yyyyyyyyyyyhwcbhyyyyyhwcbhyyyyyhwcbhyyyyyyyyoyyyyYk..",
    "yyyyyyyyyyyhcbbhyyyyyhcbbhyyyyyhcbbhyyyyyyyyoyyyyyYk.",
    "yyyyyyyyyyyhbbbhyyyyyhbbbhyyyyyhbbbhyyyyyyyyoyyyyyYk.",
    "yyyyyyyyyyyyhhhyyyyyyyhhhyyyyyyyhhhyyyyyyyyyoyyyyyyk.",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyoyyyyyyk.",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyoyyyyyyk.",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrk..",
    "oRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRok..",
    "kooooooooooooooooooooooooooooooooooooooooooooooook...",
    ".kkooooooooooooooooooooooooooooooooooooooooooookk....",
    "kooooooodddddddddddddddddddddddddddddddddddddkk......",
    "kddddkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk........",
    ".kkkk................................................",
    ".....................................................",
};

// Columns 0..8: the tail with the propeller blades up, turning, and edge-on.
const Grid kTail[3] = {
    {
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        "....kk...",
        "...kgGk..",
        "...kgGk..",
        "...kgGk.k",
        "...kgGkky",
        "...kgGkyy",
        "...kgGkyy",
        "..kgGkkyy",
        "..kgGGGGy",
        "..kgGhhhy",
        "..kgGkkyy",
        "...kghkko",
        "...kghkko",
        "...kghk.k",
        "...kghk..",
        "...kghk..",
        "...kghk..",
        "....kk...",
        ".........",
    },
    {
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".....kk..",
        "....kgGk.",
        "....kgGkk",
        ".....kgGy",
        "....kkgGy",
        "...kGkkgG",
        "..kgGkkyy",
        "..kgGGGGy",
        "..kgGhhhy",
        "..kgGkkyy",
        "..kgGk.ko",
        "..kgGk.ko",
        "..kgGk..k",
        "..kgGk...",
        ".kgGk....",
        "..kk.....",
        ".........",
        ".........",
    },
    {
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        "..k......",
        ".klk.....",
        ".klk.....",
        ".klkk...k",
        ".klgGk.ky",
        "..kgGkkyy",
        "..kgGkkyy",
        "..kgGkkyy",
        "..kgGGGGy",
        "..kgGhhhy",
        "..kgGkkyy",
        "..kgGk.ko",
        "..kgGk.ko",
        ".klgGk..k",
        ".klkk....",
        ".klk.....",
        ".klk.....",
        "..k......",
        ".........",
    },
};

}  // namespace

// Joins one tail and the shared hull into a full frame. The tail grids are 9 columns wide and the
// hull 53, so a picture comes to 62 by 30 texels. Only the tail depends on the frame, so a change
// to the hull shows in all three pictures at once. The frame indexes kTail directly without a
// range check, so the caller must pass 0, 1 or 2.
Canvas SubmarinePicture(int frame) {
  Canvas picture(kSubmarineW, kSubmarineH);
  DrawGrid(picture, 0, 0, kTail[frame]);
  // The hull starts at column 9, just where the tail ends, and both grids have 30 rows drawn from
  // row 0. Moving one without the other would break the yellow stern, which runs across the seam
  // between columns 8 and 9.
  DrawGrid(picture, 9, 0, kHull);
  return picture;
}

// Fills the sheet's area from x 0 to 191 and y 0 to 63: a column of 64 texels for each propeller
// frame and a row of 32 for each facing. This has to run before DrawTitle, which copies the
// picture at (1, 1) back off the sheet as the submarine that faces right.
void DrawSubmarines(Canvas& sheet) {
  for (int frame = 0; frame < 3; ++frame) {
    // Built once per frame and pasted for both facings, so the two rows cannot differ in anything
    // but direction.
    const Canvas picture = SubmarinePicture(frame);
    for (int facing = 0; facing < 2; ++facing) {
      // The added 1 centres the 62 by 30 picture in its 64 by 32 cell, leaving a border one texel
      // wide on each side. Frame 2 with facing 1, for example, lands at x = 1 + 64 * 2 = 129 and y
      // = 1 + 32 * 1 = 33. The last argument is true only for facing 1, the lower row.
      sheet.Paste(picture, 0, 0, kSubmarineW, kSubmarineH, 1 + 64 * frame, 1 + 32 * facing,
                  facing == 1);
    }
  }
}
