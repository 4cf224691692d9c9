// The shipped locale files and the shipped fonts together: every language
// has every text, every character of every text reaches the fonts as one
// byte that has a drawn glyph, and the one-line labels fit their places.
//
// The locale files are read here with a small reader of their own (one
// "Entry" element per line), the fonts with a reader of the OGF description
// line, and the widths follow the font's measuring rule: the glyph widths
// (n 64ths of the sheet's cell width, rounded) plus the space width per
// space. The texts themselves come from the game's lookup, so that what is
// checked is what the game hands to its text sprites.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/gfx/png/pngread.h"

namespace {

using tazzle_test::CGameTestEnvironment;
using tazzle_test::CLogRecorder;

const std::string kGame = TAZZLE_SHIPPED_GAME_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The shipped languages: the two-letter names in data/locales/.
std::vector<std::string> ShippedCodes() {
  std::vector<std::string> codes;
  for (const auto& entry : std::filesystem::directory_iterator(kGame + "/data/locales")) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, std::regex("[a-z][a-z]\\.xml"))) codes.push_back(name.substr(0, 2));
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

// The ids of a locale file in file order.
std::vector<std::string> EntryIds(const std::string& code) {
  const std::string text = ReadFile(kGame + "/data/locales/" + code + ".xml");
  const std::regex entry("<Entry id=\"([^\"]*)\">");
  std::vector<std::string> ids;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
       it != std::sregex_iterator(); ++it)
    ids.push_back((*it)[1]);
  return ids;
}

// The characters of each entry's text as the file holds it: UTF-8 sequences
// count once, and so do the five XML entities.
std::map<std::string, size_t> FileCharacterCounts(const std::string& code) {
  const std::string text = ReadFile(kGame + "/data/locales/" + code + ".xml");
  const std::regex entry("<Entry id=\"([^\"]*)\">([^<]*)</Entry>");
  const std::regex entity("&(amp|lt|gt|quot|apos);");
  std::map<std::string, size_t> counts;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
       it != std::sregex_iterator(); ++it) {
    const std::string content = std::regex_replace((*it)[2].str(), entity, "&");
    size_t count = 0;
    for (char c : content)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    counts.emplace((*it)[1], count);
  }
  return counts;
}

// An entry that names a language's own picture for a file of the
// installation: its id is the file's name ("data/..."), not a text key.
bool IsPictureEntry(const std::string& id) {
  return id.compare(0, 5, "data/") == 0;
}

// A shipped font as its description line gives it: the glyph rectangles of
// the listed bytes in the sheet's own pixels, and the sheet.
struct ShippedFont {
  std::string name;
  std::map<unsigned char, std::vector<int>> glyphs;  // byte to x, y, w, h
  int spaceWidth = 0;
  vemo::PngImage sheet;
};

ShippedFont ReadFont(const std::string& file) {
  ShippedFont font;
  font.name = file;
  std::string line = ReadFile(kGame + "/data/fonts/" + file);
  line = line.substr(0, line.find('\n'));
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c != ';') {
      field += c;
    } else if (!field.empty()) {
      fields.push_back(field);
      field.clear();
    }
  }
  if (!field.empty()) fields.push_back(field);
  if (fields.size() < 10) {
    ADD_FAILURE() << file << ": too few fields";
    return font;
  }
  const int columns = std::stoi(fields[1]);
  const int rows = std::stoi(fields[2]);
  const size_t count = std::stoul(fields[5]);
  std::string characters = fields[7];
  size_t next = 8;
  while (characters.size() < count && next < fields.size()) characters += ";" + fields[next++];
  EXPECT_EQ(characters.size(), count) << file;
  EXPECT_LT(next + 1, fields.size()) << file;
  if (next + 1 >= fields.size()) return font;
  const std::string& widths = fields[next];
  EXPECT_EQ(widths.size(), 2 * count) << file;
  EXPECT_EQ(vemo::DecodePngFile(kGame + "/" + fields[next + 1], &font.sheet), 0) << file;
  const int cellWidth = font.sheet.width / columns;
  const int cellHeight = font.sheet.height / rows;
  for (size_t i = 0; i < characters.size() && 2 * i + 1 < widths.size(); ++i) {
    const int n = (widths[2 * i] - '0') * 10 + (widths[2 * i + 1] - '0');
    font.glyphs[static_cast<unsigned char>(characters[i])] = {
        static_cast<int>(i) % columns * cellWidth, static_cast<int>(i) / columns * cellHeight,
        static_cast<int>(n * cellWidth / 64.0 + 0.5), cellHeight};
  }
  if (font.glyphs.count(' ') > 0) font.spaceWidth = font.glyphs[' '][2];
  return font;
}

// Whether any pixel of the glyph's cell part is not fully transparent.
bool HasInk(const ShippedFont& font, const std::vector<int>& glyph) {
  for (int y = glyph[1]; y < glyph[1] + glyph[3] && y < font.sheet.height; ++y)
    for (int x = glyph[0]; x < glyph[0] + glyph[2] && x < font.sheet.width; ++x)
      if (font.sheet.rgba[(static_cast<size_t>(y) * font.sheet.width + x) * 4 + 3] != 0)
        return true;
  return false;
}

int TextWidth(const ShippedFont& font, const std::string& text) {
  int width = 0;
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      width += font.spaceWidth;
      continue;
    }
    const auto glyph = font.glyphs.find(byte);
    if (glyph != font.glyphs.end()) width += glyph->second[2];
  }
  return width;
}

std::vector<std::string> ShippedFontFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kGame + "/data/fonts"))
    if (entry.path().extension() == ".ogf") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

class ShippedLocales : public ::testing::Test {
 protected:
  ShippedLocales() {
    tazzle::ResetLocalesForTesting();
    mkdir("data", 0755);
    mkdir("data/locales", 0755);
    for (const std::string& code : ShippedCodes())
      std::ofstream("data/locales/" + code + ".xml", std::ios::binary)
          << ReadFile(kGame + "/data/locales/" + code + ".xml");
  }
  ~ShippedLocales() override { tazzle::ResetLocalesForTesting(); }

  // Every text of the language as the game's lookup gives it.
  std::map<std::string, std::string> Texts(const std::string& code) {
    // The first lookup lists the languages and takes the options' language;
    // the language asked for comes after it.
    tazzle::GetLocalizedText("LOL_LOCALE");
    tazzle::SetLanguage(code);
    std::map<std::string, std::string> texts;
    for (const std::string& id : EntryIds(code)) texts[id] = tazzle::GetLocalizedText(id);
    return texts;
  }

  CGameTestEnvironment env;
};

TEST_F(ShippedLocales, EveryKeyOfEveryLanguageIsInEveryOtherOnceWithAText) {
  const std::vector<std::string> codes = ShippedCodes();
  ASSERT_GE(codes.size(), 2u);
  for (const std::string& code : codes) {
    const std::vector<std::string> ids = EntryIds(code);
    const std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size()) << code << " names a key twice";
    for (const std::string& other : codes) {
      if (other == code) continue;
      const std::vector<std::string> otherIds = EntryIds(other);
      const std::set<std::string> otherSet(otherIds.begin(), otherIds.end());
      for (const std::string& id : unique) {
        if (IsPictureEntry(id)) continue;
        EXPECT_EQ(otherSet.count(id), 1u) << id << " of " << code << ".xml is missing in " << other;
      }
    }
    for (const auto& [id, text] : Texts(code)) {
      EXPECT_FALSE(text.empty()) << code << ": " << id;
      EXPECT_NE(text, id) << code << ": " << id << " reads as its key";
    }
  }
}

TEST_F(ShippedLocales, EveryCharacterOfEveryTextHasADrawnGlyphInEveryFont) {
  std::vector<ShippedFont> fonts;
  for (const std::string& file : ShippedFontFiles()) fonts.push_back(ReadFont(file));
  ASSERT_FALSE(fonts.empty());
  CLogRecorder log;
  for (const std::string& code : ShippedCodes()) {
    const std::map<std::string, size_t> characters = FileCharacterCounts(code);
    for (const auto& [id, text] : Texts(code)) {
      // One glyph for each character of the file: an umlaut is one byte.
      ASSERT_EQ(characters.count(id), 1u) << code << ": " << id;
      EXPECT_EQ(text.size(), characters.at(id)) << code << ": " << id;
      for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        for (const ShippedFont& font : fonts) {
          const auto glyph = font.glyphs.find(byte);
          ASSERT_NE(glyph, font.glyphs.end()) << font.name << " has no glyph for byte " << int(byte)
                                              << " of " << code << ": " << id;
          EXPECT_GT(glyph->second[2], 0) << font.name << ", byte " << int(byte);
          if (byte != ' ' && byte != 0xA0) {
            EXPECT_TRUE(HasInk(font, glyph->second)) << font.name << ", byte " << int(byte);
          }
        }
      }
    }
  }
  EXPECT_TRUE(log.OfType(vemo::CLog::MESSAGE_WARNING).empty());
}

// The German file in proper spelling: umlauts and sharp s, not the
// letter pairs of a keyboard without them.
TEST_F(ShippedLocales, GermanTextsAreSpelledWithUmlautsAndSharpS) {
  const std::map<std::string, std::string> texts = Texts("de");
  const char* const transliterated[] = {"ueberall", "Aufloesung", "Schliessen",   "Loesung",
                                        "oeffnen",  "Menue",      "gueltig",      "Grossartig",
                                        "Naegel",   "beruehren",  "Ueberspringen"};
  for (const auto& [id, text] : texts)
    for (const char* word : transliterated)
      EXPECT_EQ(text.find(word), std::string::npos) << id << ": " << text;
  // In the fonts' code page: u umlaut 0xFC, o umlaut 0xF6, sharp s 0xDF.
  EXPECT_EQ(texts.at("LOL_RESOLUTION"), "Aufl\xF6sung");
  EXPECT_EQ(texts.at("LOL_CLOSE"),
            "Schlie\xDF"
            "en");
  EXPECT_EQ(texts.at("LOL_LANGUAGE_CHANGE_MESSAGE"),
            "Die neue Sprache gilt nach einem Neustart \xFC"
            "berall.");
}

// The option's tick makes a double click erase the body under the pointer.
TEST_F(ShippedLocales, TheTabletLabelSaysADoubleClickErases) {
  EXPECT_EQ(Texts("en").at("LOL_REMOVE_OBJECTS_WITH"), "Double-click an object to erase it.");
  EXPECT_EQ(Texts("de").at("LOL_REMOVE_OBJECTS_WITH"), "Ein Doppelklick l\xF6scht ein Objekt.");
}

// The sprite description's font and the width of its text rectangle.
struct LabelPlace {
  std::string font;
  int width = 0;
};

LabelPlace ReadPlace(const std::string& art) {
  const std::string text = ReadFile(kGame + "/" + art);
  LabelPlace place;
  std::smatch match;
  if (std::regex_search(text, match, std::regex("<FontFile>data/fonts/([^<]*)</FontFile>")))
    place.font = match[1];
  if (std::regex_search(text, match, std::regex("<FontRect [^>]*w=\"([0-9]+)\"")))
    place.width = std::stoi(match[1]);
  return place;
}

// Labels of one line: buttons and the options box's labels and explanations.
// A word wider than its place is not drawn at all, a sentence wider than an
// explanation's one line loses its end.
TEST_F(ShippedLocales, OneLineLabelsFitTheirPlaceInEveryLanguage) {
  struct Case {
    const char* key;
    const char* art;
  };
  const Case cases[] = {
      {"LOL_SKIP", "data/gfx/ui/register_small_button.xml"},
      {"LOL_SUBMIT", "data/gfx/ui/register_small_button.xml"},
      {"LOL_REGISTER", "data/gfx/ui/login_box_small_button.xml"},
      {"LOL_LOGIN", "data/gfx/ui/login_box_small_button.xml"},
      {"LOL_PLAY_OFFLINE", "data/gfx/ui/login_box_wide_button.xml"},
      {"LOL_PLAY_OFFLINE", "data/gfx/ui/offline_wide_button.xml"},
      {"LOL_CANCEL", "data/gfx/ui/offline_small_button.xml"},
      {"LOL_CLOSE", "data/gfx/ui/message_box_button.xml"},
      {"LOL_OK", "data/gfx/ui/new_star_close.xml"},
      {"LOL_CLOSE", "data/gfx/ui/options_close_button.xml"},
      {"LOL_CREDITS", "data/gfx/ui/options_credits_button.xml"},
      {"LOL_LOCALE", "data/gfx/ui/options_language_button.xml"},
      {"LOL_SOUND_EFFECTS", "data/gfx/ui/options_slider_text.xml"},
      {"LOL_MUSIC_VOLUME", "data/gfx/ui/options_slider_text.xml"},
      {"LOL_RESOLUTION", "data/gfx/ui/options_slider_text.xml"},
      {"LOL_LANGUAGE", "data/gfx/ui/options_slider_text.xml"},
      {"LOL_FULLSCREEN", "data/gfx/ui/options_checkme.xml"},
      {"LOL_AUTOMATIC_UPDATES", "data/gfx/ui/options_checkme.xml"},
      {"LOL_TABLETPC_CONTROLS", "data/gfx/ui/options_checkme.xml"},
      {"LOL_SWITCHES_BETWEEN_WINDOWED", "data/gfx/ui/options_small_desc.xml"},
      {"LOL_DOWNLOAD_UPDATES_AUTOMATICALLY", "data/gfx/ui/options_small_desc.xml"},
      {"LOL_REMOVE_OBJECTS_WITH", "data/gfx/ui/options_small_desc.xml"},
      {"LOL_EMAIL", "data/gfx/ui/login_box_input_desc.xml"},
      {"LOL_PASSWORD", "data/gfx/ui/login_box_input_desc.xml"},
      {"LOL_EMAIL_ADDRESS", "data/gfx/ui/register_input_desc.xml"},
      {"LOL_USER_NAME", "data/gfx/ui/register_input_desc.xml"},
      {"LOL_PASSWORD_2", "data/gfx/ui/register_input_desc.xml"},
      {"LOL_RE-TYPE_PASSWORD", "data/gfx/ui/register_input_desc.xml"},
      {"LOL_TROUBLE_SIGNING_IN?", "data/gfx/ui/login_box_trouble.xml"},
      {"LOL_YOUVE_EARNED_A", "data/gfx/ui/new_star_descrition.xml"},
      {"LOL_FOR_DOING_MULTIPLE", "data/gfx/ui/new_star_small.xml"},
  };
  std::map<std::string, ShippedFont> fonts;
  for (const std::string& code : ShippedCodes()) {
    const std::map<std::string, std::string> texts = Texts(code);
    for (const Case& c : cases) {
      SCOPED_TRACE(code + " " + c.key + " in " + c.art);
      const LabelPlace place = ReadPlace(c.art);
      ASSERT_FALSE(place.font.empty());
      ASSERT_GT(place.width, 0);
      if (fonts.count(place.font) == 0) fonts[place.font] = ReadFont(place.font);
      ASSERT_EQ(texts.count(c.key), 1u);
      EXPECT_LE(TextWidth(fonts[place.font], texts.at(c.key)), place.width) << texts.at(c.key);
    }
  }
}

// The first group of every match of `pattern` in `text`.
void AddMatches(const std::string& text, const std::regex& pattern, std::set<std::string>* found) {
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    found->insert((*it)[1]);
}

// The text keys the game's code names ("LOL_" literals in its sources) and
// the texts that its sprite descriptions hold, which text sprites look up.
std::set<std::string> UsedTextKeys() {
  std::set<std::string> keys;
  const std::regex literal("\"(LOL_[A-Z][^\"\\s]*)\"");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::string(TAZZLE_SOURCE_DIR) + "/Source/tazzle_full")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = ReadFile(entry.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
         it != std::sregex_iterator(); ++it) {
      // A literal that ends in an underscore is the start that keys are
      // made from (the level names'), not a key.
      const std::string key = (*it)[1];
      if (key.back() != '_') keys.insert(key);
    }
  }
  const std::regex spriteText("<Text>([^<]+)</Text>");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kGame + "/data")) {
    if (entry.path().extension() != ".xml") continue;
    const std::string text = ReadFile(entry.path().string());
    if (text.find("sprite_text") == std::string::npos) continue;
    AddMatches(text, spriteText, &keys);
  }
  return keys;
}

TEST_F(ShippedLocales, EveryTextKeyTheGameUsesHasAGermanText) {
  const std::set<std::string> keys = UsedTextKeys();
  // The scan finds the keys of code and of descriptions alike.
  ASSERT_EQ(keys.count("LOL_CLOSE"), 1u);
  ASSERT_EQ(keys.count("LOL_LOGIN"), 1u);
  const std::map<std::string, std::string> german = Texts("de");
  for (const std::string& key : keys) {
    ASSERT_EQ(german.count(key), 1u) << key << " has no German entry";
    EXPECT_NE(german.at(key), key) << key;
  }
}

// The names of the shipped levels: the level list's and each level file's
// own, which the map's box shows under the pointer.
std::set<std::string> ShippedLevelNames() {
  std::set<std::string> names;
  const std::string list = ReadFile(kGame + "/data/level_list.xml");
  AddMatches(list, std::regex("level_name=\"([^\"]+)\""), &names);
  const std::regex own("<LevelName>([^<]+)</LevelName>");
  for (const auto& entry : std::filesystem::directory_iterator(kGame + "/data/levels"))
    AddMatches(ReadFile(entry.path().string()), own, &names);
  return names;
}

// Every shipped level's name reads in German in the German game, in one line
// of the map's name sprite, and as itself in the English one.
TEST_F(ShippedLocales, EveryShippedLevelNameHasAGermanNameThatFitsTheMap) {
  const std::set<std::string> names = ShippedLevelNames();
  ASSERT_EQ(names.count("Draw a Box"), 1u);
  ASSERT_EQ(names.count("Pin the Plank"), 1u);
  const LabelPlace place = ReadPlace("data/gfx/ui/map_alt_text.xml");
  ASSERT_FALSE(place.font.empty());
  const ShippedFont font = ReadFont(place.font);
  Texts("de");
  for (const std::string& name : names) {
    const std::string german = tazzle::GetLocalizedLevelName(name);
    EXPECT_NE(german, name) << name << " has no German name";
    EXPECT_LE(TextWidth(font, german), place.width) << german;
  }
  Texts("en");
  for (const std::string& name : names) EXPECT_EQ(tazzle::GetLocalizedLevelName(name), name);
}

// The file names that a description names as its picture or backdrop.
std::vector<std::string> NamedFiles(const std::string& description) {
  const std::string text = ReadFile(kGame + "/" + description);
  const std::regex named("<(ImageFilename|ImageFile|BackdropFile)>([^<]+)</");
  std::vector<std::string> files;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), named);
       it != std::sregex_iterator(); ++it)
    files.push_back((*it)[2]);
  return files;
}

// Every picture with words that the data scripts draw (their list,
// tools/data/pictures_with_words.txt) reaches the German player as a German
// picture: the German locale file names a German file for the picture, or
// for each description of the installation that shows it, and that German
// description shows a German picture, which is not the English one.
TEST_F(ShippedLocales, EveryPictureWithWordsHasAGermanPicture) {
  std::vector<std::string> pictures;
  {
    std::istringstream list(
        ReadFile(std::string(TAZZLE_SOURCE_DIR) + "/tools/data/pictures_with_words.txt"));
    std::string line;
    while (std::getline(list, line))
      if (!line.empty() && line[0] != '#') pictures.push_back(line.substr(line.find('\t') + 1));
  }
  const std::vector<std::string> expected = {
      "data/gfx/ui/options_title.png", "data/gfx/credits/credits_02.png",
      "data/tutorials/text_draw_a_box.png", "data/gfx/ui/island_text_1.png"};
  for (const std::string& name : expected)
    ASSERT_NE(std::find(pictures.begin(), pictures.end(), name), pictures.end()) << name;

  std::map<std::string, std::string> german;
  {
    const std::string text = ReadFile(kGame + "/data/locales/de.xml");
    const std::regex entry("<Entry id=\"(data/[^\"]*)\">([^<]*)</Entry>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it)
      german[(*it)[1]] = (*it)[2];
  }
  // The descriptions of the installation (not a language's own) by the
  // files they name.
  std::multimap<std::string, std::string> shownBy;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kGame + "/data")) {
    const std::string path = entry.path().string();
    if (entry.path().extension() != ".xml" || path.find("/data/locales/") != std::string::npos)
      continue;
    const std::string name = path.substr(kGame.size() + 1);
    for (const std::string& file : NamedFiles(name)) shownBy.emplace(file, name);
  }
  const auto isGermanPicture = [&](const std::string& file, const std::string& english) {
    std::error_code error;
    return file != english && std::filesystem::is_regular_file(kGame + "/" + file, error) &&
           ReadFile(kGame + "/" + file) != ReadFile(kGame + "/" + english);
  };
  for (const std::string& picture : pictures) {
    SCOPED_TRACE(picture);
    ASSERT_TRUE(std::filesystem::is_regular_file(kGame + "/" + picture));
    if (german.count(picture) != 0) {
      EXPECT_TRUE(isGermanPicture(german.at(picture), picture));
    }
    const auto shown = shownBy.equal_range(picture);
    EXPECT_TRUE(german.count(picture) != 0 || shown.first != shown.second)
        << "nothing shows the picture and no German one stands for it";
    for (auto it = shown.first; it != shown.second; ++it) {
      const std::string& description = it->second;
      ASSERT_EQ(german.count(description), 1u) << description << " has no German description";
      const std::string local = german.at(description);
      ASSERT_TRUE(std::filesystem::is_regular_file(kGame + "/" + local)) << local;
      const std::vector<std::string> english = NamedFiles(description);
      const std::vector<std::string> named = NamedFiles(local);
      ASSERT_EQ(named.size(), english.size()) << local;
      for (size_t i = 0; i < english.size(); ++i)
        if (english[i] == picture) {
          EXPECT_TRUE(isGermanPicture(named[i], picture)) << local;
        }
    }
  }
}

// The game's text is one byte per character in Windows-1252; the values
// below are that code page's.
TEST(LocaleTextToGlyphBytes, TurnsUtf8IntoOneCodePageBytePerCharacter) {
  struct Case {
    const char* utf8;
    const char* bytes;
    bool faithful;
  };
  const Case cases[] = {
      {"Plain ASCII, tabs\tand\nlines", "Plain ASCII, tabs\tand\nlines", true},
      {"", "", true},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\xE4\xF6\xFC\xC4\xD6\xDC\xDF",
       true},
      {"\xC2\xA0\xC2\xA9\xC3\xBF", "\xA0\xA9\xFF", true},  // no-break space, (c), y diaeresis
      // Euro sign, low and high double quotes, en dash, ellipsis, capital Y diaeresis.
      {"\xE2\x82\xAC\xE2\x80\x9E\xE2\x80\x9C\xE2\x80\x93\xE2\x80\xA6\xC5\xB8",
       "\x80\x84\x93\x96\x85\x9F", true},
      // Characters the code page lacks: a Cyrillic letter, an emoji, a C1 control.
      {"a\xD0\x96"
       "b\xF0\x9F\x98\x80"
       "c\xC2\x85",
       "a?b?c?", false},
      // Not UTF-8: a Latin-1 byte, a cut sequence, an overlong slash, a surrogate.
      {"M\xFCller", "M\xFCller", false},
      {"x\xC3", "x\xC3", false},
      {"\xC0\xAF", "\xC0\xAF", false},
      {"\xED\xA0\x80", "\xED\xA0\x80", false},
      // The edges of the shortest forms: the last overlong and the first
      // well-formed value of two, three and four bytes (U+0080, U+0800 and
      // U+10000 are none of the code page's), the last surrogate's neighbour.
      {"\xC1\xBF", "\xC1\xBF", false},
      {"\xC2\x80", "?", false},
      {"\xE0\x80\xAF", "\xE0\x80\xAF", false},
      {"\xE0\x9F\xBF", "\xE0\x9F\xBF", false},
      {"\xE0\xA0\x80", "?", false},
      {"\xED\x9F\xBF", "?", false},
      {"\xF0\x8F\xBF\xBF", "\xF0\x8F\xBF\xBF", false},
      {"\xF0\x90\x80\x80", "?", false},
      {"\xF4\x8F\xBF\xBF", "?", false},
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    bool faithful = !c.faithful;
    EXPECT_EQ(tazzle::LocaleTextToGlyphBytes(c.utf8, &faithful), c.bytes);
    EXPECT_EQ(faithful, c.faithful);
  }
}

class LocaleFileDecoding : public ::testing::Test {
 protected:
  LocaleFileDecoding() { tazzle::ResetLocalesForTesting(); }
  ~LocaleFileDecoding() override { tazzle::ResetLocalesForTesting(); }
  CGameTestEnvironment env;
};

TEST_F(LocaleFileDecoding, AnUmlautReadsAsOneByteAndABadTextIsLoggedAndStillShown) {
  mkdir("data", 0755);
  mkdir("data/locales", 0755);
  std::ofstream("data/locales/de.xml", std::ios::binary)
      << "<LocalizationData language=\"Fran\xC3\xA7"
         "ais\">\n"
         "  <Entry id=\"LOL_CLOSE\">Schlie\xC3\x9F"
         "en</Entry>\n"
         "  <Entry id=\"LOL_OLD\">M\xFCller</Entry>\n"
         "  <Entry id=\"LOL_EMOJI\">Hi \xF0\x9F\x98\x80</Entry>\n"
         "</LocalizationData>\n";
  tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->language = "de";
  CLogRecorder log;

  EXPECT_EQ(tazzle::GetLocalizedText("LOL_CLOSE"),
            "Schlie\xDF"
            "en");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_OLD"), "M\xFCller");
  EXPECT_EQ(tazzle::GetLocalizedText("LOL_EMOJI"), "Hi ?");
  EXPECT_EQ(tazzle::GetLocales().at("de"),
            "Fran\xE7"
            "ais");
  const std::vector<std::string> warnings = log.OfType(vemo::CLog::MESSAGE_WARNING);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("data/locales/de.xml"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("LOL_OLD"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("LOL_EMOJI"), std::string::npos) << warnings[1];
}

}  // namespace
