// Feeds arbitrary bytes to the update downloader's kept record. The input is
// cut at its lines "@@" into up to four parts: the record
// "updates/update_info.xml" of the per-user folder, its checksum file
// "updates/checksum.txt", the update file "temp/update.bin" and an update
// server's reply. "$DIR/" in the record stands for the per-user folder, so
// that inputs can name those files, and the FIFO "temp/fifo" kept there. The
// record is read as the downloader task reads it and checked as its worker
// checks it first, for the version the record applies to; a reply that
// carries an update is recorded as the worker records it and read back.
// A fifth part, cut at its zero bytes, gives the update-from version, the
// update-to version and the update file's name of a record written straight
// from the input (any bytes but zero, as a home folder's name may hold): the
// file is only named, never written.
// A crash, leak, hang or sanitizer report is a finding; so is a kept update
// taken as intact whose checksum is not the digest of its file, a written
// record that is not well-formed (a hand check of the one line the writer
// makes), and one that reads back with other values.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzzsupport.h"
#include "tazzle_full/web/updatedownload.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/digest/digest.h"
#include "vemo/utils/string/stringutils.h"

using fuzzsupport::WriteAll;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Parts(const std::string& text) {
  std::vector<std::string> parts(1);
  std::string::size_type from = 0;
  while (parts.size() < 5) {
    const std::string::size_type at = text.find("\n@@\n", from);
    if (at == std::string::npos) break;
    parts.back() = text.substr(from, at - from);
    parts.emplace_back();
    from = at + 4;
  }
  parts.back() = text.substr(from);
  parts.resize(5);
  return parts;
}

// The per-user folder ("$DIR/"), with the FIFO made once.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::string& home = fuzzsupport::Home();
    if (chdir(home.c_str()) != 0) std::abort();
    const std::string fifo = vemo::GetTempPath("fifo");
    if (::mkfifo(fifo.c_str(), 0600) != 0) std::abort();
    vemo::GetWritePath("updates/checksum.txt");
    return home + "/.Tazzle/";
  }();
  return folder;
}

void CheckKept(const std::string& installed, const tazzle::CUpdateInfo& kept) {
  if (!tazzle::CheckUpdateFile(installed, kept)) return;
  const std::string checksum = tazzle::ReadFirstLine(kept.checksumFile);
  fuzzsupport::Check(
      !checksum.empty() &&
          checksum == vemo::DigestString(ReadAll(kept.fileName), tazzle::kUpdateChecksumLength),
      "a kept update taken as intact whose checksum does not match");
}

void CheckRecorded(const std::string& reply) {
  tazzle::CUpdateDownloadInfo info = tazzle::ParseUpdateReply(reply);
  if (!info.valid) return;
  info.checksumFilePath = vemo::GetWritePath("updates/checksum.txt");
  info.updateRecordPath = vemo::GetWritePath("updates/update_info.xml");
  info.localFile =
      vemo::GetTempPath("abcdefghc" + info.updateFrom + "c" + info.updateTo + "." + info.extension);
  fuzzsupport::Check(tazzle::WriteUpdateInfo(info), "the record could not be written");
  const tazzle::CUpdateInfo kept = tazzle::ReadKeptUpdate();
  fuzzsupport::Check(
      kept.updateFromVersion == info.updateFrom && kept.updateVersion == info.updateTo &&
          kept.checksumFile == info.checksumFilePath && kept.fileName == info.localFile,
      "a written record read back differently");
  std::string checksum = info.checksum;
  vemo::TrimWhiteSpace(checksum);
  fuzzsupport::Check(tazzle::ReadFirstLine(info.checksumFilePath) == checksum,
                     "the checksum file reads back differently");
  CheckKept(info.updateFrom, kept);
}

// Whether `text` is the record as XML has it: "<UpdateInfo ", attributes
// `name="value" ` whose values hold no "<", no double quote and no line feed
// (the engine's reader reads a tag within one line) and whose every "&"
// starts one of the five predefined entities or "&#10;", then ">", a line
// feed, "</UpdateInfo>" and a line feed. Control characters other than the
// line feed are left as they stand: a path may hold them, and the engine's
// reader gives them back.
bool IsWellFormedRecord(const std::string& text) {
  static const char* const kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#10;"};
  const std::string start = "<UpdateInfo ";
  const std::string end = ">\n</UpdateInfo>\n";
  if (text.compare(0, start.size(), start) != 0) return false;
  std::string::size_type at = start.size();
  while (at < text.size() && text[at] != '>') {
    const std::string::size_type equals = text.find("=\"", at);
    if (equals == std::string::npos || equals == at) return false;
    for (std::string::size_type i = at; i < equals; ++i)
      if (!(std::islower(static_cast<unsigned char>(text[i])) || text[i] == '_')) return false;
    const std::string::size_type close = text.find('"', equals + 2);
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ' ') return false;
    for (std::string::size_type i = equals + 2; i < close; ++i) {
      if (text[i] == '<' || text[i] == '\n') return false;
      if (text[i] != '&') continue;
      bool entity = false;
      for (const char* known : kEntities) entity = entity || text.compare(i, std::strlen(known), known) == 0;
      if (!entity) return false;
    }
    at = close + 2;
  }
  return text.size() - at == end.size() && text.compare(at, end.size(), end) == 0;
}

// Writes a record from `values` (versions and file name; the checksum file
// is the per-user one) and reads it back.
void CheckWrittenFromInput(const std::string& values) {
  std::vector<std::string> fields(1);
  for (char c : values) {
    if (c == '\0' && fields.size() < 3)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  fields.resize(3);
  tazzle::CUpdateDownloadInfo info;
  info.checksum = "0123456789abcdef0123456789abcdef";
  info.updateFrom = fields[0];
  info.updateTo = fields[1];
  info.localFile = fields[2];
  info.checksumFilePath = vemo::GetWritePath("updates/checksum.txt");
  info.updateRecordPath = vemo::GetWritePath("updates/update_info.xml");
  fuzzsupport::Check(tazzle::WriteUpdateInfo(info), "the record could not be written");
  fuzzsupport::Check(IsWellFormedRecord(ReadAll(info.updateRecordPath)), "a written record is not well-formed");
  const tazzle::CUpdateInfo kept = tazzle::ReadKeptUpdate();
  fuzzsupport::Check(kept.updateFromVersion == info.updateFrom && kept.updateVersion == info.updateTo &&
                         kept.checksumFile == info.checksumFilePath && kept.fileName == info.localFile,
                     "a record written from the input read back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string& folder = Folder();
  std::vector<std::string> parts = Parts(std::string(reinterpret_cast<const char*>(data), size));
  std::string& record = parts[0];
  for (std::string::size_type at = record.find("$DIR/"); at != std::string::npos;
       at = record.find("$DIR/", at + folder.size()))
    record.replace(at, 5, folder);
  WriteAll(vemo::GetWritePath("updates/update_info.xml"), record);
  WriteAll(vemo::GetWritePath("updates/checksum.txt"), parts[1]);
  WriteAll(vemo::GetTempPath("update.bin"), parts[2]);

  const tazzle::CUpdateInfo kept = tazzle::ReadKeptUpdate();
  CheckKept(kept.updateFromVersion, kept);
  CheckKept("00.00.55", kept);
  CheckRecorded(parts[3]);
  if (!parts[4].empty()) CheckWrittenFromInput(parts[4]);
  return 0;
}
