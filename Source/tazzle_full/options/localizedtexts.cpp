/*
 * Finds the locale files, loads one language into the shared localization table and looks up texts
 * and level names there. InitLocales lists the files and takes the language from the game options;
 * LoadLanguage parses that language's file, converts its entries from UTF-8 to the fonts'
 * Windows-1252 bytes and passes the tree to the table. GetLocalizedText runs InitLocales itself
 * when nothing has been listed yet. The list, the language and the listed flag are shared
 * variables without a lock.
 */
#include "tazzle_full/options/localizedtexts.h"

#include <sstream>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/localization/localization.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlparser.h"

namespace tazzle {
namespace {

std::map<std::string, std::string> g_locales;
std::string g_currentLanguage;
// Set by InitLocales and cleared only by the reset, so that lookups list the files once.
bool g_localesListed = false;

const char* const kLanguageSearch = "language=\"";

std::string LocaleFileName(const std::string& code) {
  return "data/locales/" + code + ".xml";
}

// The display name on the first line that names one ("language=" and a quoted
// text), read as plain text; empty when no line does.
std::string ReadDisplayName(const std::string& fileName) {
  std::string text;
  vemo::ReadXmlFile(fileName, &text);
  std::istringstream file(text);
  std::string line;
  while (std::getline(file, line)) {
    if (line.find(kLanguageSearch) == std::string::npos) continue;
    // The search text ends with the opening quote, so parts[1] starts at the name itself. From
    // language="Suomi" x it is Suomi" x, which the closing quote cuts to Suomi.
    const std::vector<std::string> parts = vemo::Split(kLanguageSearch, line);
    if (parts.size() < 2) continue;
    const std::string::size_type quote = parts[1].find('"');
    if (quote == std::string::npos) continue;
    return LocaleTextToGlyphBytes(parts[1].substr(0, quote));
  }
  return std::string();
}

// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where the code page
// leaves a byte unassigned.
const char32_t kCodePageHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Reads the UTF-8 sequence at `at`; returns its length, 0 when the bytes there
// are no well-formed sequence (a stray or cut continuation, an overlong form,
// a surrogate or a value above U+10FFFF).
std::size_t ReadUtf8(const std::string& text, std::size_t at, char32_t* character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  // Only the second byte ever has narrower bounds. After E0 a byte below A0 would be an overlong
  // form, as would one below 90 after F0; after ED a byte above 9F would start a surrogate, and
  // after F4 one above 8F would pass U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the later bytes are read, as a sequence may be cut off by the end of the
  // text.
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
    // Each further byte adds six bits. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC,
    // the euro sign, which CodePageByte then finds in slot 0 and returns as 0x80.
    value = (value << 6) | (byte(i) & 0x3F);
  }
  *character = value;
  return length;
}

// The code-page byte of a character; 0 when the code page lacks it.
unsigned char CodePageByte(char32_t character) {
  // Windows-1252 agrees with Unicode in these ranges, so U+00E9 is byte E9. The controls U+0080 to
  // U+009F match neither this test nor the table and give 0.
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
    return static_cast<unsigned char>(character);
  for (int i = 0; i < 32; ++i)
    if (kCodePageHigh[i] != 0 && kCodePageHigh[i] == character)
      return static_cast<unsigned char>(0x80 + i);
  return 0;
}

// Turns the texts of a parsed locale file into the fonts' code page, with one
// warning for each text that did not come through whole.
void DecodeEntries(vemo::CXmlNode* root, const std::string& fileName) {
  for (int i = 0; i < root->GetChildCount(); ++i) {
    vemo::CXmlNode* entry = root->GetChild(i);
    // Only direct children of the root named "Entry" are converted; other nodes keep their content
    // as parsed.
    if (entry->GetName() != "Entry") continue;
    bool faithful = true;
    entry->SetContent(LocaleTextToGlyphBytes(entry->GetContent(), &faithful));
    if (faithful) continue;
    const vemo::CAnyContainer* id = entry->GetAttribute("id");
    vemo::CLog::GetSingletonPtr()->Warning()
        << vemo::EscapeControlCharacters(fileName) << ": the text of \""
        << vemo::EscapeControlCharacters(id != nullptr ? id->ToString() : std::string())
        << "\" is not UTF-8 or holds a character the fonts cannot draw." << std::endl;
  }
}

vemo::CLocalization* Table() {
  return vemo::CSingleton<vemo::CLocalization>::GetSingletonPtr();
}

}  // namespace

// Works through the text one character at a time, and the result is never longer than the input.
// C3 A9 becomes the single byte E9. The flag may be null when the caller does not need to know
// about losses.
std::string LocaleTextToGlyphBytes(const std::string& utf8, bool* faithful) {
  std::string bytes;
  bytes.reserve(utf8.size());
  bool whole = true;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      ++at;
      continue;
    }
    char32_t character = 0;
    const std::size_t length = ReadUtf8(utf8, at, &character);
    if (length == 0) {
      // A byte that starts no valid sequence is copied as it is and only that byte is skipped, so
      // decoding picks up again at the next one.
      bytes += static_cast<char>(lead);
      whole = false;
      ++at;
      continue;
    }
    const unsigned char byte = CodePageByte(character);
    if (byte == 0) whole = false;
    bytes += byte == 0 ? '?' : static_cast<char>(byte);
    at += length;
  }
  if (faithful != nullptr) *faithful = whole;
  return bytes;
}

// The code becomes part of a file name, so exactly two lower-case ASCII letters are accepted;
// "EN", "eng" and anything with a slash or dot are refused.
bool IsLanguageCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

// Tries all 676 names from aa to zz, so the result is in alphabetical order and a file such as
// en_us.xml is not found.
std::vector<std::string> ListLocaleFiles() {
  std::vector<std::string> codes;
  for (char first = 'a'; first <= 'z'; ++first) {
    for (char second = 'a'; second <= 'z'; ++second) {
      const std::string code{first, second};
      if (vemo::FileExists(LocaleFileName(code))) codes.push_back(code);
    }
  }
  return codes;
}

void InitLocales() {
  const std::vector<std::string> codes = ListLocaleFiles();
  *vemo::CLog::GetSingletonPtr() << "Locales: " << std::endl;
  for (const std::string& code : codes) *vemo::CLog::GetSingletonPtr() << "  " << code << std::endl;
  *vemo::CLog::GetSingletonPtr() << "Locales done" << std::endl;

  for (const std::string& code : codes)
    g_locales.emplace(code, ReadDisplayName(LocaleFileName(code)));
  g_localesListed = true;

  // Set anew from the options on each run, so a SetLanguage meant to last belongs after
  // InitLocales.
  g_currentLanguage = "en";
  const std::string chosen = CGlobalOptions::GetSingletonPtr()->gameOptions->language;
  // Only the form of the code is tested here, not whether it is among the listed locales.
  if (IsLanguageCode(chosen)) {
    g_currentLanguage = chosen;
  } else if (!chosen.empty()) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "The language \"" << vemo::EscapeControlCharacters(chosen)
        << "\" is not a language code; using en." << std::endl;
  }
  LoadLanguage();
}

void LoadLanguage() {
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(LocaleFileName(g_currentLanguage));
  if (!root) return;  // the parser has logged the missing file; the table stays
  // The entries must be converted before XmlRead, or the table would receive the UTF-8 bytes. The
  // tree belongs to this function and is deleted once the table has read it.
  DecodeEntries(root, LocaleFileName(g_currentLanguage));
  vemo::XmlRead(root, Table());
  vemo::CXmlNode::DeleteNode(root);
}

// A refused code leaves both language and table unchanged. An accepted one is not copied into the
// game options record.
void SetLanguage(const std::string& code) {
  if (!IsLanguageCode(code)) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "SetLanguage: \"" << vemo::EscapeControlCharacters(code) << "\" is not a language code."
        << std::endl;
    return;
  }
  g_currentLanguage = code;
  LoadLanguage();
}

std::string GetLanguage() {
  return g_currentLanguage;
}

// Unlike GetLocalizedText this does not list the files, so the map is empty until InitLocales has
// run.
const std::map<std::string, std::string>& GetLocales() {
  return g_locales;
}

std::string GetLocalizedText(const std::string& key) {
  if (!g_localesListed) InitLocales();
  return Table()->GetText(key);
}

// Letters go to upper case, digits stay and each other byte becomes an underscore: "Level 1-a"
// gives LOL_LEVEL_NAME_LEVEL_1_A. Names that differ only in case or punctuation share a key, and a
// two-byte UTF-8 character yields two underscores.
std::string LevelNameKey(const std::string& name) {
  std::string key = "LOL_LEVEL_NAME_";
  for (const char c : name) {
    if (c >= 'a' && c <= 'z') {
      key += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      key += c;
    } else {
      key += '_';
    }
  }
  return key;
}

std::string GetLocalizedLevelName(const std::string& name) {
  if (name.empty()) return name;
  const std::string key = LevelNameKey(name);
  const std::string text = GetLocalizedText(key);
  // Getting the key itself back counts as having no translation, and the level's own name is
  // shown.
  return text == key ? name : text;
}

void ResetLocalesForTesting() {
  // The map has to be emptied because InitLocales uses emplace, which would keep an old display
  // name for a code already present.
  g_locales.clear();
  g_currentLanguage.clear();
  g_localesListed = false;
  vemo::CSingleton<vemo::CLocalization>::SetSingletonPtr(nullptr);
}

}  // namespace tazzle
