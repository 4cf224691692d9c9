/*
 * Holds nine mouse cursor shapes as text pictures and converts one of them into two bitmaps with
 * one bit per pixel, plus a hot spot. GetPicture turns a type number into a picture, and Build
 * reads that picture row by row into a structure the caller owns. The result of GetPicture can go
 * straight into Build, because an unknown type gives null and Build answers null with false. The
 * pictures are constant and no other state is kept, so the calls do not depend on earlier ones.
 */
#include "vemo/platform/cursorpictures.h"

#include <cstdio>
#include <cstring>

namespace vemo {

namespace {

// Each picture: the header line and three colour lines (not read: the size
// is always 32 x 32, "X" black, "." white, anything else transparent), the 32
// rows, then the hot spot "x,y". Every shape is a black outline filled with
// white, but the text bar, which is black only.

// Arrow: hot spot 0,0.
const char* const kArrow[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "X                               ",
    "XX                              ",
    "X.X                             ",
    "X..X                            ",
    "X...X                           ",
    "X....X                          ",
    "X.....X                         ",
    "X......X                        ",
    "X.......X                       ",
    "X........X                      ",
    "X.........X                     ",
    "X......XXXX                     ",
    "X...X.X                         ",
    "X..X X.X                        ",
    "X.X  X.X                        ",
    "XX    X.X                       ",
    "X     X.X                       ",
    "       X.X                      ",
    "       XXX                      ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,0",
};

// Cross: hot spot 16,16.
const char* const kCross[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "               XXX              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "     XXXXXXXXXX...XXXXXXXXXX    ",
    "     X.....................X    ",
    "     XXXXXXXXXX...XXXXXXXXXX    ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               X.X              ",
    "               XXX              ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "16,16",
};

// Text: hot spot 3,7.
const char* const kText[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "XXX XXX                         ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "   X                            ",
    "XXX XXX                         ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "3,7",
};

// Hand: hot spot 5,0.
const char* const kHand[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "     XX                         ",
    "    X..X                        ",
    "    X..X                        ",
    "    X..X                        ",
    "    X..X                        ",
    "    X..X                        ",
    "    X...XXX                     ",
    "    X......XXX                  ",
    "    X.........XXX               ",
    "XX  X...........X               ",
    "XX  X...........X               ",
    "X.X X...........X               ",
    " X.X............X               ",
    "  X.............X               ",
    "   X............X               ",
    "   X............X               ",
    "   X............X               ",
    "    X..........X                ",
    "     X........X                 ",
    "     X........X                 ",
    "     XXXXXXXXXX                 ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "5,0",
};

// Busy: hot spot 0,0.
const char* const kBusy[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "XXXXXXXXXXXXX                   ",
    "X...........X                   ",
    " X.........X                    ",
    " X.........X                    ",
    "  X.......X                     ",
    "  X.......X                     ",
    "   X.....X                      ",
    "    X...X                       ",
    "    X...X                       ",
    "     X.X                        ",
    "     X.X                        ",
    "     X.X                        ",
    "     X.X                        ",
    "    X...X                       ",
    "    X...X                       ",
    "   X.....X                      ",
    "  X.......X                     ",
    "  X.......X                     ",
    " X.........X                    ",
    " X.........X                    ",
    "X...........X                   ",
    "XXXXXXXXXXXXX                   ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "0,0",
};

// ResizeHorizontal: hot spot 10,4.
const char* const kResizeHorizontal[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "    X           X               ",
    "   XX           XX              ",
    "  X.X           X.X             ",
    "XX...XXXXXXXXXXX...XX           ",
    "X...................X           ",
    "XX...XXXXXXXXXXX...XX           ",
    "  X.X           X.X             ",
    "   XX           XX              ",
    "    X           X               ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "10,4",
};

// ResizeVertical: hot spot 6,9.
const char* const kResizeVertical[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "   XXX                          ",
    "   X.X                          ",
    "  X...X                         ",
    " X.....X                        ",
    "XXX...XXX                       ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "   X.X                          ",
    "XXX...XXX                       ",
    " X.....X                        ",
    "  X...X                         ",
    "   X.X                          ",
    "   XXX                          ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "6,9",
};

// ResizeDiagonal1: hot spot 6,7.
const char* const kResizeDiagonal1[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "XXXXXX                          ",
    "X...X                           ",
    "X..X                            ",
    "X.X.X                           ",
    "XX X.X                          ",
    "X   X.X                         ",
    "     X.X                        ",
    "      X.X                       ",
    "       X.X                      ",
    "        X.X   X                 ",
    "         X.X XX                 ",
    "          X.X.X                 ",
    "           X..X                 ",
    "          X...X                 ",
    "         XXXXXX                 ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "6,7",
};

// ResizeDiagonal2: hot spot 6,7.
const char* const kResizeDiagonal2[] = {
    "    32    32        3            1",
    "X c #000000",
    ". c #ffffff",
    "  c None",
    "         XXXXXX                 ",
    "          X...X                 ",
    "           X..X                 ",
    "          X.X.X                 ",
    "         X.X XX                 ",
    "        X.X   X                 ",
    "       X.X                      ",
    "      X.X                       ",
    "     X.X                        ",
    "X   X.X                         ",
    "XX X.X                          ",
    "X.X.X                           ",
    "X..X                            ",
    "X...X                           ",
    "XXXXXX                          ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "6,7",
};

// The position in this table is the type number: 1 is the arrow, 2 the cross, and 9 the second
// diagonal. Reordering the entries would therefore change which shape a caller gets, and a new
// shape belongs at the end. Entry 0 is null on purpose in the sense that type 0 yields no picture.
// The table keeps bare pointers and not the lengths of the pictures, so each picture must hold the
// full 37 strings that Build indexes: 4 header lines, 32 rows and the hot spot.
const char* const* const kPictures[] = {
    nullptr,         kArrow,           kCross,           kText, kHand, kBusy, kResizeHorizontal,
    kResizeVertical, kResizeDiagonal1, kResizeDiagonal2,
};

// One size line and three colour lines come before the pixels. Row r is thus string 4 + r, from 4
// for the top row to 35 for the bottom one, and the hot spot is string 36. Adding or removing a
// header line in a picture without changing this number would shift all its rows and make Build
// read the wrong string as the hot spot.
const int kHeaderLines = 4;

}  // namespace

// Returns a pointer into the constant tables above, which live as long as the program, so the
// caller must not free it. A null result means that the type has no picture, and it needs a check
// before the strings are read directly.
const char* const* CCursorPictures::GetPicture(unsigned int type) {
  // The quotient is the number of entries, 10 here, so 9 is the last type accepted, and the limit
  // follows the table when it grows. Because the parameter is unsigned, a negative number
  // converted by the caller becomes a very large one and is turned away by this same test.
  if (type >= sizeof kPictures / sizeof kPictures[0]) return nullptr;
  // Type 0 passes the range test and gets its null from the table, so callers see the same answer
  // for it as for a number past the end.
  return kPictures[type];
}

// Returns false in two different situations. With a null argument nothing is written at all. With
// a hot spot that cannot be read, both bitmaps have already been filled in by then, so a caller
// must go by the result and not by whether the structure has changed. The picture must have the
// full layout of header, rows and hot spot; its length cannot be checked from the pointer.
bool CCursorPictures::Build(const char* const* picture, SBitmaps* bitmaps) {
  if (picture == nullptr || bitmaps == nullptr) return false;
  // The loop below only switches bits on and writes nothing for transparent pixels. Without this
  // clearing, a structure used for a second picture would keep the pixels of the first, and a
  // fresh one would hold random bits. The sizes cover the whole bitmaps as long as data and mask
  // are arrays inside the structure; for pointers, sizeof would give the size of the pointer.
  std::memset(bitmaps->data, 0, sizeof bitmaps->data);
  std::memset(bitmaps->mask, 0, sizeof bitmaps->mask);
  for (int row = 0; row < kSize; ++row) {
    const char* pixels = picture[kHeaderLines + row];
    // The column limit is tested before the character is read, so a row longer than the picture is
    // cut off at its width. A row that ends early stops at its terminator, and the pixels that are
    // left stay transparent because both bitmaps were cleared before.
    for (int column = 0; column < kSize && pixels[column] != '\0'; ++column) {
      // Rows follow each other without padding, 4 bytes for 32 pixels. Row 2, column 10 falls in
      // byte 2 * 4 + 10 / 8 = 9, and its bit there is 0x80 shifted right by 10 % 8 = 2, which is
      // 0x20. This works out because the width is a multiple of 8; otherwise the division would
      // lose the last pixels of a row.
      const int byte = row * (kSize / 8) + column / 8;
      // The first pixel of each group of eight is the most significant bit.
      const unsigned char bit = static_cast<unsigned char>(0x80u >> (column % 8));
      // Black sets the bit in both bitmaps, white in the mask alone, and any other character in
      // neither, so a data bit is never set without its mask bit. A small "x" would count as
      // transparent. The third row of the arrow, "X.X", gives 0x80 + 0x20 = 0xA0 in byte 8 of the
      // data and 0x80 + 0x40 + 0x20 = 0xE0 in byte 8 of the mask.
      if (pixels[column] == 'X') {
        bitmaps->data[byte] |= bit;
        bitmaps->mask[byte] |= bit;
      } else if (pixels[column] == '.') {
        // White differs from transparent by this bit alone. In the second row of the busy shape,
        // black at columns 0 and 12 with white between them gives mask bytes 0xFF and 0xF8, while
        // the data bytes are 0x80 and 0x08.
        bitmaps->mask[byte] |= bit;
      }
    }
  }
  // Set beforehand because sscanf leaves a variable untouched when its number cannot be read. A
  // text without numbers then yields 0,0 instead of whatever the structure held before.
  bitmaps->hotX = 0;
  bitmaps->hotY = 0;
  // sscanf returns how many numbers it stored, so the test demands both of them. "16,16" stores
  // two and gives true. A lone "5" stores the first, leaves hotY at 0 and gives false. The comma
  // must follow the first number directly, while spaces before either number are skipped.
  return std::sscanf(picture[kHeaderLines + kSize], "%d,%d", &bitmaps->hotX, &bitmaps->hotY) == 2;
}

}  // namespace vemo
