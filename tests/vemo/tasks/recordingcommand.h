// Console commands for tests that write each call into a shared record:
// "Foo" for a call without an argument list, "Foo[1,'word']" with one
// (numbers as the console's text form, texts in single quotes), calls joined
// by blanks. Each returns a fixed result text.
#pragma once

#include <string>
#include <utility>

#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/variable.h"
#include "vemo/utils/string/textform.h"

namespace vemo::testing {

class CCallRecord {
 public:
  void Add(const std::string& call) {
    if (!m_text.empty()) m_text += ' ';
    m_text += call;
  }
  std::string Take() { return std::exchange(m_text, std::string()); }

 private:
  std::string m_text;
};

inline std::string DescribeArguments(CParameterList& list) {
  std::string text;
  for (int i = 0; i < list.GetCount(); ++i) {
    if (i > 0) text += ',';
    switch (list.GetType(i)) {
      case CVariable::kNumber:
        text += ValueToText(list.GetNumber(i));
        break;
      case CVariable::kString:
        text += "'" + list.GetString(i) + "'";
        break;
      default:
        text += "<empty>";
    }
  }
  return text;
}

class CRecordingCommand : public CConsoleCommand {
 public:
  CRecordingCommand(CCallRecord* record, std::string name, std::string result)
      : m_record(record), m_name(std::move(name)), m_result(std::move(result)) {}

  std::string Execute() override {
    m_record->Add(m_name);
    return m_result;
  }
  std::string ExecuteWithParameters(CParameterList* list) override {
    m_record->Add(m_name + "[" + DescribeArguments(*list) + "]");
    return m_result;
  }

 private:
  CCallRecord* m_record;
  std::string m_name;
  std::string m_result;
};

}  // namespace vemo::testing
