/*
 * Builds file names on top of CPath, which holds the text; the two getters cut a fresh copy from
 * its relative text at each call.
 */
#include "vemo/io/filename.h"

namespace vemo {

namespace {

// A mark at the very end also gives the empty text, so "a." and "a" have the same extension.
std::string TextAfterLast(const std::string& text, char mark) {
  const std::string::size_type at = text.rfind(mark);
  return at == std::string::npos ? std::string() : text.substr(at + 1);
}

}  // namespace

CFileName::CFileName() = default;
CFileName::CFileName(const std::string& text) : CPath(text) {}
CFileName::CFileName(const char* text) : CPath(text) {}
CFileName::CFileName(const CPath& path) : CPath(path) {}
CFileName::CFileName(const CFileName& other) : CPath(other) {}
CFileName::~CFileName() = default;

std::string CFileName::GetFileName() const {
  return TextAfterLast(GetRelativePath(), '/');
}

std::string CFileName::GetExtension() const {
  return TextAfterLast(GetRelativePath(), '.');
}

}  // namespace vemo
