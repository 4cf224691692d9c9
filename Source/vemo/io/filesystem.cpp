#include "vemo/io/filesystem.h"

namespace vemo {

namespace {

// The one place that sets a stream's two handles: OpenFile hands out copies.
class CInputStreamCreator : public CInputStream {
 public:
  CInputStreamCreator(const CSmartPtr<IFileSystemImpl>& implementation,
                      const CSmartPtr<IAbstractObject>& handle) {
    m_implementation = implementation;
    m_handle = handle;
  }
  // Only lets go of its holders: the copy handed out is the open stream, and
  // the implementation must not see a close for it.
  ~CInputStreamCreator() override {
    m_implementation.Release();
    m_handle.Release();
  }
};

}  // namespace

CFileSystem::CFileSystem() = default;

CFileSystem::~CFileSystem() = default;

void CFileSystem::SetImplementation(CSmartPtr<IFileSystemImpl>& implementation) {
  if (implementation.Get() == m_implementation.Get()) return;
  m_implementation.Release();
  m_implementation = implementation;
}

bool CFileSystem::HasImplementation() const {
  return m_implementation.Get() != nullptr;
}

CFileName CFileSystem::GetFileName(const CPath& path, const CPath& second) {
  if (!HasImplementation()) return CFileName();
  return m_implementation->GetFileName(path, second);
}

std::list<std::string> CFileSystem::ListDirectory(const CFileName& fileName) {
  if (!HasImplementation()) return std::list<std::string>();
  return m_implementation->ListDirectory(fileName);
}

CFileInfo CFileSystem::GetFileInfo(const CPath& path) {
  if (!HasImplementation()) return CFileInfo();
  return m_implementation->GetFileInfo(path);
}

CInputStream CFileSystem::OpenFile(const CPath& path) {
  if (!HasImplementation()) return CInputStream();
  const CSmartPtr<IAbstractObject> handle = m_implementation->Open(path);
  return CInputStreamCreator(m_implementation, handle);
}

bool IsFileInFileSystem(const CPath& path) {
  return CFileSystem::GetSingletonPtr()->GetFileInfo(path).exists;
}

int GetFileInfoFirst(const CPath& path) {
  return CFileSystem::GetSingletonPtr()->GetFileInfo(path).first;
}

int GetFileInfoSecond(const CPath& path) {
  return CFileSystem::GetSingletonPtr()->GetFileInfo(path).second;
}

}  // namespace vemo
