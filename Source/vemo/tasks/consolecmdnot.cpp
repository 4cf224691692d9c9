/*
 * Negates its first argument according to its type and ignores further ones.
 */
#include "vemo/tasks/consolecmdnot.h"

#include "vemo/tasks/parameterlist.h"

namespace vemo {

std::string CConsoleCmdNot::Execute() {
  return "Error: Not( value ) requires at least one parameter.";
}

std::string CConsoleCmdNot::ExecuteWithParameters(CParameterList* parameters) {
  if (parameters->GetCount() == 0) return Execute();
  switch (parameters->GetType(0)) {
    case CVariable::kNumber:
      // Only zero counts as false: 0 gives "1", while 0.5 and -2 both give "0".
      return parameters->GetNumber(0) != 0.0 ? "0" : "1";
    case CVariable::kString: {
      // Exact texts only: "True" is another text.
      const std::string text = parameters->GetString(0);
      if (text == "true") return "0";
      if (text == "false") return "1";
      return "Error - Couldn't figure out the whole thing";
    }
    // A value that is neither number nor text counts as false.
    default:
      return "1";
  }
}

}  // namespace vemo
