// IFileSystemImpl: one way of storing files behind the file-system front
// (CFileSystem). An implementation answers file names and file information and
// opens files as handles; the front and the input streams only pass its
// arguments through. Open gives a handle holding null when nothing was opened.
#pragma once

#include <list>
#include <string>

#include "vemo/io/abstractobject.h"
#include "vemo/io/fileinfo.h"
#include "vemo/io/filename.h"
#include "vemo/io/path.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {

class IFileSystemImpl {
 public:
  virtual ~IFileSystemImpl() {}

  // The meaning of the second path is the implementation's.
  virtual CFileName GetFileName(const CPath& path, const CPath& second) = 0;
  virtual CFileInfo GetFileInfo(const CPath& path) = 0;
  // The names in the folder of `fileName`; none unless the implementation
  // lists folders.
  virtual std::list<std::string> ListDirectory(const CFileName& /*fileName*/) {
    return std::list<std::string>();
  }
  virtual CSmartPtr<IAbstractObject> Open(const CPath& path) = 0;
  // Reads up to `count` bytes into `buffer`; `extra` is the implementation's.
  // No caller uses the result.
  virtual int Read(CSmartPtr<IAbstractObject> handle, char* buffer, int count, int extra) = 0;
  virtual void Close(CSmartPtr<IAbstractObject> handle) = 0;
};

}  // namespace vemo
