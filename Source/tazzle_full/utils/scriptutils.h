// Small free functions used across the game: issuing a console line, opening
// a web page, random numbers and texts, the named constants of level scripts,
// the id tags of level scripts and the time text shown to the player.
//
// OpenUrl opens only "http:" and "https:" addresses (any case); anything else
// is refused with a warning line. The browser is reached through the
// installed opener: the program installs one that asks the desktop (Qt), and
// tests install a recording fake. Without an opener nothing is opened and a
// warning says so. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "vemo/utils/containers/anycontainer.h"

namespace tazzle {

// Executes the line on the application console without echo; the result is
// dropped. Namespaced lines ("Game::...") reach the task of that name.
void RunConsoleCommand(const std::string& line);

using UrlOpener = std::function<void(const std::string& url)>;
// An empty function removes the opener.
void SetUrlOpener(UrlOpener opener);
void OpenUrl(const std::string& url);

// The engine generator's next value, from 0 to 1.
float RandomFloat();
// One of 0-9, A-Z, a-z, from the system generator.
char RandomAlphanumericChar();
std::string RandomString(unsigned count);

// Replaces whatever stands between each "[UID]" and the next "[/UID]" with
// the id; the tags stay. A "[UID]" without a closing tag ends the replacing.
std::string ReplaceUidTags(const std::string& text, const std::string& id);

// A number for a console line the program writes: the standard stream's
// text (6 significant digits) when that is plain digits, else the same value
// in fixed notation ("2000000", not "2e+06"; "0.00002", not "2e-05"), since
// the console takes an argument as a number only when it is made of digits,
// ".", "+" and "-". Not finite: the stream's text ("inf", "nan").
std::string FormatConsoleNumber(double value);

// minutes:seconds:hundredths, each at least two digits; minutes do not wrap.
std::string FormatTime(unsigned milliseconds);

}  // namespace tazzle
