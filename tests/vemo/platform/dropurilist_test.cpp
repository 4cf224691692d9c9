// What a drop hands on: the first usable file path of a URI list.
#include "vemo/platform/dropurilist.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

TEST(DropUriList, FirstFileEntryIsTrimmedAndDecoded) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case kCases[] = {
      {"file:///home/player/a%20b.png\r\n", "/home/player/a b.png"},
      {"file:///tmp/a%20b.png", "/tmp/a b.png"},
      {"https://example.org/level.xml\r\n", ""},
      {"short\r\n", ""},  // 7 characters
      {"file:///one.xml\r\nfile:///two.xml\r\n", "/one.xml"},
      {"# comment\r\nhttp://x/\r\nfile:///late.xml\r\n", "/late.xml"},
      {"file:///\r\nfile:///real.xml", "/real.xml"},  // a bare "/" is no file
      {"file:///evil%00.xml\r\n", ""},                // no NUL inside a path
      {"file:///100%\r\n", "/100%"},                  // "%" without digits stays
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CDropUriList::FirstFilePath(c.text), c.expected);
  }
}

TEST(DropUriList, PercentDecodingTakesTwoHexDigitsOnly) {
  EXPECT_EQ(CDropUriList::PercentDecode("%41%2f%zz%4"), "A/%zz%4");
}

}  // namespace
}  // namespace vemo
