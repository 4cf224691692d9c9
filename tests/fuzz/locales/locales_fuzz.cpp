// Feeds arbitrary bytes as the locale file "data/locales/en.xml" of the
// language the game starts in, through the start of the localised texts
// (the language list with its display names, then the language's table),
// and as one text to the turning of UTF-8 into the fonts' code page. A
// crash, leak, hang or sanitizer report is a finding; so is a text turned
// otherwise than this target's own Windows-1252 table gives (a text made
// only of characters of the code page becomes their bytes, and only such a
// text counts as faithful), a looked-up text that is not the turned text of
// the first entry of its id, and a display name that holds a quote or a
// line end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/options/localizedtexts.h"
#include "vemo/xml/xmlescape.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

// The characters of Windows-1252's bytes 0x80 to 0x9F (0: unassigned), as
// the code page's published table gives them.
const char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The UTF-8 form of every byte the code page assigns, to that byte.
const std::map<std::string, char>& CodePage() {
  static const std::map<std::string, char> table = [] {
    std::map<std::string, char> made;
    for (int b = 0; b < 256; ++b) {
      const char32_t c = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char32_t>(b);
      if (c != 0 || b == 0) made.emplace(Utf8(c), static_cast<char>(b));
    }
    return made;
  }();
  return table;
}

// The bytes of a text made only of the code page's characters in UTF-8;
// nothing for any other text. UTF-8 forms are prefix-free, so the first
// form that matches is the only one.
std::optional<std::string> CodePageBytes(const std::string& text) {
  std::string bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    bool found = false;
    for (std::size_t length = 1; length <= 3 && at + length <= text.size(); ++length) {
      const auto it = CodePage().find(text.substr(at, length));
      if (it == CodePage().end()) continue;
      bytes += it->second;
      at += length;
      found = true;
      break;
    }
    if (!found) return std::nullopt;
  }
  return bytes;
}

void CheckTurned(const std::string& text) {
  bool faithful = false;
  const std::string turned = tazzle::LocaleTextToGlyphBytes(text, &faithful);
  const std::optional<std::string> expected = CodePageBytes(text);
  fuzzsupport::Check(faithful == expected.has_value(),
                     "faithful for exactly the code page's texts");
  if (expected) fuzzsupport::Check(turned == *expected, "a text turned into other bytes");
  fuzzsupport::Check(turned.size() <= text.size(), "a turned text grew");
}

const std::string& LocaleFile() {
  static const std::string file = [] {
    const std::string& home = fuzzsupport::Home();
    if (chdir(home.c_str()) != 0) std::abort();
    std::filesystem::create_directories(home + "/data/locales");
    return home + "/data/locales/en.xml";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckTurned(text);

  std::ofstream(LocaleFile(), std::ios::binary | std::ios::trunc) << text;
  tazzle::ResetLocalesForTesting();
  tazzle::InitLocales();
  fuzzsupport::Check(tazzle::GetLanguage() == "en", "the game starts in its language");
  const auto& locales = tazzle::GetLocales();
  fuzzsupport::Check(locales.size() == 1 && locales.count("en") == 1, "one language listed");
  const std::string& name = locales.at("en");
  fuzzsupport::Check(name.find_first_of("\"\n") == std::string::npos, "a display name of one line");

  vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
  std::set<std::string> seen;
  for (int i = 0; root != nullptr && i < root->GetChildCount(); ++i) {
    vemo::CXmlNode* entry = root->GetChild(i);
    if (entry->GetName() != "Entry") continue;
    const vemo::CAnyContainer* id = entry->GetAttribute("id");
    // Ids are read as the XML writes them: their entities decoded.
    const std::string key = id != nullptr ? vemo::DecodeXmlEntities(id->ToString()) : std::string();
    if (!seen.insert(key).second) continue;
    CheckTurned(entry->GetContent());
    const std::optional<std::string> expected = CodePageBytes(entry->GetContent());
    if (expected)
      fuzzsupport::Check(tazzle::GetLocalizedText(key) == *expected,
                         "a looked-up text is not its first entry's");
  }
  vemo::CXmlNode::DeleteNode(root);
  return 0;
}
