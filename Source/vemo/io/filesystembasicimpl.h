// CFileSystemBasicImpl: the file-system implementation over plain files,
// installed in the front before main. Its file information is always empty,
// so its Open (which asks the front whether the file exists) opens nothing;
// an implementation derived from it that reports files gets them opened for
// reading in text mode. Handles are closed when their last holder goes.
#pragma once

#include "vemo/io/filesystemimpl.h"

namespace vemo {

class CFileSystemBasicImpl : public IFileSystemImpl {
 public:
  // A copy of `path`; the second path is ignored.
  CFileName GetFileName(const CPath& path, const CPath& second) override;
  // The all-zero answer, for every path.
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
