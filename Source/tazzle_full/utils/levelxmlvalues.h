// Values of level files read and written defensively. Levels are traded
// between players, so every number the level reader takes passes through
// here: a number is accepted only when it is finite and within the bounds the
// caller gives, and anything else reads as absent (the field keeps its
// default). Free texts that the level writer stores are escaped here, since
// the engine's XML writer writes every byte as it stands.
//
// What a caller must know:
// - The engine's node decodes the five entities of element contents when
//   they are set, but never those of attribute values: WriteEscapedText and
//   ReadEscapedText pair up for contents, EscapeXmlText and
//   DecodeXmlAttributeText for attributes.
// - Numbers are written as the engine writes every value (six significant
//   digits), so a written number read back and written again gives the same
//   text.
#pragma once

#include <string>

#include "vemo/utils/color/color.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

// Largest magnitude accepted for coordinates and sizes read from a level, in
// metres (the world spans 100 m); beyond it a number reads as absent.
inline constexpr double kMaxLevelMagnitude = 100000.0;

// The picture shown in place of one whose file name a level gives but the
// confined-name check refuses.
inline constexpr const char* kMissingPictureFile = "data/gfx/missing_picture.png";

// The picture file to load for a name read from a level: the name when the
// confined-name check accepts it, the empty name for an empty one, else (with
// the check's warning line) kMissingPictureFile.
std::string ConfineLevelPicture(const std::string& name);

// The engine's escaping (vemo/xml/xmlescape.h): every ampersand becomes
// "&amp;" first, then "<", ">", "'" and '"' their entities.
std::string EscapeXmlText(const std::string& text);
// The engine's decoding: the five entities in one left-to-right pass
// ("&amp;lt;" gives "&lt;"); any other ampersand stays.
std::string DecodeXmlAttributeText(const std::string& text);

// The number in `text`: leading blanks skipped, the longest numeric prefix
// taken. False (and `value` untouched) for a text without a number, a number
// that is not finite, or one whose magnitude exceeds `maxMagnitude`.
bool ParseLevelNumber(const std::string& text, double maxMagnitude, double* value);

// The attribute `name` of `node` as a number, as ParseLevelNumber reads it.
bool ReadNumberAttribute(const vemo::CXmlNode* node, const std::string& name, double maxMagnitude,
                         float* value);
bool ReadIntAttribute(const vemo::CXmlNode* node, const std::string& name, int minimum, int maximum,
                      int* value);
// The content of the serializer's child `name` as a number; false when the
// child is missing or its number is refused.
bool ReadNumberChild(vemo::CXmlSerializer* serializer, const std::string& name, double maxMagnitude,
                     float* value);
bool ReadIntChild(vemo::CXmlSerializer* serializer, const std::string& name, int minimum,
                  int maximum, int* value);
// Appends a colour element `name` to `parent`: the attributes "r", "g", "b"
// and "a" and, with `withHex`, "_hex", the bytes as hexadecimal text in the
// order blue, green, red, alpha (the byte order of the engine's packed pixels).
void AppendColorElement(vemo::CXmlNode* parent, const std::string& name,
                        const vemo::CColor<unsigned char>& color, bool withHex);
// A child with the "x" and "y" attributes; each coordinate that is refused
// keeps its value. False when the child is missing.
bool ReadPointChild(vemo::CXmlSerializer* serializer, const std::string& name, double maxMagnitude,
                    float* x, float* y);
void WritePointChild(vemo::CXmlSerializer* serializer, const std::string& name, float x, float y);

// A child `name` whose content is `text`, escaped so that a reader gets the
// same text back.
void WriteEscapedText(vemo::CXmlSerializer* serializer, const std::string& name,
                      const std::string& text);
// The (already decoded) content of the child `name`; false when missing.
bool ReadText(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text);
// The two above as one two-way binding of a text kept as a child's content,
// for records whose trees go straight to a file.
void BindEscapedText(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text);
// A text kept as a child's content byte for byte, both ways (the engine's
// value binding decodes entities in a text it writes), for records whose
// trees are also read back in memory; such a tree goes to a file as
// CopyXmlTree(tree, true).
void BindRawText(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text);

// The attribute `name` as text, entities decoded; false when missing. The
// writer escapes a line feed too ("&#10;"): a tag is read within one line.
bool ReadTextAttribute(const vemo::CXmlNode* node, const std::string& name, std::string* text);
void WriteTextAttribute(vemo::CXmlNode* node, const std::string& name, const std::string& text);
// The two above as one two-way binding of a text kept as an attribute of the
// serializer's current node: escaped when written, decoded when read, so any
// text (a path in a home folder holding "&", "<" or '"') reads back whole.
void BindTextAttribute(vemo::CXmlSerializer* serializer, const std::string& name, std::string* text);

// A copy of a whole element with its subtree, for elements the game keeps
// without reading (owned by the caller). With `escapeContents` every content
// is stored escaped, ready for the writer, so that an element read from a
// file is written back as it was read.
vemo::CXmlNode* CopyXmlTree(const vemo::CXmlNode* node, bool escapeContents);

// Runs `bind` on a new child `name` of the serializer's current node, in a
// write context.
template <class Bind>
void WriteChild(vemo::CXmlSerializer* serializer, const std::string& name, Bind bind) {
  vemo::CXmlSerializer child(vemo::CXmlSerializer::kWrite,
                             serializer->currentNode->AddNewChild(name));
  bind(&child);
}

// Runs `bind` in a read context on the child `name`; false when there is none.
template <class Bind>
bool ReadChild(vemo::CXmlSerializer* serializer, const std::string& name, Bind bind) {
  if (!serializer->HasChild(name)) return false;
  vemo::CXmlNode* node = serializer->GetChild(name);
  if (node == nullptr) return false;
  vemo::CXmlSerializer child(vemo::CXmlSerializer::kRead, node);
  bind(&child);
  return true;
}

// Runs `bind` in a read context on every child `name`, in document order.
template <class Bind>
void ReadEachChild(vemo::CXmlSerializer* serializer, const std::string& name, Bind bind) {
  vemo::CXmlNode* node = serializer->currentNode;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (child == nullptr || child->GetName() != name) continue;
    vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, child);
    bind(&reader);
  }
}

}  // namespace tazzle
