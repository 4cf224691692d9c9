// CLevelMetaData: the metadata of one level, kept by the physics task: its id,
// author, creation date, the game version that wrote it, its name and
// description, and whether the level editor may open it. A plain record;
// clearing a level empties the texts and turns the editable flag on.
//
// In a level file it is the element "MetaData": the attribute "is_editable"
// and one child element per text, in field order. Every text is written
// escaped (EscapeXml), since the engine's XML writer escapes nothing; reading
// decodes them again, so a text comes back as it was written.
#pragma once

#include <string>

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CLevelMetaData {
 public:
  CLevelMetaData() = default;

  // Every text empty, editable on.
  void Clear();
  // Two-way binding of "MetaData" at the serializer's current node; a child
  // or attribute missing from a file leaves its field as it is.
  void Serialize(vemo::CXmlSerializer* serializer);

  // "&" becomes "&amp;" first, then "<", ">", "'" and '"' become "&lt;",
  // "&gt;", "&apos;" and "&quot;".
  static std::string EscapeXml(const std::string& text);

  std::string UID;
  std::string Author;
  std::string DateCreated;
  std::string GameVersion;
  std::string LevelName;
  std::string LevelDescription;
  bool is_editable = true;
};

}  // namespace tazzle
