/*
 * Writes and reads a one-file archive: a text header naming every entry, then the raw data blocks
 * in the same order. Packing collects entries in m_entries, checks that their numbers fit, then
 * walks the list twice, once for the header and once for the data, so the list must stay unchanged
 * between the two. Unpacking rebuilds that list from the header and consumes it from the front
 * while the stream moves through the blocks. Names are kept as they were collected, and the base
 * path is cut off only for the header, because the full name is needed to open the file again.
 */
#include "vemo/utils/archive/filepacker.h"

#include <cstdio>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include "vemo/io/filereading.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/archive/filepackerlistener.h"
#include "vemo/utils/archive/filepackerlisting.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

const std::size_t kLongestName = 1024;
const int kCountWidth = 4;
// ReadNumber4 reads both the entry count and the name lengths using kCountWidth, so these two
// widths have to stay equal.
const int kNameLengthWidth = 4;
const int kSizeWidth = 12;

// With width 4 the limit becomes 10000, so 9999 fits and 10000 does not. The limit itself stays
// within 64 bits for widths up to 18.
bool Fits(std::int64_t number, int width) {
  if (number < 0) return false;
  std::int64_t limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  return number < limit;
}

// Bytes from the read position to the end; the position is kept.
std::int64_t BytesLeft(std::istream& in) {
  const std::istream::pos_type here = in.tellg();
  // A stream that has already failed reports position -1 and counts as having nothing left.
  if (here < 0) return 0;
  in.seekg(0, std::ios::end);
  const std::istream::pos_type end = in.tellg();
  in.seekg(here);
  return end < here ? 0 : static_cast<std::int64_t>(end - here);
}

}  // namespace

bool CFilePacker::Pack(const std::string& archivePath, const std::string& folderPath,
                       bool recursive) {
  // Drops entries added earlier. To combine several folders or single files in one archive, call
  // the Add methods and then WriteArchive directly.
  ClearEntries();
  AddFolder(folderPath, recursive);
  return WriteArchive(archivePath);
}

bool CFilePacker::Unpack(const std::string& archivePath, const std::string& destination) {
  std::ifstream in(archivePath, std::ios::in | std::ios::binary);
  if (!in) {
    m_errorText += "Error! Could not open " + archivePath + "\n";
    return false;
  }
  // Leaves the stream at the first data byte, which is where Extract expects it.
  if (!ReadHeader(in)) return false;
  return Extract(in, destination);
}

void CFilePacker::AddFolder(const std::string& folderPath, bool recursive) {
  const std::string prefix =
      folderPath.size() >= 3 ? folderPath.substr(0, folderPath.size() - 3) : std::string();
  // Each recursion level has its own listing, so a nested call cannot disturb the cursor of the
  // loop that made it.
  CFilePackerListing listing;
  if (recursive) {
    listing.ListFolders(folderPath, false);
    while (!listing.IsAtEnd()) AddFolder(prefix + listing.GetNext() + "/*.*", true);
  }
  // Refills the same listing, so this must wait until the folder loop has used up its names.
  listing.ListFiles(folderPath, false);
  while (!listing.IsAtEnd()) {
    const std::string fileName = listing.GetNext();
    const std::string fullName = folderPath.size() > 3 ? prefix + fileName : fileName;
    // The size noted here is what both the header and the data block use later, even if the file
    // changes in between.
    const std::int32_t size = GetFileSize(fullName);
    std::printf("%s\n", fullName.c_str());
    m_entries.push_back(SEntry{fullName, size});
  }
}

void CFilePacker::AddFile(const std::string& path) {
  m_entries.push_back(SEntry{path, GetFileSize(path)});
}

// The given size is taken as it is; WriteData emits exactly that many bytes when it is positive.
void CFilePacker::AddEntry(const SEntry& entry) {
  m_entries.push_back(entry);
}

void CFilePacker::ClearEntries() {
  m_entries.clear();
}

void CFilePacker::SetBasePath(const std::string& basePath) {
  m_basePath = basePath;
}

// With base path "data/", the name "data/gfx/a.png" is first cut to "/gfx/a.png" and then stored
// as "gfx/a.png". A name that does not begin with the base path loses only its leading slashes.
std::string CFilePacker::StripBasePath(const std::string& name) const {
  std::string stored = name;
  if (!m_basePath.empty() && name.compare(0, m_basePath.size(), m_basePath) == 0)
    stored = name.substr(m_basePath.size() - 1);
  // A base path given with its trailing "/" would leave an absolute name that
  // unpacking refuses.
  const std::string::size_type first = stored.find_first_not_of('/');
  return first == std::string::npos ? std::string() : stored.substr(first);
}

// FormatNumber never shortens a number, so a count of 10000 would take five characters and shift
// every field behind it. Names are measured in their stored form, the one WriteHeader puts out.
bool CFilePacker::CheckFieldsFit() {
  if (!Fits(static_cast<std::int64_t>(m_entries.size()), kCountWidth)) {
    Fail("error - too many entries for one archive: " + std::to_string(m_entries.size()));
    return false;
  }
  for (const SEntry& entry : m_entries) {
    const std::string stored = StripBasePath(entry.name);
    if (!Fits(static_cast<std::int64_t>(stored.size()), kNameLengthWidth)) {
      Fail("error - filename does not fit its length field: " + stored.substr(0, 64) + "...");
      return false;
    }
    // A 32-bit size has at most ten digits, so only a negative one can fail here.
    if (!Fits(entry.size, kSizeWidth)) {
      Fail("error - size does not fit its field: " + stored);
      return false;
    }
  }
  return true;
}

bool CFilePacker::WriteArchive(const std::string& archivePath) {
  // Checked before the file is opened, so a refused archive leaves any
  // earlier file of that name as it was.
  if (!CheckFieldsFit()) return false;
  std::ofstream out(archivePath, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out) {
    m_errorText += "Error! Could not open " + archivePath + " for writing\n";
    return false;
  }
  WriteHeader(out);
  WriteData(out);
  // Closing flushes the buffered bytes. The state is tested afterwards so that a write error
  // appearing only at the flush still gives false.
  out.close();
  return !out.fail();
}

// One entry "a.txt" of 5 bytes gives "00010005a.txt000000000005".
void CFilePacker::WriteHeader(std::ostream& out) {
  out << FormatNumber(static_cast<std::int64_t>(m_entries.size()), kCountWidth);
  for (const SEntry& entry : m_entries) {
    const std::string stored = StripBasePath(entry.name);
    if (stored.size() > kLongestName) m_errorText += "error - filename too long\n\r";
    out << FormatNumber(static_cast<std::int64_t>(stored.size()), kNameLengthWidth) << stored
        << FormatNumber(entry.size, kSizeWidth);
  }
}

void CFilePacker::WriteData(std::ostream& out) {
  for (const SEntry& entry : m_entries) {
    // A file that cannot be read any more is written as zeros: the header has
    // already promised its size, and later entries must stay in step.
    std::unique_ptr<char[]> bytes = ReadWholeFile(entry.name, entry.size);
    // Tested after the read, so an empty entry whose file cannot be opened still leaves its
    // message.
    if (entry.size <= 0) continue;
    if (bytes == nullptr) bytes.reset(new char[entry.size]());
    out.write(bytes.get(), entry.size);
  }
}

bool CFilePacker::ReadHeader(std::istream& in) {
  ClearEntries();
  const std::int64_t count = ReadNumber4(in);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t nameLength = ReadNumber4(in);
    std::string name = ReadText(in, nameLength);
    if (nameLength > static_cast<std::int64_t>(kLongestName)) {
      m_errorText += "Buffer overflow!\n";
      // Kept, so that the data blocks stay in step, but nameless: Extract
      // refuses it.
      name.clear();
    }
    const std::int64_t size = ReadNumber12(in);
    // A short read leaves the stream failed, so this one test covers the name length, the name and
    // the size.
    if (!in) {
      ClearEntries();
      Fail("Archive refused: its header ends early");
      return false;
    }
    // Twelve digits reach 999999999999, far beyond the 2147483647 a 32-bit size holds, so this has
    // to come before the cast.
    if (size > std::numeric_limits<std::int32_t>::max()) {
      ClearEntries();
      Fail("Archive refused: an entry's size is larger than an entry can hold: " + name);
      return false;
    }
    m_entries.push_back(SEntry{name, static_cast<std::int32_t>(size)});
  }
  return true;
}

// Consumes m_entries: the list is empty on return, whatever the outcome.
bool CFilePacker::Extract(std::istream& in, const std::string& destination) {
  // Taken before the loop, because the list shrinks with each entry.
  const std::size_t total = m_entries.size();
  std::size_t done = 0;
  bool allWritten = true;
  while (!m_entries.empty()) {
    const SEntry entry = m_entries.front();
    m_entries.pop_front();
    *CLog::GetSingletonPtr() << EscapeControlCharacters(entry.name) << ", " << entry.size
                             << std::endl;

    // Comes before the buffer is allocated, so a claimed size never reserves more than the archive
    // still holds.
    if (entry.size > BytesLeft(in)) {
      // Everything after this entry is out of step as well.
      Fail("Archive entry refused, its size is larger than the bytes left: " +
           EscapeControlCharacters(entry.name));
      m_entries.clear();
      allWritten = false;
      break;
    }
    std::string why;
    if (!IsSafeRelativeName(entry.name, &why)) {
      Fail("Archive entry refused, " + why + ": " + EscapeControlCharacters(entry.name));
      // Steps over the refused entry's block so that the next entry starts at its own data.
      in.seekg(entry.size, std::ios::cur);
      allWritten = false;
    } else {
      std::vector<char> bytes(static_cast<std::size_t>(entry.size));
      if (entry.size > 0) in.read(bytes.data(), entry.size);
      WriteWholeFile(destination + "/" + entry.name, bytes.data(), entry.size);
    }
    ++done;
    // With four entries the listener gets 0.25, 0.5, 0.75 and 1. An entry refused for its size
    // leaves the loop earlier, so 1 is then not reached.
    if (m_listener != nullptr)
      m_listener->OnProgress(static_cast<float>(done) / static_cast<float>(total));
  }
  return allWritten;
}

std::unique_ptr<char[]> CFilePacker::ReadWholeFile(const std::string& path, std::int32_t size) {
  // A size of 0 still gives a non-null array, so null means only that the file could not be
  // opened.
  std::unique_ptr<char[]> bytes(new char[size > 0 ? size : 0]());
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in) {
    m_errorText += "Error! Could not open " + path + " for reading\n";
    return nullptr;
  }
  if (size > 0) in.read(bytes.get(), size);
  return bytes;
}

std::int32_t CFilePacker::GetFileSize(const std::string& path) {
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in) {
    m_errorText += "Error! Could not open " + path + "\n";
    return 0;
  }
  return GetStreamSize(in);
}

void CFilePacker::WriteWholeFile(const std::string& path, const char* bytes, std::int32_t count) {
  CreateFolderForFile(path);
  // Opened even when count is 0, so an empty entry still replaces or creates its file.
  std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
  if (out && count > 0) out.write(bytes, count);
}

void CFilePacker::CreateFolderForFile(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return;
  const std::string folder = path.substr(0, slash);
  CFilePackerListing listing;
  if (!listing.FolderExists(folder)) CreateFolder(folder);
}

std::string CFilePacker::ReadText(std::istream& in, std::int64_t length) {
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length), '\0');
  in.read(&text[0], length);
  // Cut to what really arrived: asking for 12 bytes with 7 left gives 7 characters and a failed
  // stream.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::int64_t CFilePacker::ReadNumber4(std::istream& in) {
  return ParseNumber(ReadText(in, kCountWidth));
}

std::int64_t CFilePacker::ReadNumber12(std::istream& in) {
  return ParseNumber(ReadText(in, kSizeWidth));
}

// 42 at width 4 becomes "0042".
std::string CFilePacker::FormatNumber(std::int64_t number, int width) {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

std::int64_t CFilePacker::ParseNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::int64_t number = 0;
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Below this bound, number * 10 + 9 cannot overflow. "12x4" parses as 12, because the loop
    // stops at the first other character.
    if (number > (largest - 9) / 10) return largest;  // longer than any field
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

void CFilePacker::NormalizeSlashes(std::string& path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  // "a\b\" ends as "a/b", while paths of one or two characters, such as "/" or "./", keep their
  // slash.
  if (path.size() > 2 && path.back() == '/') path.pop_back();
}

// Reports to both the error text and the log; places that append to m_errorText directly reach
// only the text.
void CFilePacker::Fail(const std::string& message) {
  m_errorText += message + "\n";
  CLog::GetSingletonPtr()->Error() << message << std::endl;
}

}  // namespace vemo
