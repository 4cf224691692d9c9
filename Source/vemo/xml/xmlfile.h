// The families that run records' two-way bindings and move whole trees to and
// from files and texts:
// - XmlSerializeObject<T>(serializer, object): object->Serialize(serializer)
//   unless the serializer is null.
// - XmlRead<T>(node, object): reads the object from the element (a null
//   element does nothing); XmlWriteNode<T>(object, name): a new element that
//   holds the object, owned by the caller (the root of a tree of
//   CXmlNode::CreateTree). For CVector2 and CRect the binding is their
//   attribute binding (xmlattributes.h), for everything else the object's
//   Serialize.
// - XmlSaveToFile<T>(object, file, root name): builds the whole tree, then
//   replaces the file safely: the text goes to a temporary file beside it,
//   the write is checked, and the temporary file is renamed over the target.
//   A failure leaves the earlier file as it was and logs an error line naming
//   the file. The save follows SaveFileSafely's rules (vemo/io/safesave.h): a
//   symbolic link is saved through (its target is replaced, the link stays)
//   only when it leads to a regular file or a new name inside the game's
//   folders, a FIFO or a device is never replaced, and the new file gets the
//   usual mode (0666 less the umask), narrowed as the old one was when its
//   owner could read and write it (a 0600 file stays 0600, a 000 one does
//   not).
// - XmlLoadFromFile<T>(object, file): parses the file and reads the object
//   from its root, whatever the root's name. A file that cannot be opened logs
//   "Unable to open xml-file: " and leaves the object as it was.
// - XmlBindValue / XmlBindObject / XmlBindAttribute: the usual binding steps
//   (a value as a child's content, a nested record as a child, a value as an
//   attribute), each following the serializer's mode.
// Paths are used as given: callers pass GetReadPath/GetWritePath results.
#pragma once

#include <string>

#include "vemo/xml/xmlattributes.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

// How a file read for its tree went.
enum class XmlFileState {
  kWhole,      // read, a root and every element closed
  kMissing,    // no such file (or an empty name)
  kRefused,    // not a regular file, too large, or not readable
  kMalformed,  // read, but no root or elements left open (garbage, cut short)
};

// The root of the tree parsed from a file or a text (trimming on), owned by
// the caller; null when the input holds no element. Files are read through
// ReadXmlFile (xmlparser.h): only regular files of at most kMaxXmlFileBytes.
// `state`, when given, receives how the file's reading went.
CXmlNode* XmlParseFileToTree(const std::string& fileName, XmlFileState* state = nullptr);
CXmlNode* XmlParseStringToTree(const std::string& text);

// The tree of a file the program keeps for the player (options, progress,
// solutions), as XmlParseFileToTree gives it (a partial tree included). When
// the file is there but gave no whole tree (garbage, cut short, not a regular
// file, too large) and lies in the per-user folders, it is renamed to
// "<name>.broken" (replacing an older one) with a warning line, so the next
// save writes a new file and the player can still recover the old one. An
// installed file is never moved.
CXmlNode* XmlParseKeptFileToTree(const std::string& fileName);

// The tree as XML text: indented, or compact as one line.
std::string XmlTreeToString(const CXmlNode* root, bool compact);

// Replaces `fileName` with the tree's indented text through a temporary file
// and a rename; false (with an error line in the log) when that failed, in
// which case any earlier file is unchanged.
bool XmlWriteTreeToFile(const CXmlNode* root, const std::string& fileName);

template <class T>
void XmlSerializeObject(CXmlSerializer* serializer, T* object) {
  if (serializer != nullptr) object->Serialize(serializer);
}

namespace xml_detail {

// The binding used for each kind of object: a record's own Serialize, the
// attribute binding for the value types.
template <class T>
void RunBinding(CXmlSerializer* serializer, T* object) {
  XmlSerializeObject(serializer, object);
}
template <class T>
void RunBinding(CXmlSerializer* serializer, CVector2<T>* value) {
  XmlSerialize(serializer, value);
}
template <class T>
void RunBinding(CXmlSerializer* serializer, CRect<T>* value) {
  XmlSerialize(serializer, value);
}

}  // namespace xml_detail

template <class T>
void XmlRead(CXmlNode* node, T* object) {
  if (node == nullptr || object == nullptr) return;
  CXmlSerializer serializer(CXmlSerializer::kRead, node);
  xml_detail::RunBinding(&serializer, object);
}

namespace xml_detail {

// Fills `node` with the object through a write-mode serializer.
template <class T>
CXmlNode* WriteObjectTo(CXmlNode* node, T* object) {
  if (object != nullptr) {
    CXmlSerializer serializer(CXmlSerializer::kWrite, node);
    RunBinding(&serializer, object);
  }
  return node;
}

}  // namespace xml_detail

template <class T>
CXmlNode* XmlWriteNode(T* object, const std::string& name) {
  return xml_detail::WriteObjectTo(CXmlNode::CreateTree(name), object);
}

// True when the file now holds the object's text.
template <class T>
bool XmlSaveToFile(T* object, const std::string& fileName, const std::string& rootName) {
  CXmlNode* root = XmlWriteNode(object, rootName);
  const bool saved = XmlWriteTreeToFile(root, fileName);
  CXmlNode::DeleteNode(root);
  return saved;
}

template <class T>
void XmlLoadFromFile(T* object, const std::string& fileName) {
  CXmlNode* root = XmlParseFileToTree(fileName);
  XmlRead(root, object);
  CXmlNode::DeleteNode(root);
}

namespace xml_detail {

// A child element `name`: made from the value with `makeChild` while writing,
// read into it with `readChild` while reading when the current node has one.
template <class T, class WriteChild, class ReadChild>
void BindChild(CXmlSerializer* serializer, const std::string& name, T* value, WriteChild writeChild,
               ReadChild readChild) {
  if (serializer == nullptr || value == nullptr) return;
  if (serializer->mode == CXmlSerializer::kWrite)
    writeChild(serializer->currentNode->AddNewChild(name), value);
  else if (serializer->mode == CXmlSerializer::kRead && serializer->HasChild(name))
    readChild(serializer->GetChild(name), value);
}

}  // namespace xml_detail

// A value as the content of a child element `name`.
template <class T>
void XmlBindValue(CXmlSerializer* serializer, const std::string& name, T* value) {
  xml_detail::BindChild(
      serializer, name, value, [](CXmlNode* node, T* held) { WriteValueTo(node, *held); },
      &XmlNodeToValue<T>);
}

// A record (or vector, or rectangle) as a child element `name`.
template <class T>
void XmlBindObject(CXmlSerializer* serializer, const std::string& name, T* object) {
  xml_detail::BindChild(serializer, name, object, &xml_detail::WriteObjectTo<T>, &XmlRead<T>);
}

// A value as the attribute `name` of the current node.
template <class T>
void XmlBindAttribute(CXmlSerializer* serializer, const std::string& name, T* value) {
  if (serializer == nullptr || value == nullptr) return;
  if (serializer->mode == CXmlSerializer::kWrite) {
    serializer->currentNode->AddAttribute(name, CAnyContainer(*value));
  } else if (serializer->mode == CXmlSerializer::kRead) {
    const CAnyContainer* stored = serializer->currentNode->GetAttribute(name);
    if (stored != nullptr) *value = stored->Get<T>();
  }
}

}  // namespace vemo
