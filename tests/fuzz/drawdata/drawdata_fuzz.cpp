// Feeds arbitrary bytes as "DrawData" XML, read both as a single drawing and
// as a collection, then runs the operations a level puts drawings through
// (bounds, moves, scaling, turning, erasing, cloning, adding to a collection)
// and writes each back and reads it again. A crash, leak, hang or sanitizer
// report is a finding; so is a point that is not finite or lies far outside
// the screen after a read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CTazzleDrawingData;
using Vec = vemo::CVector2<float>;

void CheckPoints(const CTazzleDrawingData& drawing) {
  for (const Vec& p : drawing.DrawingPoints)
    fuzzsupport::Check(tazzle::IsAcceptableDrawingPoint(p), "unsafe drawing point read");
  for (const Vec& p : drawing.StampPoints)
    fuzzsupport::Check(tazzle::IsAcceptableDrawingPoint(p), "unsafe stamp point read");
}

void Exercise(CTazzleDrawingData* drawing) {
  drawing->RecalculateBounds();
  (void)drawing->GetTopLeft();
  drawing->EraseAt(drawing->GetTopLeft(), 3.0f);
  tazzle::EraseAlongPath(drawing, {{0.0f, 0.0f}, {40.0f, 30.0f}}, 4.0f, 2.0f);
  drawing->MoveBy(Vec(3.5f, -2.25f));
  drawing->Scale(Vec(0.5f, 2.0f), Vec(100.0f, 100.0f));
  drawing->Rotate(0.7f, Vec(512.0f, 384.0f));
  tazzle::ReverseDrawingData(drawing);

  vemo::CXmlNode* written = vemo::XmlWriteNode(drawing, "DrawData");
  vemo::CXmlNode* again = vemo::XmlParseStringToTree(vemo::XmlTreeToString(written, true));
  std::unique_ptr<CTazzleDrawingData> reread(tazzle::CloneDrawingData(drawing));
  vemo::XmlRead(again, reread.get());
  vemo::CXmlNode::DeleteNode(again);
  vemo::CXmlNode::DeleteNode(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Home();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);

  CTazzleDrawingData single;
  vemo::XmlRead(root, &single);
  CheckPoints(single);

  auto* collection = new tazzle::CTazzleDrawingDataCollection();
  vemo::XmlRead(root, collection);
  for (const CTazzleDrawingData* child : collection->Children) CheckPoints(*child);
  vemo::CXmlNode::DeleteNode(root);

  Exercise(&single);
  Exercise(collection);

  tazzle::CTazzleDrawingDataCollection level;
  CTazzleDrawingData* clone = tazzle::CloneDrawingData(&single);
  if (!level.AddDrawing(clone)) delete clone;  // a refused drawing stays ours
  level.AddDrawing(collection);                // flattened and deleted
  level.RecalculateBounds();
  tazzle::CTazzleDrawingDataCollection::RemoveErasable(&level);
  return 0;
}
