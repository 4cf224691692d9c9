#include "tazzle_full/web/updatedownload.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>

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

}  // namespace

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
  const std::string partial = info.localFile + ".part";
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
  WriteUpdateInfo(info);
  return 0;
}

}  // namespace tazzle
