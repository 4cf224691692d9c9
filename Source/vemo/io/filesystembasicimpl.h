// CFileSystemBasicImpl: the file-system implementation over plain files,
// installed in the front before main. Its file information says whether a
// path names a regular file (the two integers stay 0); its Open asks the
// front for that and opens such a file for reading in text mode. Handles are
// closed when their last holder goes.
#pragma once

#include "vemo/io/filesystemimpl.h"

namespace vemo {

class CFileSystemBasicImpl : public IFileSystemImpl {
 public:
  // A copy of `path`; the second path is ignored.
  CFileName GetFileName(const CPath& path, const CPath& second) override;
  // Exists when `path` names a regular file; the two integers are 0.
  CFileInfo GetFileInfo(const CPath& path) override;
  // The folders, then the files, of the folder that holds `fileName`.
  std::list<std::string> ListDirectory(const CFileName& fileName) override;
  CSmartPtr<IAbstractObject> Open(const CPath& path) override;
  // Reads up to `count` bytes; `extra` is ignored; answers the bytes read.
  int Read(CSmartPtr<IAbstractObject> handle, char* buffer, int count, int extra) override;
  // Nothing: the file closes with its handle's last holder.
  void Close(CSmartPtr<IAbstractObject> handle) override;
};

}  // namespace vemo
