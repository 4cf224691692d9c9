/*
 * Helpers that turn values into text the console or player can read, make random characters, and
 * pass console lines and web addresses on. OpenUrl goes through one process-wide opener slot,
 * which SetUrlOpener must fill first. The formatting functions keep no state between calls.
 */
#include "tazzle_full/utils/scriptutils.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"

namespace tazzle {

namespace {

// Being a function-local static, the slot is built on first use, so SetUrlOpener may run during
// static initialisation too.
UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

bool HasWebScheme(const std::string& url) {
  std::string scheme;
  for (char c : url) {
    if (c == ':') break;
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme.size() > 5) return false;
  }
  if (scheme.size() == url.size()) return false;  // no ":" at all
  return scheme == "http" || scheme == "https";
}

std::string TwoDigits(unsigned value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

}  // namespace

void RunConsoleCommand(const std::string& line) {
  vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, false);
}

void SetUrlOpener(UrlOpener opener) {
  Opener() = std::move(opener);
}

void OpenUrl(const std::string& url) {
  if (!HasWebScheme(url)) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "OpenUrl refused to open " << url << ": only http and https addresses are opened"
        << std::endl;
    return;
  }
  if (!Opener()) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "OpenUrl cannot open " << url << ": no web browser opener is installed" << std::endl;
    return;
  }
  Opener()(url);
}

float RandomFloat() {
  return vemo::RandomFloat(0.0f, 1.0f);
}

char RandomAlphanumericChar() {
  // The 62 values map in three runs: 0-9 to digits, 10-35 to "A"-"Z", 36-61 to "a"-"z".
  const int n = vemo::RandomInt(0, 61);
  if (n < 10) return static_cast<char>('0' + n);
  if (n < 36) return static_cast<char>('A' + (n - 10));
  return static_cast<char>('a' + (n - 36));
}

std::string RandomString(unsigned count) {
  std::string text;
  text.reserve(count);
  for (unsigned i = 0; i < count; ++i) text += RandomAlphanumericChar();
  return text;
}

// Searching goes on in the source text after each closing tag, so tags inside the id are not
// replaced again. With id "7", "a[UID]12[/UID]b" becomes "a[UID]7[/UID]b".
std::string ReplaceUidTags(const std::string& text, const std::string& id) {
  static const std::string kOpen = "[UID]";
  static const std::string kClose = "[/UID]";
  // One pass: each pair's content is replaced while the text is copied.
  std::string result;
  result.reserve(text.size());
  std::string::size_type from = 0;
  for (;;) {
    const std::string::size_type a = text.find(kOpen, from);
    if (a == std::string::npos) break;
    const std::string::size_type b = text.find(kClose, a + kOpen.size());
    if (b == std::string::npos) break;
    result.append(text, from, a + kOpen.size() - from);
    result += id;
    result += kClose;
    from = b + kClose.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}

std::string FormatConsoleNumber(double value) {
  std::ostringstream stream;
  stream << value;
  const std::string text = stream.str();
  const std::string::size_type e = text.find('e');
  // "inf" and "nan" hold no "e", so they leave here along with plain numbers.
  if (e == std::string::npos || !std::isfinite(value)) return text;
  // The stream's value (6 significant digits) with as many decimals as its
  // digits need; trailing zeros and a trailing point dropped.
  const double rounded = std::strtod(text.c_str(), nullptr);
  const int exponent = std::atoi(text.c_str() + e + 1);
  // Six significant digits need 5 - exponent decimals: 2e-05 gives 10, printed "0.0000200000" and
  // trimmed to "0.00002"; 2e+06 gives 0.
  const int decimals = exponent < 5 ? 5 - exponent : 0;
  // Room for the longest results: about 309 digits for the largest double, about 331 characters
  // for the smallest.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string fixed = buffer;
  // Without this test the zeros of a whole number such as "2000000" would be cut off.
  if (fixed.find('.') != std::string::npos) {
    while (fixed.back() == '0') fixed.pop_back();
    if (fixed.back() == '.') fixed.pop_back();
  }
  return fixed;
}

std::string FormatTime(unsigned milliseconds) {
  const unsigned minutes = milliseconds / 60000;
  const unsigned seconds = (milliseconds % 60000) / 1000;
  // Cut, not rounded: 61239 ms gives "01:01:23".
  const unsigned hundredths = (milliseconds % 1000) / 10;
  return TwoDigits(minutes) + ":" + TwoDigits(seconds) + ":" + TwoDigits(hundredths);
}

}  // namespace tazzle
