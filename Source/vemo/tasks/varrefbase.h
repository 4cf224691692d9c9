// CVarRefBase: a named reference to one typed value that lives somewhere in the
// program, which it can write as text and set from text. Consoles keep their
// variables as such references and any-value containers carry one beside each
// value. The text forms are those of vemo/utils/string/textform.h.
//
// Deleting a reference never touches a value it points to (only
// CVarRefEmpty owns its value). A read-only reference ignores every
// SetFromString.
#pragma once

#include <string>

namespace vemo {

class CVarRefBase {
 public:
  virtual ~CVarRefBase() = default;

  virtual void SetFromString(const std::string& text) = 0;
  virtual std::string ToString() const = 0;
  virtual std::string GetName() const = 0;
  // What the platform's type information reports for the value's type.
  virtual std::string GetTypeName() const = 0;
  virtual bool IsReadOnly() const = 0;
};

}  // namespace vemo
