/*
 * Moves single values between level XML and variables: numbers, points, texts and colours, held in
 * attributes or child elements. The number readers all go through ParseLevelNumber and leave the
 * caller's variable untouched when a value is missing or refused, so a default is set before the
 * call. The Bind functions take their direction from the serializer, so one call serves both
 * saving and loading. CopyXmlTree and the text writers for child elements share SetRawContent,
 * which keeps content exactly as given.
 */
#include "tazzle_full/utils/levelxmlvalues.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/xml/xmlattributes.h"
#include "vemo/xml/xmlescape.h"

namespace tazzle {

namespace {

// Sets a node's content byte for byte, without the entity decoding that
// SetContent does by default.
void SetRawContent(vemo::CXmlNode* node, const std::string& content) {
  // DecodeEntities is one switch shared by all nodes, so its former value is put back, whatever it
  // was.
  const bool decode = vemo::CXmlNode::DecodeEntities;
  vemo::CXmlNode::DecodeEntities = false;
  node->SetContent(content);
  vemo::CXmlNode::DecodeEntities = decode;
}

// Folds a missing serializer, a missing current node and a missing child into one null, which is
// all the child readers have to test.
const vemo::CXmlNode* ChildOf(vemo::CXmlSerializer* serializer, const std::string& name) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return nullptr;
  if (!serializer->HasChild(name)) return nullptr;
  return serializer->GetChild(name);
}

}  // namespace

std::string ConfineLevelPicture(const std::string& name) {
  // An empty name stays empty and is not replaced by the missing-picture file.
  if (name.empty()) return name;
  return ConfineDataFileName(name, kMissingPictureFile);
}

std::string EscapeXmlText(const std::string& text) {
  return vemo::EscapeXmlText(text);
}

std::string DecodeXmlAttributeText(const std::string& text) {
  return vemo::DecodeXmlEntities(text);
}

bool ParseLevelNumber(const std::string& text, double maxMagnitude, double* value) {
  const char* start = text.c_str();
  const char* const end = start + text.size();
  while (start != end && std::isspace(static_cast<unsigned char>(*start))) ++start;
  // from_chars accepts no leading plus, so it is skipped by hand. What follows must not be a
  // minus, or "+-5" would read as -5.
  if (start != end && *start == '+' && ++start != end && *start == '-') return false;
  // Always with a decimal point, whatever numeric locale the program runs
  // under (the desktop's, once the dialog toolkit has set it): strtod would
  // read "0.3" as 0 where the decimal mark is a comma.
  double parsed = 0.0;
  const std::from_chars_result result = std::from_chars(start, end, parsed);
  // Text behind the number is allowed, so "12px" gives 12. No number at all, or one too large for
  // a double such as "1e999", is refused.
  if (result.ec != std::errc() || result.ptr == start) return false;
  // from_chars also accepts "inf" and "nan", and a nan would pass the comparison alone. The limit
  // holds for both signs: with 1000, "-1000" passes and "1000.5" does not.
  if (!std::isfinite(parsed) || std::fabs(parsed) > maxMagnitude) return false;
  *value = parsed;
  return true;
}

bool ReadNumberAttribute(const vemo::CXmlNode* node, const std::string& name, double maxMagnitude,
                         float* value) {
  if (node == nullptr || !node->HasAttribute(name)) return false;
  const vemo::CAnyContainer* stored = node->GetAttribute(name);
  double parsed = 0.0;
  if (stored == nullptr || !ParseLevelNumber(stored->ToString(), maxMagnitude, &parsed))
    return false;
  *value = static_cast<float>(parsed);
  return true;
}

bool ReadIntAttribute(const vemo::CXmlNode* node, const std::string& name, int minimum, int maximum,
                      int* value) {
  if (node == nullptr || !node->HasAttribute(name)) return false;
  const vemo::CAnyContainer* stored = node->GetAttribute(name);
  double parsed = 0.0;
  if (stored == nullptr ||
      !ParseLevelNumber(stored->ToString(), std::numeric_limits<double>::max(), &parsed))
    return false;
  // The range is tested on the double, because casting a value that does not fit an int is
  // undefined. The cast then cuts off the fraction: with a maximum of 10, "2.9" gives 2, but
  // "10.5" is refused and not cut to 10.
  if (parsed < minimum || parsed > maximum) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool ReadNumberChild(vemo::CXmlSerializer* serializer, const std::string& name, double maxMagnitude,
                     float* value) {
  const vemo::CXmlNode* child = ChildOf(serializer, name);
  double parsed = 0.0;
  if (child == nullptr || !ParseLevelNumber(child->GetContent(), maxMagnitude, &parsed))
    return false;
  *value = static_cast<float>(parsed);
  return true;
}

bool ReadIntChild(vemo::CXmlSerializer* serializer, const std::string& name, int minimum,
                  int maximum, int* value) {
  const vemo::CXmlNode* child = ChildOf(serializer, name);
  double parsed = 0.0;
  if (child == nullptr ||
      !ParseLevelNumber(child->GetContent(), std::numeric_limits<double>::max(), &parsed))
    return false;
  // As in ReadIntAttribute, the test comes before the cast, so with a minimum of 0 the text "-0.5"
  // is refused and does not become 0.
  if (parsed < minimum || parsed > maximum) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool ReadPointChild(vemo::CXmlSerializer* serializer, const std::string& name, double maxMagnitude,
                    float* x, float* y) {
  const vemo::CXmlNode* child = ChildOf(serializer, name);
  if (child == nullptr) return false;
  // Both results are ignored on purpose of the return value, which only says that the child
  // exists. A missing or refused coordinate keeps the caller's value, and the other one is still
  // read.
  ReadNumberAttribute(child, "x", maxMagnitude, x);
  ReadNumberAttribute(child, "y", maxMagnitude, y);
  return true;
}

void WritePointChild(vemo::CXmlSerializer* serializer, const std::string& name, float x, float y) {
  vemo::CXmlNode* node = serializer->currentNode->AddNewChild(name);
  node->AddAttribute("x", vemo::CAnyContainer(x));
  node->AddAttribute("y", vemo::CAnyContainer(y));
}

void WriteEscapedText(vemo::CXmlSerializer* serializer, const std::string& name,
                      const std::string& text) {
  // The escaped text has to go in raw: SetContent with decoding on would turn the entities
  // straight back into plain characters.
  SetRawContent(serializer->currentNode->AddNewChild(name), EscapeXmlText(text));
}

// Passes the content on as the node holds it; unlike ReadTextAttribute, nothing is decoded here.
bool ReadText(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text) {
  const vemo::CXmlNode* child = ChildOf(serializer, name);
  if (child == nullptr) return false;
  *text = child->GetContent();
  return true;
}

void BindEscapedText(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text) {
  if (serializer == nullptr || text == nullptr) return;
  if (serializer->IsWriting())
    WriteEscapedText(serializer, name, *text);
  else if (serializer->IsReading())
    ReadText(serializer, name, text);
}

// Differs from BindEscapedText only when writing: the text goes in unescaped, so the caller must
// supply content already fit for XML.
void BindRawText(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text) {
  if (serializer == nullptr || text == nullptr) return;
  if (serializer->IsWriting())
    SetRawContent(serializer->currentNode->AddNewChild(name), *text);
  else if (serializer->IsReading())
    ReadText(serializer, name, text);
}

// An attribute that is present without a value gives an empty text and true; only a missing one
// leaves the caller's text alone.
bool ReadTextAttribute(const vemo::CXmlNode* node, const std::string& name, std::string* text) {
  if (node == nullptr || !node->HasAttribute(name)) return false;
  const vemo::CAnyContainer* stored = node->GetAttribute(name);
  *text = stored != nullptr ? DecodeXmlAttributeText(stored->ToString()) : std::string();
  return true;
}

// Escaping here and decoding in ReadTextAttribute form a pair, so a change to one needs the other
// changed too.
void WriteTextAttribute(vemo::CXmlNode* node, const std::string& name, const std::string& text) {
  node->AddAttribute(name, vemo::CAnyContainer(vemo::EscapeXmlAttributeText(text)));
}

void BindTextAttribute(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text) {
  if (serializer == nullptr || serializer->currentNode == nullptr || text == nullptr) return;
  if (serializer->IsWriting())
    WriteTextAttribute(serializer->currentNode, name, *text);
  else if (serializer->IsReading())
    ReadTextAttribute(serializer->currentNode, name, text);
}

vemo::CXmlNode* CopyXmlTree(const vemo::CXmlNode* node, bool escapeContents) {
  if (node == nullptr) return nullptr;
  vemo::CXmlNode* copy = vemo::CXmlNode::CreateNode();
  // Iterative, like the node's own release, so a deep tree from a file cannot
  // exhaust the stack.
  std::vector<std::pair<const vemo::CXmlNode*, vemo::CXmlNode*>> pending{{node, copy}};
  while (!pending.empty()) {
    // The pair is copied out, not referenced, because pop_back destroys the element and later
    // additions may move the vector's storage.
    auto [source, target] = pending.back();
    pending.pop_back();
    target->SetName(source->GetName());
    // Set raw so that content holding an escaped entity is not decoded once more by the copying
    // itself.
    SetRawContent(target,
                  escapeContents ? EscapeXmlText(source->GetContent()) : source->GetContent());
    // Attribute values are copied as stored; escapeContents applies to contents only.
    for (int i = 0; i < source->GetAttributeCount(); ++i) {
      const vemo::CAnyContainer* value = source->GetAttributeValue(i);
      target->AddAttribute(source->GetAttributeName(i),
                           value != nullptr ? *value : vemo::CAnyContainer());
    }
    for (int i = 0; i < source->GetChildCount(); ++i) {
      vemo::CXmlNode* child = vemo::CXmlNode::CreateNode();
      // The child is attached while still empty, which keeps the source's order of children even
      // though the stack fills the last one first.
      target->AddChild(child);
      pending.emplace_back(source->GetChild(i), child);
    }
  }
  return copy;
}

void AppendColorElement(vemo::CXmlNode* parent, const std::string& name,
                        const vemo::CColor<unsigned char>& color, bool withHex) {
  vemo::CXmlNode* node = parent->AddNewChild(name);
  node->AddAttribute("r", vemo::CAnyContainer(static_cast<int>(color.r)));
  node->AddAttribute("g", vemo::CAnyContainer(static_cast<int>(color.g)));
  node->AddAttribute("b", vemo::CAnyContainer(static_cast<int>(color.b)));
  node->AddAttribute("a", vemo::CAnyContainer(static_cast<int>(color.a)));
  if (withHex) {
    // Eight hex digits and the closing zero. The order is blue, green, red, alpha, unlike the
    // attributes above: r 255, g 128, b 0, a 255 gives "0080FFFF".
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", color.b, color.g, color.r, color.a);
    node->AddAttribute("_hex", vemo::CAnyContainer(std::string(hex)));
  }
}

}  // namespace tazzle
