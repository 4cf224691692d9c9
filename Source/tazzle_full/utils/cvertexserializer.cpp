/*
 * Converts point lists to text and back, and lets the serializer's mode choose the direction.
 * SerializeVertices is the link to the XML tree: it joins the results of PointToText when writing
 * and hands the child's content to ParsePointListText when reading.
 */
#include "tazzle_full/utils/cvertexserializer.h"

#include <cmath>

#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/string/textform.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

float FieldToFloat(const std::string& field) {
  float value = 0.0f;
  vemo::ReadValueFromText(field, value);
  return value;
}

}  // namespace

std::string PointToText(const vemo::CVector2<float>& point) {
  return vemo::ValueToText(point.x) + "," + vemo::ValueToText(point.y) + ";";
}

std::vector<vemo::CVector2<float>> ParsePointListText(const std::string& text) {
  std::vector<vemo::CVector2<float>> points;
  for (const std::string& part : vemo::Split(";", text)) {
    const std::vector<std::string> fields = vemo::Split(",", part);
    // Only the incomplete part is lost, not the list: "1;2,3;" gives the single point (2, 3).
    if (fields.size() < 2) continue;
    const vemo::CVector2<float> point(FieldToFloat(fields[0]), FieldToFloat(fields[1]));
    // The number reader may accept texts such as infinities, so the check is made on the parsed
    // values.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) continue;
    points.push_back(point);
  }
  return points;
}

void SerializeVertices(std::vector<vemo::CVector2<float>>* points,
                       vemo::CXmlSerializer* serializer) {
  if (points == nullptr || serializer == nullptr) return;
  if (serializer->mode == vemo::CXmlSerializer::kWrite) {
    std::string text;
    std::string previous;
    for (size_t i = 0; i < points->size(); ++i) {
      const std::string pointText = PointToText((*points)[i]);
      // Texts are compared, not floats, so points that differ only beyond the written digits merge
      // too: 1.0000001 and 1.0000002 both print as 1. Only neighbours count: A, A, B, A is written
      // as A, B, A.
      if (i == 0 || pointText != previous) text += pointText;
      previous = pointText;
    }
    serializer->currentNode->AddNewChild("Vertices")->SetContent(text);
  } else if (serializer->mode == vemo::CXmlSerializer::kRead) {
    points->clear();
    if (!serializer->HasChild("Vertices")) return;
    const vemo::CXmlNode* node = serializer->GetChild("Vertices");
    if (node != nullptr) *points = ParsePointListText(node->GetContent());
  }
}

}  // namespace tazzle
