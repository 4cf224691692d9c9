// CLocalization: the table from text ids to the texts shown in the current
// language. The program keeps one, as CSingleton<CLocalization>; text sprites
// and the game's menus look every text up through it. An id without a text
// reads as the id itself, so a missing translation shows but does no harm.
//
// What a caller must know:
// - Reading a file (Load, or XmlRead on a tree) replaces the whole table by the
//   file's "Entry" elements; the first entry of an id wins. A file that cannot
//   be opened leaves the table as it was.
// - In record mode every missing id that is asked for is entered as its own
//   text, and the table writes itself to "temp/localization.xml" (root
//   "Locales") when it is destroyed; nothing else writes that file.
// - Main thread only.
#pragma once

#include <map>
#include <string>

#include "vemo/xml/xmlserializer.h"

namespace vemo {

class CLocalization {
 public:
  CLocalization() = default;
  ~CLocalization();

  void SetRecordMode(bool record) { m_record = record; }
  bool HasText(const std::string& id) const;
  // The text of `id`, or `id` itself when it has none (entered so in record mode).
  std::string GetText(const std::string& id);
  // Enters the text unless the id already has one.
  void SetText(const std::string& id, const std::string& text);

  // One "Entry" element per text, the id in its "id" attribute and the text as
  // its content, in id order.
  void Serialize(CXmlSerializer* serializer);
  void Load(const std::string& fileName);

 private:
  CLocalization(const CLocalization&) = delete;
  CLocalization& operator=(const CLocalization&) = delete;

  bool m_record = false;
  std::map<std::string, std::string> m_texts;
};

}  // namespace vemo
