#include "vemo/xml/xmlfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlhandler.h"
#include "vemo/xml/xmlparser.h"
#include "vemo/xml/xmlstreamhandler.h"

namespace vemo {

namespace {

std::mutex g_saveMutex;

void LogSaveFailure(const std::string& fileName) {
  CLog::GetSingletonPtr()->Error() << "Unable to save xml-file: " << fileName << std::endl;
}

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes a finished rename last: without it a crash soon after can bring the
// folder back with its old entry.
void SyncFolderOf(const std::string& fileName) {
  const std::string::size_type slash = fileName.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : fileName.substr(0, slash == 0 ? 1 : slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Temporary files of saves killed before their rename: the one of today's
// name, and those that earlier versions named "<name>.tmp<pid>_<count>".
void RemoveLeftoverTemporaryFiles(const std::string& fileName) {
  std::remove(xml_detail::TemporaryNameFor(fileName).c_str());
  const std::string::size_type slash = fileName.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : fileName.substr(0, slash == 0 ? 1 : slash);
  const std::string prefix =
      (slash == std::string::npos ? fileName : fileName.substr(slash + 1)) + ".tmp";
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const std::string::size_type cut = rest.find('_');
    const bool digitsOnly = cut != std::string::npos && cut > 0 && cut + 1 < rest.size() &&
                            rest.find_first_not_of("0123456789_") == std::string::npos &&
                            rest.find('_', cut + 1) == std::string::npos;
    if (digitsOnly) leftovers.push_back(folder + "/" + name);
  }
  ::closedir(listing);
  for (const std::string& path : leftovers) std::remove(path.c_str());
}

}  // namespace

namespace xml_detail {

namespace {

// The text of one attribute value, as CAnyContainer::ToString gives it. The
// held types of nearly every attribute are formatted here directly, exactly as
// the classic-locale stream behind ToString formats them (printf's "%.6g" in
// the "C" locale for floating point), without a stream per value.
void AppendValueText(std::string& out, const CAnyContainer& value) {
  const std::type_info& type = value.GetType();
  char digits[32];
  std::to_chars_result end{digits, std::errc()};
  if (type == typeid(float)) {
    end = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value.Get<float>()),
                        std::chars_format::general, 6);
  } else if (type == typeid(int)) {
    end = std::to_chars(digits, digits + sizeof digits, value.Get<int>());
  } else if (type == typeid(std::string)) {
    out += value.ToString();
    return;
  } else if (type == typeid(double)) {
    end = std::to_chars(digits, digits + sizeof digits, value.Get<double>(),
                        std::chars_format::general, 6);
  } else if (type == typeid(bool)) {
    out += value.Get<bool>() ? '1' : '0';
    return;
  } else if (type == typeid(unsigned int)) {
    end = std::to_chars(digits, digits + sizeof digits, value.Get<unsigned int>());
  } else if (type == typeid(long)) {
    end = std::to_chars(digits, digits + sizeof digits, value.Get<long>());
  } else if (type == typeid(unsigned long)) {
    end = std::to_chars(digits, digits + sizeof digits, value.Get<unsigned long>());
  } else {
    out += value.ToString();
    return;
  }
  if (end.ec != std::errc()) {
    out += value.ToString();
    return;
  }
  out.append(digits, end.ptr);
}

}  // namespace

// CXmlStreamHandler's text of a whole tree, built straight into one string:
// the same start tags (attributes in byte-wise name order, each value followed
// by a blank), contents, end tags, indentation and line ends.
class CTreeTextWriter {
 public:
  CTreeTextWriter(std::string& out, bool compact) : m_out(out), m_compact(compact) {}

  void Write(const CXmlNode* root) {
    if (root == nullptr) return;
    std::vector<std::pair<const CXmlNode*, std::size_t>> open;
    WriteNodeStart(*root);
    open.emplace_back(root, 0);
    while (!open.empty()) {
      auto& top = open.back();
      const CXmlNode* parent = top.first;
      if (top.second < parent->m_children.size()) {
        const CXmlNode* child = parent->m_children[top.second++];
        WriteNodeStart(*child);
        open.emplace_back(child, 0);
      } else {
        --m_depth;
        Indent();
        m_out += "</";
        m_out += parent->m_name;
        m_out += '>';
        EndLine();
        open.pop_back();
      }
    }
  }

 private:
  void Indent() {
    if (!m_compact) m_out.append(2 * static_cast<std::size_t>(m_depth), ' ');
  }
  void EndLine() {
    if (!m_compact) m_out += '\n';
  }

  void WriteNodeStart(const CXmlNode& node) {
    Indent();
    m_out += '<';
    m_out += node.m_name;
    const std::size_t count = node.m_attributes.size();
    if (count > 0) m_out += ' ';
    for (std::size_t rank = 0; rank < count; ++rank) {
      const CXmlNode::CAttribute& attribute = node.m_attributes[node.PositionInNameOrder(rank)];
      m_out += attribute.name;
      m_out += "=\"";
      if (attribute.pending)
        m_out += attribute.text;
      else
        AppendValueText(m_out, attribute.value);
      m_out += "\" ";
    }
    m_out += '>';
    EndLine();
    ++m_depth;
    if (!node.m_content.empty()) {
      Indent();
      m_out += node.m_content;
      EndLine();
    }
  }

  std::string& m_out;
  bool m_compact;
  int m_depth = 0;
};

}  // namespace xml_detail

CXmlNode* XmlParseFileToTree(const std::string& fileName) {
  CXmlHandler handler;
  CXmlParser parser(&handler, true);
  parser.ParseFile(fileName);
  return handler.GetRootNode();
}

CXmlNode* XmlParseStringToTree(const std::string& text) {
  CXmlHandler handler;
  CXmlParser parser(&handler, true);
  parser.ParseString(text);
  return handler.GetRootNode();
}

std::string XmlTreeToString(const CXmlNode* root, bool compact) {
  // The text CXmlStreamHandler writes, built without a stream.
  std::string out;
  xml_detail::CTreeTextWriter(out, compact).Write(root);
  return out;
}

namespace xml_detail {

std::string ResolveSaveTarget(const std::string& fileName) {
  std::string target = fileName;
  // A bounded walk, as the system's own: a loop of links is given up on and
  // the save then fails at the rename or the open.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status;
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), &link[0], link.size());
    if (length <= 0) return target;
    link.resize(static_cast<std::size_t>(length));
    if (link[0] != '/') {
      const std::string::size_type slash = target.rfind('/');
      if (slash != std::string::npos) link = target.substr(0, slash + 1) + link;
    }
    target = link;
  }
  return target;
}

std::string TemporaryNameFor(const std::string& fileName) {
  return fileName + ".tmp";
}

std::string WriteTemporaryFileBeside(const std::string& fileName, const std::string& text) {
  if (fileName.empty()) return std::string();
  // Named after the target alone: whatever an earlier save that was killed
  // left behind is removed here, and never more than one such file lasts.
  const std::string temporaryName = TemporaryNameFor(fileName);
  RemoveLeftoverTemporaryFiles(fileName);
  const int fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return std::string();
  bool written = WriteAll(fd, text);
  // The new file keeps the mode of the one it replaces.
  struct stat old;
  if (::stat(fileName.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    written = ::fchmod(fd, old.st_mode & 07777) == 0 && written;
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (!written) {
    std::remove(temporaryName.c_str());
    return std::string();
  }
  return temporaryName;
}

bool ReplaceWithTemporaryFile(const std::string& temporaryName, const std::string& fileName) {
  if (temporaryName.empty()) return false;
  if (std::rename(temporaryName.c_str(), fileName.c_str()) != 0) {
    std::remove(temporaryName.c_str());
    return false;
  }
  SyncFolderOf(fileName);
  return true;
}

}  // namespace xml_detail

bool XmlWriteTreeToFile(const CXmlNode* root, const std::string& fileName) {
  const std::string text = XmlTreeToString(root, false);
  // A link is saved through: its target gets the new text, the link stays.
  const std::string target = xml_detail::ResolveSaveTarget(fileName);
  bool saved = false;
  {
    // Saves of one process share the one temporary name of their target.
    std::lock_guard<std::mutex> lock(g_saveMutex);
    const std::string temporaryName = xml_detail::WriteTemporaryFileBeside(target, text);
    saved = !temporaryName.empty() && xml_detail::ReplaceWithTemporaryFile(temporaryName, target);
  }
  if (!saved) {
    LogSaveFailure(fileName);
    return false;
  }
  return true;
}

}  // namespace vemo
