// CParameterList: the ordered arguments of one console call (index 0 first),
// or the extra arguments handed to a new task. The list owns the value objects
// it holds, but discarding it frees only the array: whoever discards a list
// calls DeleteAll first (the console does, after the command has run). A
// receiver that wants to keep an argument copies its text or number. Values
// still held when the list goes are deleted with it, and a copy of a list holds
// copies of the values, so no value is freed twice or lost.
//
// Reading by an index at or past the end gives what the empty value gives
// (type 0, text "", number 0, IsType true only for 0; GetVariable null), so a
// command may test IsType(0, t) on an empty list.
#pragma once

#include <string>
#include <vector>

#include "vemo/tasks/variable.h"

namespace vemo {

class CParameterList {
 public:
  CParameterList() = default;
  CParameterList(const CParameterList& other);
  CParameterList& operator=(const CParameterList& other);
  ~CParameterList();

  void PushString(const std::string& text);
  void PushNumber(double number);
  void PushEmpty();
  // The list takes `variable` over.
  void Push(CVariable* variable);
  // Appends a new value of the same kind holding the same text or number.
  void PushCopy(CVariable& variable);
  // The same; a null pointer appends an empty value.
  void PushCopy(CVariable* variable);

  // Still owned by the list; null past the end.
  CVariable* GetVariable(int index);
  int GetType(int index);
  bool IsType(int index, int type);
  double GetNumber(int index);
  std::string GetString(int index);

  // Deletes the first value; the others move down. Nothing on an empty list.
  void PopFront();
  // Deletes every value object; the entries stay (as null) until the list goes.
  void DeleteAll();

  // The argument count.
  int GetCount() const { return static_cast<int>(m_variables.size()); }
  int Size() const { return GetCount(); }

 private:
  // Null for an index out of range or an entry DeleteAll has freed.
  CVariable* At(int index);

  std::vector<CVariable*> m_variables;
};

}  // namespace vemo
