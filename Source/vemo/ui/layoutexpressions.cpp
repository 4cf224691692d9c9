/*
 * Tells numbers from expressions by their characters alone and fills in variables by text
 * replacement.
 */
#include "vemo/ui/layoutexpressions.h"

#include "vemo/utils/string/stringutils.h"

namespace vemo::ui {

bool IsLayoutExpression(const std::string& text) {
  std::string copy = text;
  std::string trimmed = TrimWhiteSpace(copy);
  if (trimmed.empty()) return false;
  // "-20" loses its sign and is a number; a lone "-" keeps it and is an expression.
  if ((trimmed[0] == '-' || trimmed[0] == '+') && trimmed.size() > 1) trimmed.erase(0, 1);
  return trimmed.find_first_not_of("1234567890.") != std::string::npos;
}

std::string ReplaceVariable(const std::string& text, const std::string& name, int value) {
  return StringReplace(name, std::to_string(value), text, -1);
}

}  // namespace vemo::ui
