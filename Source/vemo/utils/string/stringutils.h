// Free functions over byte strings: the quote-aware search and split that the
// console's line language and the XML parser cut their input with, trimming,
// quote removal, case folding, replacing, prefix tests, byte-buffer searches,
// character filters and a packing of integers into printable text.
//
// Characters are bytes; nothing here knows encodings or keeps state. Quoted
// parts are pairs of double quotes only, with no escapes; an unclosed quote
// hides everything after it. "Not found" is std::string::npos, except for the
// byte-buffer search, which gives -1. Callers never pass an empty separator or
// search text; the functions then just return without looping forever.
#pragma once

#include <string>
#include <vector>

namespace vemo {

// Position of the first `needle` at or after `start` that lies outside quotes.
// Linear in the distance from `start` to the match.
std::string::size_type FindOutsideQuotes(const std::string& needle, const std::string& text,
                                         std::string::size_type start);

// Position of the first character of `characters` at or after `start` outside
// quotes.
std::string::size_type FindFirstOfOutsideQuotes(const std::string& characters,
                                                const std::string& text,
                                                std::string::size_type start);

// Replaces `what` by `with` left to right, at most `count` times (-1: all; 0 or
// below -1: none). The inserted text is searched again.
std::string StringReplace(std::string what, std::string with, std::string text, int count);

// Strips leading spaces and tabs and trailing spaces, tabs and carriage returns
// from `text` itself; returns the result.
std::string TrimWhiteSpace(std::string& text);

// Drops one leading and one trailing quote (double or single, need not match)
// from `text` itself; returns the result.
std::string RemoveQuotes(std::string& text);

std::string StringToUpper(std::string text);
std::string StringToLower(std::string text);

// The empty needle is contained in every text.
bool ContainsString(std::string needle, std::string text);

// Whether the needle's bytes occur in the first `length` bytes of `buffer`; an
// empty needle is found only in a buffer of length 0.
bool ContainsBytes(std::string needle, const char* buffer, int length);
bool ContainsBytes(std::string needle, const unsigned char* buffer, int length);

// Index where the needle's bytes first start in `buffer`, or -1 (also for an
// empty needle).
int FindBytes(std::string needle, const char* buffer, int length);
int FindBytes(std::string needle, const unsigned char* buffer, int length);

// Non-empty and made only of "0123456789.+-", in any order: a cheap test, not a
// parse ("++" passes, "1e3" does not).
bool IsNumber(std::string text);

bool StartsWith(std::string prefix, std::string text);

// Drops as many leading characters as `prefix` has, without comparing them;
// test StartsWith first.
std::string RemovePrefix(std::string prefix, std::string text);

// Only the bytes 0-9, A-Z, a-z, in order.
std::string KeepAlphanumerics(std::string text);

// Same length; every byte outside 0-9, A-Z, a-z mapped to one of them from its
// value (space gives 'W', '_' gives 'Y').
std::string MakeAlphanumeric(std::string text);

// The text with every control byte (below the space, and DEL) written out:
// "\r", "\n" and "\t" by name, others as "\x" and two hex digits ("\x00").
// Text from outside goes through this before it reaches the log, so that one
// log call stays one log line.
std::string EscapeControlCharacters(const std::string& text);

// One '~' per full 94, then the character 32 + remainder. `n` is 0 or more.
std::string PackInteger(int n);
std::string PackIntegers(const std::vector<int>& numbers);

// The integers packed in `text`, followed by one extra 0 that no character
// filled: k packed integers give k + 1 values, the empty text gives {0}. A
// value beyond the range of int (a very long run of '~') is held at its end.
std::vector<int> UnpackIntegers(const std::string& text);

// The parts between separators, empty parts dropped.
std::vector<std::string> Split(const std::string& separator, const std::string& text);

// As Split, but after `limit` - 1 separators (empty parts counted) the rest of
// the text, separators included, is the last part. A limit below 2 gives the
// whole text.
std::vector<std::string> SplitLimited(const std::string& separator, const std::string& text,
                                      int limit);

// As Split and SplitLimited, with separators inside quotes not splitting.
// Every split is linear in the length of the text.
std::vector<std::string> SplitOutsideQuotes(const std::string& separator, const std::string& text);
std::vector<std::string> SplitOutsideQuotesLimited(const std::string& separator,
                                                   const std::string& text, int limit);

}  // namespace vemo
