// A file that could not be used, named in the error. Part of the error family
// for diagnostic code; the grid itself never raises it.
#pragma once

#include "impl/except.h"

class ExceptFile : public Except {
 public:
  ExceptFile(const std::string& message, const std::string& fileName, const std::string& file,
             int line);

  int Code() const override { return 101; }
  const char* Kind() const override { return "FILE"; }
  void Print(std::FILE* stream) const override;

  const std::string& FileName() const { return fileName; }

 private:
  std::string fileName;
};
