// CColorCollection: a colour scheme, the list of drawing colours the player's
// strokes cycle through and the index of the current one. The gameplay reads
// "data/gfx/game_colors.xml" into its mouse controller's list, the editor
// and the level map read (and the map writes back) files of their own; all
// of them go through the one two-way binding below.
//
// File form ("ColorScheme" when written; any root name is read):
//   <ColorScheme>
//     <CurrentColor>1</CurrentColor>
//     <Color r="222" g="86" b="56" a="255" _hex="3856DEFF"/> ...
//   </ColorScheme>
// Writing puts "CurrentColor" first and then one "Color" per entry. Reading
// takes "CurrentColor" wherever it stands (the index keeps its value when it
// is missing), replaces the list with every "Color" child in document order
// (a missing component keeps opaque black's; a value is taken modulo 256;
// "_hex" is not read), and then limits the index to 0 .. count. The count
// itself is allowed, one past the last colour: users step the index modulo
// the count or replace it, and the record keeps what it read so that a file
// written back from it says the same. Main thread only.
#pragma once

#include <vector>

#include "vemo/utils/color/color.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CColorCollection {
 public:
  // Binds the record below the serializer's current node: mode 1 writes,
  // mode 0 reads, any other mode (and a null serializer) does nothing.
  void Serialize(vemo::CXmlSerializer* serializer);

  std::vector<vemo::CColor<unsigned char>> colors;
  int current = 0;
};

// Reads a scheme file into the record (parse, read the root, free the tree);
// a file that cannot be read leaves the record as it was.
void LoadColorCollection(CColorCollection* collection, const char* fileName);

}  // namespace tazzle
