// The update downloader's records and its worker: after a login the game
// asks the update server once per run whether an update exists for the
// installed version ("version.xml"), downloads its file into the per-user
// "temp" folder and keeps a record of it ("updates/update_info.xml" with
// "updates/checksum.txt") for a later run. Nothing here runs, installs or
// marks executable a downloaded file.
//
// The worker's guards, beyond those of every HTTP transfer (https, or plain
// http to a loopback host; bounded sizes and stalls):
//  - a reply carries an update only with a 32-character checksum, a file
//    address and both versions, and none of the versions or the extension
//    holds "/", a double quote, "<", ">", "&" or a control character;
//  - the file is written with mode 0600 under a fixed name, the printable
//    digest of its bytes is compared with the checksum, and only a file that
//    matches is renamed into place and recorded; a mismatch removes it and
//    logs a line; once the new record is written, the update file it
//    supersedes goes;
//  - the record is written as escaped XML through a temporary file and a
//    rename; the "Debug: " line of the reply is cut short and its control
//    characters shown escaped.
// The checksum is the 32-character printable digest of the file's bytes as
// they are (no line ends converted).
#pragma once

#include <cstddef>
#include <string>

#include "vemo/xml/xmlserializer.h"

namespace tazzle {

struct CVersionInfo {
  std::string currentVersion;
  void Serialize(vemo::CXmlSerializer* serializer);
};

struct CUpdateInfo {
  std::string updateVersion;
  std::string updateFromVersion;
  std::string checksumFile;
  std::string fileName;
  void Serialize(vemo::CXmlSerializer* serializer);
};

struct CUpdateThreadData {
  std::string installedVersion;
  CUpdateInfo keptUpdate;
  std::string updateServer;
  std::string checksumFilePath;
  std::string updateRecordPath;
  std::string userId;
  std::string session;
  // The update file's random name start, made on the main thread.
  std::string fileNamePrefix;
};

struct CUpdateDownloadInfo {
  bool valid = false;
  std::string file;
  std::string checksum;
  std::string updateFrom;
  std::string updateTo;
  std::string localFile;
  std::string checksumFilePath;
  std::string updateRecordPath;
  std::string extension = "tmp";
};

constexpr std::size_t kUpdateChecksumLength = 32;

// The longest reply text the "Debug: " line shows.
constexpr size_t kUpdateDebugLineBytes = 512;

// The record of the update kept from an earlier run: the per-user
// "updates/update_info.xml" (else the installed one) read into a record;
// empty fields where the file is missing or lacks them.
CUpdateInfo ReadKeptUpdate();
// Whether the kept update still applies to the installed version and its
// file matches its checksum file.
bool CheckUpdateFile(const std::string& installedVersion, const CUpdateInfo& kept);
bool CheckUpdateFileChecksum(const CUpdateInfo& kept);
// The first line that is not blank, trimmed; empty when none or unreadable.
std::string ReadFirstLine(const std::string& fileName);
// The update server's reply read into a record (valid when it carries an
// update that passes the guards above).
CUpdateDownloadInfo ParseUpdateReply(const std::string& reply);
// Writes the checksum file and the record; false when either failed.
bool WriteUpdateInfo(const CUpdateDownloadInfo& info);
// The printable digest of a file's raw bytes, as the update service gives
// it; empty when the file cannot be read, is empty or is too large.
std::string UpdateFileDigest(const std::string& fileName);

// The download of an update waits in the per-user "temp" folder under this
// one name until its checksum is checked; a killed download's file (and its
// temporary file) is replaced by the next one.
inline constexpr const char* kUpdateDownloadPartName = "update.part";
std::string UpdateDownloadPartPath();
// Removes what killed downloads of earlier versions left in "temp": the
// update file's name plus ".part" or ".part.tmp".
void RemoveUpdateDownloadLeftovers();
// After `kept` was recorded: removes the update file the `earlier` record
// named and earlier downloads of the same update (same versions and
// extension), when they are update files of the worker's own in the same
// folder. Nothing else in "temp" is touched.
void RemoveSupersededUpdates(const CUpdateInfo& earlier, const CUpdateDownloadInfo& kept);

// The worker: owns and deletes its CUpdateThreadData; returns 0 (-1 without
// data).
int UpdateDownloadThread(void* data);

}  // namespace tazzle
