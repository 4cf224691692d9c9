// Fuzzes the OGF font description reader with whatever the input holds as
// the description file, then lays a text out with the font in every
// alignment (no drawing target), so that odd metrics reach the layouts too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "vemo/gfx/font.h"
#include "vemo/gfx/fonttesting.h"
#include "vemo/gfx/ogffontloader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/tazzle_ogffont_fuzz_" + std::to_string(getpid()) + ".ogf";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Sheets that only keep a scale when resized, as on the OpenGL surfaces.
  vemo_test::CScalingGfx gfx;
  gfx.factory.AddScalable("sheet.png", 64, 48);
  vemo::CFont font;
  vemo::COgfFontLoader loader(&font, path);
  const std::string text = "Touch every\tstar;\nwith the  ball. abcdefghijklmnopqrstuvwxyz";
  for (int kind = 0; kind < 4; ++kind) {
    font.SetAlign(kind);
    font.DrawInRect(nullptr, text, vemo::CRect<int>(3, 4, 60, 50));
    font.GetCursorPosition(7, text, vemo::CRect<int>(3, 4, 60, 50));
    font.GetIndexAt(vemo::CVector2<int>(20, 20), text, vemo::CRect<int>(3, 4, 60, 50));
  }
  return 0;
}
