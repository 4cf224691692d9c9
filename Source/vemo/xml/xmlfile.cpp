#include "vemo/xml/xmlfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlhandler.h"
#include "vemo/xml/xmlparser.h"
#include "vemo/xml/xmlstreamhandler.h"

namespace vemo {

namespace {

std::atomic<unsigned> g_temporaryCounter{0};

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

}  // namespace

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
  std::ostringstream out;
  CXmlStreamHandler writer(compact);
  writer.WriteNode(root, out);
  return out.str();
}

namespace xml_detail {

std::string WriteTemporaryFileBeside(const std::string& fileName, const std::string& text) {
  if (fileName.empty()) return std::string();
  // Unique per process and call, so that saves from two threads never share one.
  const std::string temporaryName = fileName + ".tmp" + std::to_string(::getpid()) + "_" +
                                    std::to_string(g_temporaryCounter.fetch_add(1));
  const int fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return std::string();
  bool written = WriteAll(fd, text);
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
  return true;
}

}  // namespace xml_detail

bool XmlWriteTreeToFile(const CXmlNode* root, const std::string& fileName) {
  const std::string temporaryName =
      xml_detail::WriteTemporaryFileBeside(fileName, XmlTreeToString(root, false));
  if (temporaryName.empty() || !xml_detail::ReplaceWithTemporaryFile(temporaryName, fileName)) {
    LogSaveFailure(fileName);
    return false;
  }
  return true;
}

}  // namespace vemo
