/*
 * Translates key names to codes and back through one table, which is built on the first lookup and
 * does not change afterwards. Irregular names come from the array, regular ones from loops in the
 * constructor. A name is looked up in the table first and only then among the aliases.
 */
#include "vemo/input/keynames.h"

#include <array>
#include <unordered_map>

namespace vemo {

namespace {

struct SKeyName {
  const char* name;
  int code;
};

// Ranges of regularly named keys ("world_0".."world_95", "f1".."f15", the
// digits, the letters and the keypad digits) are filled in by KeyTable below.
const SKeyName kNamedKeys[] = {
    {"backspace", 8},
    {"tab", 9},
    {"clear", 12},
    {"return", 13},
    {"pause", 19},
    {"escape", 27},
    {"space", 32},
    {"!", 33},
    {"\"", 34},
    {"#", 35},
    {"$", 36},
    {"&", 38},
    {"'", 39},
    {"(", 40},
    {")", 41},
    {"*", 42},
    {"+", 43},
    {",", 44},
    {"-", 45},
    {".", 46},
    {"/", 47},
    {":", 58},
    {";", 59},
    {"<", 60},
    {"=", 61},
    {">", 62},
    {"?", 63},
    {"@", 64},
    {"[", 91},
    {"\\", 92},
    {"]", 93},
    {"^", 94},
    {"_", 95},
    {"backquote", 96},
    {"delete", 127},
    {"[.]", 266},
    {"[/]", 267},
    {"[*]", 268},
    {"[-]", 269},
    {"[+]", 270},
    {"enter", 271},
    {"equals", 272},
    {"up", 273},
    {"down", 274},
    {"right", 275},
    {"left", 276},
    {"insert", 277},
    {"home", 278},
    {"end", 279},
    {"page_up", 280},
    {"page_down", 281},
    {"numlock", 300},
    {"caps_lock", 301},
    {"scroll_lock", 302},
    {"right_shift", 303},
    {"left_shift", 304},
    {"right_ctrl", 305},
    {"left_ctrl", 306},
    {"right_alt", 307},
    {"left_alt", 308},
    {"right_meta", 309},
    {"left_meta", 310},
    {"left_super", 311},
    {"right_super", 312},
    {"alt_gr", 313},
    {"compose", 314},
    {"help", 315},
    {"print_screen", 316},
    {"sys_req", 317},
    {"break", 318},
    {"menu", 319},
    {"power", 320},
    {"euro", 321},
    {"undo", 322},
};

// Both directions of the one table, built on first use.
class CKeyTable {
 public:
  // The generated ranges fit between the listed codes: digits 48 to 57, letters 97 to 122, world
  // keys 160 to 255, keypad digits 256 to 265, function keys 282 to 296. A new entry has to stay
  // clear of them, or one name replaces the other.
  CKeyTable() {
    for (const SKeyName& key : kNamedKeys) Add(key.name, key.code);
    for (int digit = 0; digit <= 9; ++digit) {
      Add(std::to_string(digit), 48 + digit);
      Add("[" + std::to_string(digit) + "]", 256 + digit);
    }
    for (char letter = 'a'; letter <= 'z'; ++letter)
      Add(std::string(1, letter), 97 + (letter - 'a'));
    for (int world = 0; world <= 95; ++world) Add("world_" + std::to_string(world), 160 + world);
    // Counting starts at 1, so "f1" is 282, right behind "page_down".
    for (int function = 1; function <= 15; ++function)
      Add("f" + std::to_string(function), 281 + function);
  }

  int Code(const std::string& name) const {
    auto found = m_codes.find(name);
    return found != m_codes.end() ? found->second : kNoKeyCode;
  }

  const std::string* Name(int code) const {
    // The range test has to come before the indexing. An empty slot is a code without a name, such
    // as 0 or 37.
    if (code < 0 || code >= kKeyCodeCount || m_names[code].empty()) return nullptr;
    return &m_names[code];
  }

 private:
  // The code must lie within 0 to 322, as it indexes the array unchecked. A repeated name keeps
  // its first code, while a repeated code takes the last name.
  void Add(const std::string& name, int code) {
    m_codes.emplace(name, code);
    m_names[code] = name;
  }

  std::unordered_map<std::string, int> m_codes;
  std::array<std::string, kKeyCodeCount> m_names;
};

const CKeyTable& KeyTable() {
  static const CKeyTable table;
  return table;
}

}  // namespace

int KeyNameToCode(const std::string& name) {
  const int code = KeyTable().Code(name);
  // No table entry has code 0, so 0 here can only mean that the name was not found.
  if (code != kNoKeyCode) return code;
  // Aliases for the characters themselves; they have no way back.
  if (name == "\t") return 9;
  if (name == " ") return 32;
  // The way back differs: "`" gives 96, but 96 gives "backquote".
  if (name == "`") return 96;
  return kNoKeyCode;
}

std::string KeyCodeToName(int code) {
  const std::string* name = KeyTable().Name(code);
  return name != nullptr ? *name : "unknown key";
}

}  // namespace vemo
