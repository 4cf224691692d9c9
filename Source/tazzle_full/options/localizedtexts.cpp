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
    const std::vector<std::string> parts = vemo::Split(kLanguageSearch, line);
    if (parts.size() < 2) continue;
    const std::string::size_type quote = parts[1].find('"');
    if (quote == std::string::npos) continue;
    return parts[1].substr(0, quote);
  }
  return std::string();
}

vemo::CLocalization* Table() {
  return vemo::CSingleton<vemo::CLocalization>::GetSingletonPtr();
}

}  // namespace

bool IsLanguageCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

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

  g_currentLanguage = "en";
  const std::string chosen = CGlobalOptions::GetSingletonPtr()->gameOptions->language;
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
  vemo::XmlRead(root, Table());
  vemo::CXmlNode::DeleteNode(root);
}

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

const std::map<std::string, std::string>& GetLocales() {
  return g_locales;
}

std::string GetLocalizedText(const std::string& key) {
  if (!g_localesListed) InitLocales();
  return Table()->GetText(key);
}

void ResetLocalesForTesting() {
  g_locales.clear();
  g_currentLanguage.clear();
  g_localesListed = false;
  vemo::CSingleton<vemo::CLocalization>::SetSingletonPtr(nullptr);
}

}  // namespace tazzle
