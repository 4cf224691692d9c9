#include "vemo/io/filesystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "vemo/io/filesystembasicimpl.h"
#include "vemo/io/temphome.h"

namespace {

int g_implementationsDeleted = 0;
int g_handlesDeleted = 0;

class CTestHandle : public vemo::IAbstractObject {
 public:
  ~CTestHandle() override { ++g_handlesDeleted; }
};

// Reports every file as present and hands out handles of its own, so that the
// holders of a handle can be followed.
class CRecordingImpl : public vemo::IFileSystemImpl {
 public:
  ~CRecordingImpl() override { ++g_implementationsDeleted; }
  vemo::CFileName GetFileName(const vemo::CPath& path, const vemo::CPath& second) override {
    return vemo::CFileName(path + second);
  }
  vemo::CFileInfo GetFileInfo(const vemo::CPath&) override { return {4, 5, true}; }
  vemo::CSmartPtr<vemo::IAbstractObject> Open(const vemo::CPath&) override {
    return vemo::CSmartPtr<vemo::IAbstractObject>(new CTestHandle);
  }
  int Read(vemo::CSmartPtr<vemo::IAbstractObject> handle, char* buffer, int count,
           int extra) override {
    reads.push_back(handle.Get());
    std::memset(buffer, 'r', count);
    lastExtra = extra;
    return count;
  }
  void Close(vemo::CSmartPtr<vemo::IAbstractObject> handle) override {
    closed.push_back(handle.Get());
  }
  std::vector<vemo::IAbstractObject*> reads, closed;
  int lastExtra = -1;
};

// The basic implementation with file information that reports files as
// present, so that its Open really opens them.
class CReportingBasicImpl : public vemo::CFileSystemBasicImpl {
 public:
  vemo::CFileInfo GetFileInfo(const vemo::CPath&) override { return {0, 0, true}; }
};

void Install(vemo::IFileSystemImpl* implementation) {
  vemo::CSmartPtr<vemo::IFileSystemImpl> handle(implementation);
  vemo::CFileSystem::GetSingletonPtr()->SetImplementation(handle);
}

// A stream without a file reads nothing: the buffer keeps its bytes.
void ExpectReadsNothing(vemo::CInputStream& stream) {
  char buffer[4] = {'x', 'x', 'x', 'x'};
  stream.Read(buffer, 4, 0);
  EXPECT_EQ(std::string(buffer, 4), "xxxx");
}

// The front is the process's: each test starts with the counters at zero and
// leaves the basic implementation installed, as it is before main, so the
// tests after it in the program find the front as they expect.
class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    g_implementationsDeleted = 0;
    g_handlesDeleted = 0;
  }
  void TearDown() override { Install(new vemo::CFileSystemBasicImpl); }
};

class InputStream : public FileSystem {};

}  // namespace

TEST_F(FileSystem, WithoutImplementationAnswersAreEmpty) {
  auto* recording = new CRecordingImpl;
  Install(recording);
  vemo::CSmartPtr<vemo::IFileSystemImpl> none;
  vemo::CFileSystem::GetSingletonPtr()->SetImplementation(none);
  EXPECT_EQ(g_implementationsDeleted, 1);  // the front was its last holder

  vemo::CFileSystem* front = vemo::CFileSystem::GetSingletonPtr();
  const vemo::CFileInfo info = front->GetFileInfo("/any");
  EXPECT_EQ(info.first, 0);
  EXPECT_EQ(info.second, 0);
  EXPECT_FALSE(info.exists);
  EXPECT_EQ(front->GetFileName("/a", "/b").GetAbsolutePath(), "/");
  vemo::CInputStream stream = front->OpenFile("/any");
  EXPECT_FALSE(stream.IsValid());
  ExpectReadsNothing(stream);
  EXPECT_FALSE(vemo::IsFileInFileSystem("/any"));
}

TEST_F(FileSystem, InstallingTheInstalledImplementationAgainChangesNothing) {
  auto* recording = new CRecordingImpl;
  vemo::CSmartPtr<vemo::IFileSystemImpl> handle(recording);
  vemo::CFileSystem::GetSingletonPtr()->SetImplementation(handle);
  vemo::CFileSystem::GetSingletonPtr()->SetImplementation(handle);
  handle.Release();
  EXPECT_EQ(g_implementationsDeleted, 0);
  EXPECT_EQ(vemo::GetFileInfoFirst("/x"), 4);
  EXPECT_EQ(vemo::GetFileInfoSecond("/x"), 5);
  EXPECT_EQ(vemo::CFileSystem::GetSingletonPtr()->GetFileName("/a", "b").GetAbsolutePath(), "/a/b");
}

// Installed before main: it reports and opens regular files only; a missing
// path or a folder gives a valid stream that reads nothing.
TEST_F(FileSystem, BasicImplementationOpensRegularFilesOnly) {
  vemo_test::CTempFolder folder;
  const std::string file = folder.Path() + "/data.txt";
  std::ofstream(file) << "hello world";
  vemo::CFileSystem* front = vemo::CFileSystem::GetSingletonPtr();
  EXPECT_EQ(front->GetFileName("/a/b.txt", "/ignored").GetAbsolutePath(), "/a/b.txt");

  const vemo::CFileInfo info = front->GetFileInfo(file);
  EXPECT_TRUE(info.exists);
  EXPECT_EQ(info.first, 0);
  EXPECT_EQ(info.second, 0);
  vemo::CInputStream stream = front->OpenFile(file);
  char buffer[6] = {};
  stream.Read(buffer, 5, 0);
  EXPECT_EQ(std::string(buffer), "hello");
  stream.Close();
  EXPECT_FALSE(stream.IsValid());
  stream.Close();

  for (const std::string& absent : {folder.Path() + "/missing.txt", folder.Path()}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(front->GetFileInfo(absent).exists);
    vemo::CInputStream nothing = front->OpenFile(absent);
    EXPECT_TRUE(nothing.IsValid());
    ExpectReadsNothing(nothing);
  }
}

TEST_F(FileSystem, BasicImplementationReadsFilesThatAreReported) {
  vemo_test::CTempFolder folder;
  const std::string path = folder.Path() + "/data.txt";
  std::ofstream(path) << "hello world";
  Install(new CReportingBasicImpl);

  vemo::CInputStream stream = vemo::CFileSystem::GetSingletonPtr()->OpenFile(path);
  char buffer[6] = {};
  stream.Read(buffer, 5, 0);
  EXPECT_EQ(std::string(buffer), "hello");
  stream.Close();
  // A file that cannot be opened gives a stream without a file: it reads nothing.
  vemo::CInputStream missing = vemo::CFileSystem::GetSingletonPtr()->OpenFile(path + ".missing");
  ExpectReadsNothing(missing);
}

TEST_F(InputStream, ClosingACopyReleasesOnlyTheCopysHolders) {
  auto* recording = new CRecordingImpl;
  Install(recording);
  {
    vemo::CInputStream first = vemo::CFileSystem::GetSingletonPtr()->OpenFile("/f");
    ASSERT_TRUE(first.IsValid());
    char buffer[2];
    first.Read(buffer, 2, 7);
    EXPECT_EQ(recording->lastExtra, 7);
    ASSERT_EQ(recording->reads.size(), 1u);

    vemo::CInputStream copy(first);
    copy.Close();
    EXPECT_FALSE(copy.IsValid());
    EXPECT_TRUE(first.IsValid());
    ASSERT_EQ(recording->closed.size(), 1u);
    EXPECT_EQ(recording->closed[0], recording->reads[0]);  // the shared handle
    EXPECT_EQ(g_handlesDeleted, 0);                        // the first stream still holds it

    vemo::CInputStream assigned;
    assigned = first;
    EXPECT_TRUE(assigned.IsValid());
  }
  // Both remaining streams closed on destruction; the handle went with the last.
  EXPECT_EQ(recording->closed.size(), 3u);
  EXPECT_EQ(g_handlesDeleted, 1);
  EXPECT_EQ(g_implementationsDeleted, 0);  // the front still holds it
}
