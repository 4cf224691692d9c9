// Typed values read from text that came from outside: the XML value bindings
// and the attribute forms of vectors and rectangles (ints and floats), the
// values of a parameter list, and console variables bound to program data
// and set from text. Any text reads without a sanitizer report, and what is
// written back out reads again to the same value.
//
// Input: the text, cut at its NULs into up to four field texts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../fuzzsupport.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/varref.h"
#include "vemo/utils/string/textform.h"
#include "vemo/xml/xmlfile.h"

using fuzzsupport::Check;

namespace {

// Writing a value and reading the text back gives the value again (ints and
// flags exactly; floats as their six-digit text does).
template <class T>
void CheckRoundTrip(const T& value) {
  const std::string text = vemo::ValueToText(value);
  T again{};
  vemo::ReadValueFromText(text, again);
  Check(vemo::ValueToText(again) == text, "a written value reads back to its text");
}

template <class T>
void ReadAsValue(const std::string& text) {
  vemo::CXmlNode* node = vemo::CXmlNode::CreateNode();
  node->SetName("V");
  node->SetContent(text);
  T value{};
  vemo::XmlNodeToValue(node, &value);
  vemo::CXmlNode::DeleteNode(node);
  CheckRoundTrip(value);
}

template <class T>
void ReadAsAttributes(vemo::CXmlNode* tree) {
  vemo::CRect<T> rect{};
  vemo::XmlRead(tree, &rect);
  vemo::CVector2<T> vector{};
  vemo::XmlRead(tree, &vector);
  CheckRoundTrip(rect.x);
  CheckRoundTrip(rect.h);
  // Written out and read again, the rectangle is the same.
  vemo::CXmlNode* written = vemo::XmlWriteNode(&rect, "R");
  vemo::CRect<T> again{};
  vemo::XmlRead(written, &again);
  vemo::CXmlNode::DeleteNode(written);
  Check(vemo::ValueToText(again.w) == vemo::ValueToText(rect.w), "a rectangle round-trips");
}

std::string XmlAttributeText(const std::string& text) {
  std::string quoted;
  for (char c : text) {
    if (c == '"')
      quoted += "&quot;";
    else if (c == '&')
      quoted += "&amp;";
    else if (c == '<')
      quoted += "&lt;";
    else
      quoted.push_back(c);
  }
  return quoted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;
  fuzzsupport::Home();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  while (fields.size() < 4) {
    const std::string::size_type cut = input.find('\0', start);
    fields.push_back(input.substr(start, cut == std::string::npos ? cut : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  while (fields.size() < 4) fields.push_back(fields.back());

  for (const std::string& text : fields) {
    ReadAsValue<int>(text);
    ReadAsValue<unsigned>(text);
    ReadAsValue<float>(text);
    ReadAsValue<double>(text);
    ReadAsValue<bool>(text);
    ReadAsValue<std::string>(text);
  }

  const std::string xml = "<R x=\"" + XmlAttributeText(fields[0]) + "\" y=\"" +
                          XmlAttributeText(fields[1]) + "\" w=\"" + XmlAttributeText(fields[2]) +
                          "\" h=\"" + XmlAttributeText(fields[3]) + "\" ></R>";
  vemo::CXmlNode* tree = vemo::XmlParseStringToTree(xml);
  if (tree != nullptr) {
    ReadAsAttributes<int>(tree);
    ReadAsAttributes<float>(tree);
    vemo::CXmlNode::DeleteNode(tree);
  }
  // The raw input as a document too: whatever it holds, the bindings read it.
  if (vemo::CXmlNode* raw = vemo::XmlParseStringToTree(input)) {
    ReadAsAttributes<int>(raw);
    ReadAsAttributes<float>(raw);
    vemo::CXmlNode::DeleteNode(raw);
  }

  vemo::CParameterList parameters;
  for (const std::string& text : fields) {
    parameters.PushString(text);
    parameters.PushNumber(std::strtod(text.c_str(), nullptr));
  }
  parameters.PushEmpty();
  for (int i = -1; i <= parameters.GetCount(); ++i) {
    parameters.GetNumber(i);
    parameters.GetString(i);
    parameters.GetType(i);
  }
  vemo::CParameterList copy(parameters);
  Check(copy.GetCount() == parameters.GetCount(), "a copied list has every value");
  copy.DeleteAll();
  parameters.DeleteAll();

  int number = 0;
  float real = 0.0f;
  bool flag = false;
  double wide = 0.0;
  vemo::CConsole console;
  console.AddVariable("n", new vemo::CVarRef<int>(&number, "n"));
  console.AddVariable("r", new vemo::CVarRef<float>(&real, "r"));
  console.AddVariable("f", new vemo::CVarRef<bool>(&flag, "f"));
  console.AddVariable("w", new vemo::CVarRef<double>(&wide, "w"));
  const char* names[] = {"n", "r", "f", "w"};
  for (int i = 0; i < 4; ++i) {
    console.SetVariable(names[i], fields[i]);
    console.SetVariable("t", fields[i]);
    Check(console.GetVariableText("t") == fields[i], "a text variable keeps its text");
  }
  CheckRoundTrip(number);
  CheckRoundTrip(real);
  CheckRoundTrip(flag);
  CheckRoundTrip(wide);
  return 0;
}
