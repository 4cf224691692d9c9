// vemo::stl::stringstream: the input string stream through which every text of
// the engine becomes a value (console variables, XML attributes, any-value
// containers). It keeps a copy of the whole text it was made over, so reading
// a std::string from it yields that whole text, blanks included, and not one
// word. Every other type is read by the standard extraction. The stream always
// reads in the classic "C" locale: no setting of the program changes how
// numbers are read.
#pragma once

#include <ios>
#include <locale>
#include <sstream>
#include <string>

namespace vemo {
namespace stl {

class stringstream : public std::basic_istringstream<char> {
 public:
  // Input mode is added to whatever `mode` says.
  explicit stringstream(const std::string& text, std::ios_base::openmode mode = std::ios_base::in)
      : std::basic_istringstream<char>(text, mode | std::ios_base::in), m_text(text) {
    imbue(std::locale::classic());
  }

  // The whole text the stream was made over.
  const std::string& GetText() const { return m_text; }

 private:
  std::string m_text;
};

// A text takes the whole kept text; the stream is then at its end.
inline stringstream& operator>>(stringstream& stream, std::string& text) {
  text = stream.GetText();
  stream.seekg(0, std::ios_base::end);
  stream.setstate(std::ios_base::eofbit);
  return stream;
}

}  // namespace stl
}  // namespace vemo
