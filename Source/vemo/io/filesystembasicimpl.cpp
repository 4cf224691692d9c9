/*
 * Serves the file-system front from plain disk files. A static initializer hands one instance to
 * the front; Open then wraps a stream in a handle that callers hold only as IAbstractObject, and
 * Read casts it back to reach the stream.
 */
#include "vemo/io/filesystembasicimpl.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "vemo/io/directorylisting.h"
#include "vemo/io/filesystem.h"

namespace vemo {

namespace {

class CFileHandleImpl : public IAbstractObject {
 public:
  ~CFileHandleImpl() override {
    if (m_stream.is_open()) m_stream.close();
  }
  std::fstream m_stream;
};

// Installs the basic implementation before main; the front is left as its
// only holder.
const bool g_installed = [] {
  CSmartPtr<IFileSystemImpl> implementation(new CFileSystemBasicImpl);
  CFileSystem::GetSingletonPtr()->SetImplementation(implementation);
  return true;
}();

}  // namespace

CFileName CFileSystemBasicImpl::GetFileName(const CPath& path, const CPath& /*second*/) {
  return CFileName(path);
}

std::list<std::string> CFileSystemBasicImpl::ListDirectory(const CFileName& fileName) {
  const std::string path = fileName.GetAbsolutePath();
  const std::size_t slash = path.rfind('/');
  CDirectoryListing listing;
  // The slash stays on the folder: "data/levels/a.xml" gives "data/levels/", which lists that
  // folder, whereas "data/levels" would list its parent.
  listing.ReadAll(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
  std::list<std::string> names;
  listing.Rewind();
  while (!listing.IsAtEnd()) names.push_back(listing.GetNext());
  return names;
}

CFileInfo CFileSystemBasicImpl::GetFileInfo(const CPath& path) {
  CFileInfo info;
  std::error_code error;
  // With the error code passed, a path that cannot be examined counts as not existing instead of
  // throwing.
  info.exists = std::filesystem::is_regular_file(path.GetAbsolutePath(), error);
  return info;
}

CSmartPtr<IAbstractObject> CFileSystemBasicImpl::Open(const CPath& path) {
  // Asks the front, so the implementation installed there decides, even if it is not this object.
  if (!IsFileInFileSystem(path)) return CSmartPtr<IAbstractObject>(nullptr);
  auto* handle = new CFileHandleImpl;
  handle->m_stream.open(path.GetAbsolutePath(), std::ios::in);
  if (!handle->m_stream.good()) {
    delete handle;
    return CSmartPtr<IAbstractObject>(nullptr);
  }
  return CSmartPtr<IAbstractObject>(handle);
}

int CFileSystemBasicImpl::Read(CSmartPtr<IAbstractObject> handle, char* buffer, int count,
                               int /*extra*/) {
  auto* file = dynamic_cast<CFileHandleImpl*>(handle.Get());
  if (file == nullptr || buffer == nullptr || count <= 0) return 0;
  file->m_stream.read(buffer, count);
  // A short last read still counts: 10 bytes read with count 8 give 8, then 2, then 0.
  return static_cast<int>(file->m_stream.gcount());
}

void CFileSystemBasicImpl::Close(CSmartPtr<IAbstractObject> /*handle*/) {}

}  // namespace vemo
