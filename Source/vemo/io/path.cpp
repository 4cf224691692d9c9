/*
 * Turns path texts into absolute, normalised ones by text work alone. The constructors and += go
 * through MakeAbsolutePath, which puts the working directory before a relative text and hands the
 * result to NormalizePath; the relative getters strip the leading components two absolute forms
 * share. The working directory is one static string without a lock, so it must not be set while
 * another thread makes paths.
 */
#include "vemo/io/path.h"

#include <vector>

#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

const char kSeparator[] = "/";
const char kCurrentFolder[] = ".";
const char kParentFolder[] = "..";

// Built on first use, so a path made during static initialisation finds it ready.
std::string& WorkingDirectory() {
  static std::string directory = kSeparator;
  return directory;
}

std::string ConvertBackslashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Looks at the first two characters only, so "C:" and "C:x" both count.
bool IsDrive(const std::string& component) {
  return component.size() >= 2 && IsLetter(component[0]) && component[1] == ':';
}

std::string NormalizePath(const std::string& text) {
  // Entries popped by ".." are not cleared: the drive test below looks at the
  // first entry whatever the depth.
  std::vector<std::string> stack(10);
  std::size_t depth = 0;
  // Unlike depth, this goes below zero. "/../.." ends with depth 0 and balance -2 and gives
  // "/../..", while "/../a" leaves a component and gives "/a".
  int balance = 0;
  for (std::string part : Split(kSeparator, text)) {
    TrimWhiteSpace(part);
    if (part.empty() || part == kCurrentFolder) continue;
    if (part == kParentFolder) {
      if (depth > 0) --depth;
      --balance;
      continue;
    }
    if (depth == stack.size()) stack.resize(depth + 10);
    stack[depth] = part;
    ++depth;
    ++balance;
  }

  const bool hasDrive = IsDrive(stack[0]);
  std::string joined;
  for (std::size_t i = 0; i < depth; ++i) {
    // A leading drive gets no separator before it: "C:/a", but "/a/b".
    if (i > 0 || !hasDrive) joined += kSeparator;
    joined += stack[i];
  }
  if (!joined.empty()) return joined;
  if (balance < 0) {
    std::string climbed;
    for (int i = balance; i < 0; ++i) climbed += std::string(kSeparator) + kParentFolder;
    return climbed;
  }
  return kSeparator;
}

std::string MakeAbsolutePath(const std::string& text) {
  const std::string converted = ConvertBackslashes(text);
  std::string trimmed = converted;
  TrimWhiteSpace(trimmed);
  // Tested on the trimmed copy, so blanks before the first "/" or drive do not make a path
  // relative.
  const bool isAbsolute =
      !trimmed.empty() &&
      (trimmed[0] == '/' || (trimmed.size() >= 2 && IsLetter(trimmed[0]) && trimmed[1] == ':'));
  if (isAbsolute) return NormalizePath(converted);
  // With "/game" as working directory, "data/a" becomes "/game/data/a". With "/" the doubled
  // separators yield empty parts, which NormalizePath drops.
  return NormalizePath(WorkingDirectory() + kSeparator + converted);
}

// For "/a/b" this is the empty text before the first "/", so two rooted paths match on it first.
std::string FirstComponent(const std::string& text) {
  return text.substr(0, text.find('/'));
}

void DropFirstComponent(std::string& text) {
  const std::string::size_type slash = text.find('/');
  text = slash == std::string::npos ? std::string() : text.substr(slash + 1);
}

// Works on its own copies and eats them from the front. "/a/b" against "/a/c" leaves "b" and "c"
// and gives "../b"; equal paths leave nothing and give ".".
std::string MakeRelativePath(std::string path, std::string base) {
  while (!base.empty() && !path.empty() && FirstComponent(base) == FirstComponent(path)) {
    DropFirstComponent(base);
    DropFirstComponent(path);
  }
  if (!base.empty()) {
    // One climb for the first component left and one for each later "/": "c/d" needs two. Starting
    // at index 1 leaves a leading "/" uncounted.
    std::size_t climbs = 1;
    for (std::size_t i = 1; i < base.size(); ++i)
      if (base[i] == '/') ++climbs;
    std::string prefix;
    for (std::size_t i = 0; i < climbs; ++i) prefix += "../";
    path = prefix + path;
  }
  return path.empty() ? std::string(kCurrentFolder) : path;
}

}  // namespace

CPath::CPath() : m_workingDirectory(WorkingDirectory()), m_absolute(MakeAbsolutePath("")) {}

CPath::CPath(const std::string& text)
    : m_text(text), m_workingDirectory(WorkingDirectory()), m_absolute(MakeAbsolutePath(text)) {}

// Null is taken as the empty text, which stands for the working directory.
CPath::CPath(const char* text) : CPath(std::string(text != nullptr ? text : "")) {}

CPath::CPath(const CPath& other)
    : m_text(other.m_text),
      m_workingDirectory(other.m_workingDirectory),
      m_absolute(other.GetAbsolutePath()) {}

CPath& CPath::operator=(const CPath& other) {
  m_text = other.m_text;
  m_workingDirectory = other.m_workingDirectory;
  m_absolute = other.m_absolute;
  return *this;
}

CPath::~CPath() = default;

CPath& CPath::operator+=(const CPath& other) {
  // The other text is appended even when it starts with "/": "/a" plus "/b" is "/a/b". A ".." in
  // it climbs: "/a/b" plus "../c" is "/a/c".
  m_absolute = MakeAbsolutePath(m_absolute + kSeparator + other.m_text);
  return *this;
}

CPath CPath::operator+(const CPath& other) const {
  CPath sum(*this);
  sum += other;
  return sum;
}

bool CPath::operator==(const CPath& other) const {
  return GetAbsolutePath() == other.GetAbsolutePath();
}

bool CPath::operator!=(const CPath& other) const {
  return !(*this == other);
}

std::string CPath::GetRelativePath() const {
  // Uses the working directory copied at construction, so a later SetWorkingDirectory does not
  // change the result.
  return MakeRelativePath(m_absolute, m_workingDirectory);
}

std::string CPath::GetAbsolutePath() const {
  return m_absolute;
}

std::string CPath::GetRelativePathTo(const CPath& other) const {
  return MakeRelativePath(m_absolute, other.GetAbsolutePath());
}

void CPath::SetWorkingDirectory(const std::string& directory) {
  WorkingDirectory() = ConvertBackslashes(directory);
}

CPath operator+(const std::string& text, const CPath& path) {
  return CPath(text) + path;
}

CPath operator+(const char* text, const CPath& path) {
  return CPath(text) + path;
}

bool operator==(const std::string& text, const CPath& path) {
  // The text is resolved against the current working directory, so the answer for a relative text
  // can change with it.
  return CPath(text) == path;
}

bool operator!=(const std::string& text, const CPath& path) {
  return CPath(text) != path;
}

}  // namespace vemo
