// CInputStream: an opened file as handed out by CFileSystem::OpenFile. It
// keeps the implementation that opened the file and the file's handle alive
// until it is closed or destroyed; copies share both, and closing one copy
// releases only that copy's hold. The stream reports neither the bytes read
// nor an end of file. A stream whose implementation could not open the file
// still counts as valid (it holds the implementation) and reads nothing.
#pragma once

#include "vemo/io/abstractobject.h"
#include "vemo/io/filesystemimpl.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {

class CInputStream {
 public:
  CInputStream();
  CInputStream(const CInputStream& other);
  CInputStream& operator=(const CInputStream& other);
  virtual ~CInputStream();

  // `extra` is passed through to the implementation unchanged.
  void Read(char* buffer, int count, int extra);
  // A second call does nothing.
  void Close();
  // True while the stream holds an implementation.
  bool IsValid() const;

 protected:
  CSmartPtr<IFileSystemImpl> m_implementation;
  CSmartPtr<IAbstractObject> m_handle;
};

}  // namespace vemo
