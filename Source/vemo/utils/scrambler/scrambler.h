// The program's reversible text scrambler. ScrambleText turns a text and a key
// into lower-case hexadecimal digits, different on every call (random bytes go
// in with it), and UnscrambleText with the same key gives the text back. A
// text of n bytes scrambles to 4 * (n + 2) characters.
//
// It hides short texts in the game's files; it is not encryption and gives no
// integrity check: a wrong key or a damaged text quietly yields other bytes.
// The table rule is fixed for good, since files written earlier must still
// unscramble. An empty key is taken as a single zero byte.
#pragma once

#include <string>
#include <vector>

namespace vemo {

std::string ScrambleText(const std::string& text, const std::string& key);
std::string UnscrambleText(const std::string& scrambled, const std::string& key);

// The steps of the two above.
// A permutation of the 256 byte values, made from the key.
std::vector<unsigned char> MakeScrambleTable(const std::string& key);
// `input` holds the two random lead bytes, then the text's bytes.
std::string ScrambleBytes(const std::vector<unsigned char>& input,
                          const std::vector<unsigned char>& table);
// The text without the two lead bytes.
std::string UnscrambleBytes(const std::string& scrambled, const std::vector<unsigned char>& table);
// Two lower-case digits per byte.
std::string BytesToHexText(const std::vector<unsigned char>& bytes);
// Pairs of digits from the start, either letter case; a pair that is no number
// gives 0, an odd last digit is read alone, and under 2 digits give nothing.
std::vector<unsigned char> HexTextToBytes(const std::string& text);

}  // namespace vemo
