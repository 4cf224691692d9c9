// CFileName: a CPath that also answers its file name and extension. Both are
// cut from the whole relative text (GetRelativePath), not from its last
// component: "/file.txt" has the relative text "file.txt", so no file name,
// and "/dir.d/file" has the extension "d/file". Callers that want the plain
// last component must take it themselves.
#pragma once

#include <string>

#include "vemo/io/path.h"

namespace vemo {

class CFileName : public CPath {
 public:
  CFileName();
  CFileName(const std::string& text);  // NOLINT: made from texts implicitly
  CFileName(const char* text);         // NOLINT
  CFileName(const CPath& path);        // NOLINT
  CFileName(const CFileName& other);
  CFileName& operator=(const CFileName& other) = default;
  ~CFileName() override;

  // The text after the last "/" of the relative text, or empty without one.
  std::string GetFileName() const;
  // The text after the last "." of the relative text, or empty without one.
  std::string GetExtension() const;
};

}  // namespace vemo
