// CCursorPictures: the nine built-in mouse cursors (types 1 to 9: arrow,
// cross, text bar, hand, busy, resize horizontal, vertical, diagonal 1 and 2;
// type 0 is "no picture") as 32 x 32 text pictures, and their conversion into
// the data and mask bitmaps SDL_CreateCursor takes. Pure: no SDL here, so the
// table is checked without a display. The event task builds an SDL cursor
// from these when the cursor type changes.
#pragma once

namespace vemo {

class CCursorPictures {
 public:
  static const int kSize = 32;

  struct SBitmaps {
    // 32 rows of 4 bytes; "X" sets the bit in both, "." in the mask only.
    unsigned char data[kSize * kSize / 8];
    unsigned char mask[kSize * kSize / 8];
    int hotX;
    int hotY;
  };

  // The picture of a type: header and colour lines, 32 rows, the hot-spot
  // line. Null for type 0 and for types above 9.
  static const char* const* GetPicture(unsigned int type);
  // False for a null picture or an unreadable hot-spot line.
  static bool Build(const char* const* picture, SBitmaps* bitmaps);
};

}  // namespace vemo
