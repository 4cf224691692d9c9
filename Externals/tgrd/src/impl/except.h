// Base of the triangulator's error classes. The grid raises them as heap
// objects thrown by pointer (`throw new ExceptInter(...)`); whoever catches one
// owns it and must delete it. The generation run catches them all itself, so
// they never leave the library.
#pragma once

#include <cstdio>
#include <string>

// The source path every raise site reports, whichever file it sits in.
extern const char* const kTGrdSourceFile;

class Except {
 public:
  Except(const std::string& message, const std::string& file, int line);
  virtual ~Except();

  virtual int Code() const = 0;
  virtual const char* Kind() const = 0;
  // Two lines: where it was raised, then the kind and the message.
  virtual void Print(std::FILE* stream) const;

  const std::string& File() const { return file; }
  int Line() const { return line; }
  const std::string& Message() const { return message; }

 protected:
  void PrintWhere(std::FILE* stream) const;

  std::string file;
  int line;
  std::string message;
};
