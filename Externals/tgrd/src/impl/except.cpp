/*
 * Keeps what a raise site reports and prints it in two lines, the second named by the derived
 * class through the virtual Kind().
 */
#include "impl/except.h"

const char* const kTGrdSourceFile = "Externals/tgrd/src/impl/tgrid";

Except::Except(const std::string& message, const std::string& file, int line)
    : file(file), line(line), message(message) {}

Except::~Except() = default;

void Except::PrintWhere(std::FILE* stream) const {
  std::fprintf(stream, "FILE:%s - LINE:%d;\n", file.c_str(), line);
}

void Except::Print(std::FILE* stream) const {
  PrintWhere(stream);
  std::fprintf(stream, "    %s: %s\n", Kind(), message.c_str());
}
