// Version texts of data files ("1.3.1") compared as version numbers: part by
// part between the dots, each part by the number its leading digits give (no
// digits read as 0, huge numbers are capped), missing parts counting as 0. So
// "1.10.0" is above "1.9.0", and "" and "abc" equal "0". Every version the
// game has written compares the same as it would as a plain text.
#pragma once

#include <string>

namespace tazzle {

// Below 0 when `a` is the older version, 0 when they are equal, above 0 else.
int CompareVersionTexts(const std::string& a, const std::string& b);

}  // namespace tazzle
