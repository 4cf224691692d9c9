/*
 * Resets a level's metadata and binds it to XML in both directions. Serialize drives reading and
 * writing from one pair of parallel tables, so both directions use the same element names and
 * order.
 */
#include "tazzle_full/utils/clevelmetadata.h"

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

// Reading keeps fields that the file lacks, so a record reused for another level needs this first,
// or old texts remain.
void CLevelMetaData::Clear() {
  UID.clear();
  Author.clear();
  DateCreated.clear();
  GameVersion.clear();
  LevelName.clear();
  LevelDescription.clear();
  is_editable = true;
}

std::string CLevelMetaData::EscapeXml(const std::string& text) {
  return EscapeXmlText(text);
}

void CLevelMetaData::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  // Entry i here belongs to entry i of names. A new text needs a place in both tables and a higher
  // bound in both loops below.
  std::string* const texts[] = {&UID,         &Author,    &DateCreated,
                                &GameVersion, &LevelName, &LevelDescription};
  const char* const names[] = {"UID",         "Author",    "DateCreated",
                               "GameVersion", "LevelName", "LevelDescription"};
  if (serializer->IsWriting()) {
    serializer->currentNode->AddAttribute(
        "is_editable", vemo::CAnyContainer(std::string(is_editable ? "1" : "0")));
    // All six are escaped, not just the name and description: an id or an
    // author holding "<" would otherwise break the file.
    for (int i = 0; i < 6; ++i) WriteEscapedText(serializer, names[i], *texts[i]);
  } else if (serializer->IsReading()) {
    // is_editable changes only when the read succeeds; then any nonzero number, such as 2, turns
    // it on.
    int editable = 0;
    if (ReadIntAttribute(serializer->currentNode, "is_editable", -1000000, 1000000, &editable))
      is_editable = editable != 0;
    for (int i = 0; i < 6; ++i) ReadText(serializer, names[i], texts[i]);
  }
}

}  // namespace tazzle
