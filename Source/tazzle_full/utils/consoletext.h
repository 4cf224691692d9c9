// Texts placed between the double quotes of a console line the game writes
// ("Game::OpenPopUp(\"popup_messagebox\", \"...\", ...)"). The console has no
// escape character, so a double quote inside a text would end the argument
// and run the rest as console line: QuoteConsoleText drops double quotes and
// turns control characters into blanks, for texts shown to the player
// (translations, descriptions, names). A file path cannot be changed that
// way: QuoteConsolePath refuses one that holds either, with a warning line.
#pragma once

#include <string>

namespace tazzle {

// The text, cleaned, between two double quotes.
std::string QuoteConsoleText(const std::string& text);

// The path between two double quotes in `quoted`; false (and a warning
// line, `quoted` untouched) when it holds a double quote or a control
// character.
bool QuoteConsolePath(const std::string& path, std::string* quoted);

}  // namespace tazzle
