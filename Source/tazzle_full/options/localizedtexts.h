// Localised texts: every text the game shows the player is looked up by a key
// ("LOL_..." keys) in the table of the current language. The languages are the
// locale files "data/locales/<code>.xml" of the installation, a code being two
// letters "a" to "z"; the player's choice is the game record's "language".
//
// Locale files are UTF-8. The fonts draw one glyph per byte, in the Windows-1252
// code page, so every text is turned into that code page as its file is read:
// an "ä" becomes the one byte 0xE4 and draws as one glyph.
//
// The first lookup lists the languages and loads the chosen one; the list is
// built once per run. A key without a text reads as the key itself. Main thread
// only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tazzle {

// The codes of the languages whose locale file exists, in ascending order.
std::vector<std::string> ListLocaleFiles();
// Builds the list of languages with their display names, logs it, takes the
// language of the game options ("en" unless it is two lower-case letters) and
// loads it.
void InitLocales();
// Loads the current language's locale file into the localisation table.
void LoadLanguage();
// Makes `code` the current language and loads it; a code that is not two
// lower-case letters is refused with a warning and changes nothing.
void SetLanguage(const std::string& code);
std::string GetLanguage();
// Language code to display name, ordered by code.
const std::map<std::string, std::string>& GetLocales();
// The text of `key` in the current language, or the key itself.
std::string GetLocalizedText(const std::string& key);

// The key under which the locale files hold a level name's text: "LOL_LEVEL_NAME_"
// and the name with its letters a-z in capitals and every character other
// than A-Z and 0-9 an underscore ("Mind the Gap": "LOL_LEVEL_NAME_MIND_THE_GAP").
std::string LevelNameKey(const std::string& name);
// A level's name as the player reads it: the text of its key in the current
// language when the locale file has one (the shipped levels), else the name
// itself (a player's own level, a downloaded one, a file name); "" stays "".
std::string GetLocalizedLevelName(const std::string& name);

// `utf8` in the fonts' code page (Windows-1252), one byte per character. A
// character the code page lacks becomes "?"; a byte that does not start or
// continue a UTF-8 sequence is kept as it is (a file saved in the code page
// itself still reads). `faithful`, when given, tells whether every character
// came through unchanged and the text was UTF-8.
std::string LocaleTextToGlyphBytes(const std::string& utf8, bool* faithful = nullptr);

// Whether `code` is a language code a locale file can carry (two letters a-z).
bool IsLanguageCode(const std::string& code);

// Forgets the language list, the current language and the loaded texts (tests).
void ResetLocalesForTesting();

}  // namespace tazzle
