// CLayoutExpressions: the four layout texts of a widget (x, y, w, h) while
// its last SetLayout had at least one expression; numbers among them are
// kept as texts too. Beside it the two helpers of the layout: whether a text
// is an expression, and the substitution of one variable.
#pragma once

#include <string>

namespace vemo::ui {

struct CLayoutExpressions {
  std::string x;
  std::string y;
  std::string w;
  std::string h;
};

// False for an empty text and for digits and dots with at most one leading
// sign, blanks around ignored; true for anything else.
bool IsLayoutExpression(const std::string& text);

// Every occurrence of `name` replaced by the decimal text of `value`.
std::string ReplaceVariable(const std::string& text, const std::string& name, int value);

}  // namespace vemo::ui
