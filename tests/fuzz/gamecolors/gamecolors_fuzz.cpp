// Feeds arbitrary bytes as the drawing colours, "data/gfx/game_colors.xml",
// to one gameplay object, which reads them when it prepares a level. The game
// opens that name as it stands, relative to the working folder (the
// installation), and looks for no per-user copy, so the input is written
// there. The colours are then used as the player uses them: the mouse wheel
// steps through them both ways and a finished stroke picks one at random. A
// crash, leak, hang or sanitizer report is a finding; so is a current colour
// off the list after a step, a drawing colour that is not the current entry,
// and, for a file without colours, a drawing colour other than opaque black.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/gameplay/ctazzlegameplay.h"

namespace {

using fuzzsupport::Check;
using Color = vemo::CColor<unsigned char>;

bool Same(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void CheckColour(tazzle::CMouseController* controller) {
  const tazzle::CColorCollection& colours = controller->colors;
  const Color drawing = controller->GetDrawingColor();
  if (colours.colors.empty()) {
    Check(Same(drawing, Color(0, 0, 0, 255)), "no colours, yet a drawing colour not black");
    return;
  }
  Check(colours.current >= 0 && colours.current < static_cast<int>(colours.colors.size()),
        "a current colour off the list");
  Check(Same(drawing, colours.colors[static_cast<size_t>(colours.current)]),
        "a drawing colour that is not the current entry");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  tazzle::CTazzleGameplay* gameplay = fuzzsupport::MadeInHome<tazzle::CTazzleGameplay>();
  std::filesystem::create_directories("data/gfx");
  std::ofstream("data/gfx/game_colors.xml", std::ios::binary | std::ios::trunc)
      << std::string(reinterpret_cast<const char*>(data), size);
  gameplay->PrepareLevel();
  tazzle::CMouseController* controller = gameplay->GetMouseController();
  // The wheel: down (8) three times, up (16) five times.
  for (int step = 0; step < 8; ++step) {
    gameplay->OnMouseButtonUp(step < 3 ? 8 : 16);
    CheckColour(controller);
  }
  controller->RandomDrawingColor();
  CheckColour(controller);
  return 0;
}
