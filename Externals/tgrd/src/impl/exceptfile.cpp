/*
 * Prints the base class's place line, then its kind and message with the file's name added in
 * quotes.
 */
#include "impl/exceptfile.h"

ExceptFile::ExceptFile(const std::string& message, const std::string& fileName,
                       const std::string& file, int line)
    : Except(message, file, line), fileName(fileName) {}

void ExceptFile::Print(std::FILE* stream) const {
  PrintWhere(stream);
  std::fprintf(stream, "    %s: %s '%s'\n", Kind(), message.c_str(), fileName.c_str());
}
