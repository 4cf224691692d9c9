#include "tazzle_full/web/updatedownload.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/web/http/httprequests.h"
#include "tazzle_full/web/privatefile.h"
#include "vemo/io/filereading.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/digest/digest.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

// A version or extension that may name a file and stand in the record.
bool IsPlainValue(const std::string& value) {
  for (unsigned char c : value)
    if (c == '/' || c == '"' || c == '<' || c == '>' || c == '&' || c == '\'' || c < 32 || c == 127) return false;
  return true;
}

// The checksum file holds one 32-character line; anything much longer is no
// checksum file of the game.
constexpr std::size_t kMaxChecksumFileBytes = 4096;

void WarnRefused(const char* what, const std::string& fileName, vemo::EOutsideRead result) {
  vemo::CLog::GetSingletonPtr()->Warning()
      << what << vemo::DescribeOutsideRead(result) << ": " << vemo::EscapeControlCharacters(fileName)
      << std::endl;
}

// The update file's name as the worker makes it: 8 letters or digits, "c",
// the version it applies to, "c", the version it leads to, "." and the
// extension. `suffix` (".part", ".part.tmp") is what the downloads of earlier
// versions added to that name while the file was on its way.
bool HasUpdateFileShape(const std::string& name, const std::string& suffix = std::string()) {
  if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string base = name.substr(0, name.size() - suffix.size());
  constexpr std::size_t kPrefix = 8;
  if (base.size() < kPrefix + 5 || base[kPrefix] != 'c') return false;
  for (std::size_t i = 0; i < kPrefix; ++i)
    if (!std::isalnum(static_cast<unsigned char>(base[i]))) return false;
  const std::string::size_type secondC = base.find('c', kPrefix + 2);
  return secondC != std::string::npos && base.find('.', secondC + 2) != std::string::npos;
}

// The per-user "temp" folder's entry names (no links followed), or none.
std::vector<std::string> TempFolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  return names;
}

void RemoveTempEntry(const std::string& path) {
  // A file, or a link in its place (the link goes, never what it names).
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
  if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::symlink) return;
  if (std::filesystem::remove(path, error))
    vemo::CLog::GetSingletonPtr()->Debug()
        << "Removed the earlier update file " << vemo::EscapeControlCharacters(path) << std::endl;
}

}  // namespace

std::string UpdateDownloadPartPath() {
  return vemo::GetTempPath(kUpdateDownloadPartName);
}

void RemoveUpdateDownloadLeftovers() {
  const std::string folder = vemo::GetFolderFromPath(UpdateDownloadPartPath());
  for (const std::string& name : TempFolderNames(folder))
    if (HasUpdateFileShape(name, ".part") || HasUpdateFileShape(name, ".part.tmp"))
      RemoveTempEntry(folder + "/" + name);
}

void RemoveSupersededUpdates(const CUpdateInfo& earlier, const CUpdateDownloadInfo& kept) {
  const std::string folder = vemo::GetFolderFromPath(kept.localFile);
  const std::string keptName = kept.localFile.substr(folder.size() + 1);
  // The file the earlier record named, when it is one of the worker's own in
  // that folder.
  if (earlier.fileName.size() > folder.size() + 1 && earlier.fileName.compare(0, folder.size(), folder) == 0 &&
      earlier.fileName[folder.size()] == '/') {
    const std::string name = earlier.fileName.substr(folder.size() + 1);
    if (name != keptName && name.find('/') == std::string::npos && HasUpdateFileShape(name))
      RemoveTempEntry(earlier.fileName);
  }
  // Earlier downloads of the same update, whose records were lost.
  const std::string sameUpdate = "c" + kept.updateFrom + "c" + kept.updateTo + "." + kept.extension;
  for (const std::string& name : TempFolderNames(folder)) {
    if (name == keptName || !HasUpdateFileShape(name) || name.size() != keptName.size() ||
        name.compare(8, std::string::npos, sameUpdate) != 0)
      continue;
    RemoveTempEntry(folder + "/" + name);
  }
}

void CVersionInfo::Serialize(vemo::CXmlSerializer* serializer) {
  vemo::XmlBindAttribute(serializer, "current_version", &currentVersion);
}

// The engine's writer puts attribute values down byte for byte, and the
// paths come from the home folder, which may hold any character: the values
// are escaped here and decoded when read.
void CUpdateInfo::Serialize(vemo::CXmlSerializer* serializer) {
  BindTextAttribute(serializer, "update_version", &updateVersion);
  BindTextAttribute(serializer, "update_from_version", &updateFromVersion);
  BindTextAttribute(serializer, "checksum_file", &checksumFile);
  BindTextAttribute(serializer, "filename", &fileName);
}

CUpdateInfo ReadKeptUpdate() {
  CUpdateInfo kept;
  vemo::XmlLoadFromFile(&kept, vemo::GetReadPath("updates/update_info.xml"));
  return kept;
}

std::string UpdateFileDigest(const std::string& fileName) {
  // No update is larger than a download may be; a longer file would match
  // no checksum anyway.
  std::string bytes;
  const vemo::EOutsideRead result = vemo::ReadOutsideFile(fileName, GetHttpSettings().maxDownloadBytes, &bytes);
  if (result != vemo::EOutsideRead::kRead) {
    if (result != vemo::EOutsideRead::kMissing) WarnRefused("Update file refused, ", fileName, result);
    return std::string();
  }
  return vemo::DigestString(bytes, kUpdateChecksumLength);
}

std::string ReadFirstLine(const std::string& fileName) {
  std::string bytes;
  const vemo::EOutsideRead result = vemo::ReadOutsideFile(fileName, kMaxChecksumFileBytes, &bytes);
  if (result != vemo::EOutsideRead::kRead) {
    if (result != vemo::EOutsideRead::kMissing) WarnRefused("Checksum file refused, ", fileName, result);
    return std::string();
  }
  std::string::size_type from = 0;
  while (from < bytes.size()) {
    std::string::size_type end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    from = end + 1;
    vemo::TrimWhiteSpace(line);
    if (!line.empty()) return line;
  }
  return std::string();
}

bool CheckUpdateFileChecksum(const CUpdateInfo& kept) {
  if (!vemo::FileExists(kept.checksumFile) || !vemo::FileExists(kept.fileName)) return false;
  const std::string checksum = ReadFirstLine(kept.checksumFile);
  return !checksum.empty() && checksum == UpdateFileDigest(kept.fileName);
}

bool CheckUpdateFile(const std::string& installedVersion, const CUpdateInfo& kept) {
  if (installedVersion == kept.updateVersion) return false;
  if (installedVersion != kept.updateFromVersion) return false;
  return CheckUpdateFileChecksum(kept);
}

CUpdateDownloadInfo ParseUpdateReply(const std::string& reply) {
  CUpdateDownloadInfo info;
  struct Key {
    const char* key;
    std::string* field;
  } keys[] = {{"update_from:", &info.updateFrom},
              {"update_to:", &info.updateTo},
              {"file:", &info.file},
              {"checksum:", &info.checksum},
              {"extension:", &info.extension}};
  for (std::string part : vemo::Split("\n", reply)) {
    vemo::TrimWhiteSpace(part);
    for (const Key& key : keys)
      if (vemo::StartsWith(key.key, part)) *key.field = vemo::RemovePrefix(key.key, part);
  }
  info.valid = info.checksum.size() == kUpdateChecksumLength && !info.file.empty() && !info.updateTo.empty() &&
               !info.updateFrom.empty() && IsPlainValue(info.updateFrom) && IsPlainValue(info.updateTo) &&
               IsPlainValue(info.extension);
  return info;
}

bool WriteUpdateInfo(const CUpdateDownloadInfo& info) {
  const bool checksumWritten = WritePrivateFile(info.checksumFilePath, info.checksum + "\n");
  CUpdateInfo record;
  record.checksumFile = info.checksumFilePath;
  record.fileName = info.localFile;
  record.updateFromVersion = info.updateFrom;
  record.updateVersion = info.updateTo;
  // Serialize escapes the values; the writer itself escapes nothing.
  vemo::CXmlNode* root = vemo::XmlWriteNode(&record, "UpdateInfo");
  const bool recordWritten = WritePrivateFile(info.updateRecordPath, vemo::XmlTreeToString(root, false));
  vemo::CXmlNode::DeleteNode(root);
  return checksumWritten && recordWritten;
}

int UpdateDownloadThread(void* data) {
  std::unique_ptr<CUpdateThreadData> job(static_cast<CUpdateThreadData*>(data));
  if (!job) return -1;
  if (CheckUpdateFile(job->installedVersion, job->keptUpdate)) return 0;
  const std::string url = job->updateServer + "?v=" + job->installedVersion;
  const CFormFields fields = {{"id", job->userId},
                              {"session", job->session},
                              {"v", job->installedVersion},
                              {"app_v", kGameVersion},
                              {"platform", "linux"}};
  const std::string reply = HttpPostForm(url, fields, nullptr);
  std::string shown = reply.substr(0, kUpdateDebugLineBytes);
  if (shown.size() < reply.size()) shown += "...";
  vemo::CLog::GetSingletonPtr()->Debug() << "Debug: " << vemo::EscapeControlCharacters(shown) << std::endl;
  CUpdateDownloadInfo info = ParseUpdateReply(reply);
  if (!info.valid) return 0;
  info.checksumFilePath = job->checksumFilePath;
  info.updateRecordPath = job->updateRecordPath;
  info.localFile = vemo::GetTempPath(job->fileNamePrefix + "c" + info.updateFrom + "c" + info.updateTo + "." +
                                     info.extension);
  // The download waits under one fixed name, so the next download replaces
  // whatever a killed one left; the names earlier versions gave it go first.
  RemoveUpdateDownloadLeftovers();
  const std::string partial = UpdateDownloadPartPath();
  CErrorInfo error;
  if (!HttpDownloadToFile(info.file, partial, &error)) {
    vemo::CLog::GetSingletonPtr()->Warning() << "The update could not be downloaded" << std::endl;
    return 0;
  }
  chmod(partial.c_str(), 0600);
  std::error_code ignored;
  if (UpdateFileDigest(partial) != info.checksum) {
    std::filesystem::remove(partial, ignored);
    vemo::CLog::GetSingletonPtr()->Warning()
        << "The downloaded update does not match its checksum; it was removed" << std::endl;
    return 0;
  }
  std::filesystem::rename(partial, info.localFile, ignored);
  if (ignored) {
    std::filesystem::remove(partial, ignored);
    return 0;
  }
  if (WriteUpdateInfo(info)) RemoveSupersededUpdates(job->keptUpdate, info);
  return 0;
}

}  // namespace tazzle
