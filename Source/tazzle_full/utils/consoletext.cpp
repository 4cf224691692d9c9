/*
 * Wraps texts in double quotes for console lines. Display texts are altered to fit, while paths
 * are accepted unchanged or refused.
 */
#include "tazzle_full/utils/consoletext.h"

#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

bool IsControl(char c) {
  // Unsigned, so that UTF-8 bytes above 127 are not taken for control characters.
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

}  // namespace

std::string QuoteConsoleText(const std::string& text) {
  std::string quoted = "\"";
  quoted.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '"') continue;
    quoted += IsControl(c) ? ' ' : c;
  }
  quoted += '"';
  return quoted;
}

bool QuoteConsolePath(const std::string& path, std::string* quoted) {
  for (char c : path) {
    if (c == '"' || IsControl(c)) {
      vemo::CLog::GetSingletonPtr()->Warning()
          << "Refused file name in a console line: " << vemo::EscapeControlCharacters(path)
          << std::endl;
      return false;
    }
  }
  // A null quoted makes the call a pure check.
  if (quoted != nullptr) *quoted = "\"" + path + "\"";
  return true;
}

}  // namespace tazzle
