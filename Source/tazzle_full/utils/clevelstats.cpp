#include "tazzle_full/utils/clevelstats.h"

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

// A text as the content of a new child element. The engine's writer puts
// content out as it is stored, so the stored form is the escaped one; the
// parser decodes it again when the file is read.
void BindText(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text) {
  if (serializer->IsWriting()) {
    vemo::CXmlNode* node = vemo::CXmlNode::CreateNode();
    node->SetName(name);
    const bool decode = vemo::CXmlNode::DecodeEntities;
    vemo::CXmlNode::DecodeEntities = false;
    node->SetContent(EscapeXmlText(*text));
    vemo::CXmlNode::DecodeEntities = decode;
    serializer->currentNode->AddChild(node);
  } else if (serializer->IsReading() && serializer->HasChild(name)) {
    vemo::CXmlNode* node = serializer->GetChild(name);
    if (node != nullptr) *text = node->GetContent();
  }
}

}  // namespace

void CLevelStats::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::XmlBindAttribute(serializer, "time", &time);
  vemo::XmlBindAttribute(serializer, "drawn_objects", &drawn_objects);
  vemo::XmlBindAttribute(serializer, "drawn_ropes", &drawn_ropes);
  vemo::XmlBindAttribute(serializer, "clicked_ball", &clicked_ball);
  vemo::XmlBindAttribute(serializer, "drawn_pins", &drawn_pins);
  vemo::XmlBindAttribute(serializer, "drawing_under_the_ball", &drawing_under_the_ball);
  vemo::XmlBindAttribute(serializer, "erased_objects", &erased_objects);
  vemo::XmlBindAttribute(serializer, "has_awesome_solution", &has_awesome_solution);
  if (!withFileNames) return;
  BindText(serializer, "LevelFilename", &LevelFilename);
  BindText(serializer, "PlaybackFile", &PlaybackFile);
  BindText(serializer, "Version", &Version);
}

}  // namespace tazzle
