// CFileSystem: the process-wide front through which file names, file
// information and input streams are obtained without knowing how files are
// stored. It forwards to the one installed IFileSystemImpl and answers empty
// results (a default file name, all-zero information, an invalid stream) while
// none is installed. The basic implementation is installed before main; only
// the engine's self-checks use the front. Main thread only.
#pragma once

#include <list>
#include <string>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/io/fileinfo.h"
#include "vemo/io/filename.h"
#include "vemo/io/filesystemimpl.h"
#include "vemo/io/inputstream.h"
#include "vemo/io/path.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {

class CFileSystem : public CStaticSingleton<CFileSystem> {
 public:
  CFileSystem();
  ~CFileSystem() override;

  // Installs the given implementation unless it is the installed one; the
  // one installed before is released (and deleted with its last handle). An
  // empty handle leaves the front without an implementation.
  void SetImplementation(CSmartPtr<IFileSystemImpl>& implementation);

  CFileName GetFileName(const CPath& path, const CPath& second);
  std::list<std::string> ListDirectory(const CFileName& fileName);
  CFileInfo GetFileInfo(const CPath& path);
  CInputStream OpenFile(const CPath& path);

 private:
  bool HasImplementation() const;

  CSmartPtr<IFileSystemImpl> m_implementation;
};

// The exists flag, first and second integer of CFileSystem::GetFileInfo.
bool IsFileInFileSystem(const CPath& path);
int GetFileInfoFirst(const CPath& path);
int GetFileInfoSecond(const CPath& path);

}  // namespace vemo
