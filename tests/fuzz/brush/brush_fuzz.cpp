// Brush descriptions: the input is the description ("Brush" root with its
// type, stamp images, scatter, jitter, repeat, spacing, dashes and the turn
// with the stroke), read through the XML reader, then stamped along a few
// short segments onto a canvas that records its stamps, its stamp points
// listed, and written out and read back. The images "dab.png" and "wide.png"
// exist. A crash, leak, hang or sanitizer report is a finding, as is a stamp
// count beyond what the segments' length allows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../fuzzsupport.h"
#include "support/stampingpixel.h"
#include "vemo/gfx/brush.h"
#include "vemo/gfx/sprite.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using Point = vemo::CVector2<int>;

// A canvas of 128 x 64; the segments add up to 400 pixels.
const Point kPath[] = {{10, 10}, {110, 10}, {60, 50}, {60, 50}, {-20, 30}, {140, 70}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  fuzzsupport::Home();
  vemo_test::CStampingGfx gfx;
  gfx.factory.AddImage("dab.png", 10, 10);
  gfx.factory.AddImage("wide.png", 30, 20);
  vemo_test::CStampingPixel* canvas = gfx.factory.MakeCanvas("canvas", 128, 64);
  vemo::CSprite sprite(canvas);

  vemo::CXmlNode* root =
      vemo::XmlParseStringToTree(std::string(reinterpret_cast<const char*>(data), size));
  vemo::CBrush brush;
  vemo::XmlRead(root, &brush);
  vemo::CXmlNode::DeleteNode(root);

  brush.SetColor(200, 30, 40, 0);
  for (std::size_t i = 1; i < sizeof kPath / sizeof kPath[0]; ++i)
    vemo::BrushLine(kPath[i - 1], kPath[i], &brush, &sprite);
  vemo::BrushStamp(Point(64, 32), &brush, &sprite);
  // One stamp per pixel of the path at most, each repeated: the repeat is a
  // count the description gives, so the check only bounds a runaway loop.
  fuzzsupport::Check(canvas->stamps.size() <= 100000, "stamps beyond any spacing");

  std::vector<vemo::CVector2<float>> points;
  vemo::BrushLinePoints(kPath[0], kPath[1], &brush, &points);

  vemo::CXmlNode* written = vemo::XmlWriteNode(&brush, "Brush");
  vemo::CBrush copy;
  vemo::XmlRead(written, &copy);
  vemo::CXmlNode::DeleteNode(written);
  fuzzsupport::Check(copy.GetImages().size() == brush.GetImages().size(),
                     "a written brush reads back with its images");
  return 0;
}
