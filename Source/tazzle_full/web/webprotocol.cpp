/*
 * Turns requests to the level-sharing service into ordered name and value pairs, and turns its
 * text replies back into small records. The Make functions append fields one by one, so the order
 * of the calls is the order of the form. The readers bind a table of keys to members of a local
 * reply, run each line of the text through it and return the filled record. A key that never came
 * leaves its member empty, and the three yes-or-no functions at the end rely on that to tell a
 * missing value. Nothing is kept between calls.
 */
#include "tazzle_full/web/webprotocol.h"

namespace tazzle {

const char* const kWebFormScript = "api_quillbarrow.php";

namespace {

// The reply's lines, split at line feeds with empty pieces dropped, untrimmed.
std::vector<std::string> SplitDropEmpty(const std::string& text, char separator) {
  // With end set to the text's size for the last piece, start becomes size + 1 and the loop ends.
  // A text ending in the separator gets one more pass with start equal to size, which adds
  // nothing.
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string TrimReplyLine(const std::string& line) {
  size_t first = 0;
  while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
  // The bound on first keeps a line of blanks from running past its start; it comes out empty. So
  // does the lone "\r" left by an empty line with a CR LF ending, and it then matches no key.
  size_t last = line.size();
  while (last > first && (line[last - 1] == ' ' || line[last - 1] == '\t' || line[last - 1] == '\r'))
    --last;
  return line.substr(first, last - first);
}

// The value pointers lead into the caller's local variables, so a table must not outlive the
// reader function that builds it.
struct CKeyTarget {
  const char* key;
  std::string* value;
};

// The first key of the table that begins the line takes the rest of it.
bool TakeKeyedValue(const std::string& line, const CKeyTarget* targets, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const std::string key = targets[i].key;
    // compare clamps the length to the line's end, so a line shorter than the key just fails to
    // match, and substr is reached only when the whole key is there.
    if (line.compare(0, key.size(), key) == 0) {
      *targets[i].value = line.substr(key.size());
      return true;
    }
  }
  return false;
}

void ReadKeyedReply(const std::string& reply, const CKeyTarget* targets, size_t count) {
  for (const std::string& line : SplitDropEmpty(reply, '\n'))
    TakeKeyedValue(TrimReplyLine(line), targets, count);
}

void AddField(CFormFields* fields, const char* name, const std::string& value) {
  fields->emplace_back(name, value);
}

}  // namespace

CFormFields MakeLoginForm(const std::string& email, const std::string& passwordHash) {
  CFormFields fields;
  AddField(&fields, "email", email);
  AddField(&fields, "pass", passwordHash);
  AddField(&fields, "sublogin", "1");
  return fields;
}

CFormFields MakeAccountForm(const std::string& email, const std::string& userName,
                            const std::string& passwordHash) {
  CFormFields fields;
  AddField(&fields, "email", email);
  AddField(&fields, "user", userName);
  AddField(&fields, "pass", passwordHash);
  AddField(&fields, "subjoin", "1");
  return fields;
}

CFormFields MakeUploadPartOneForm(const std::string& userId, const std::string& session,
                                  const std::string& levelName, const std::string& description,
                                  const std::string& tags) {
  CFormFields fields;
  AddField(&fields, "id", userId);
  AddField(&fields, "session", session);
  AddField(&fields, "levelname", levelName);
  AddField(&fields, "description", description);
  AddField(&fields, "tags", tags);
  AddField(&fields, "subupload_part1", "1");
  return fields;
}

CFormFields MakeUploadPartTwoForm(const std::string& userId, const std::string& session,
                                  const std::string& uploadId, const std::string& uploadSession) {
  CFormFields fields;
  AddField(&fields, "id", userId);
  AddField(&fields, "session", session);
  AddField(&fields, "upload_id", uploadId);
  AddField(&fields, "upload_session", uploadSession);
  AddField(&fields, "subupload_part2", "1");
  return fields;
}

CFormFields MakeUploadPartTwoFiles(const std::string& levelPngPath, const std::string& thumbnailPath) {
  CFormFields files;
  AddField(&files, "file", levelPngPath);
  AddField(&files, "thumbnail", thumbnailPath);
  return files;
}

std::string PercentEncode(const std::string& value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  // The unsigned type matters: bytes from 0x80 up would be negative in a signed char, and the
  // shift below would index outside kDigits. Byte 0xE9 gives digits 14 and 9, so "%E9"; a space
  // gives "%20".
  for (unsigned char c : value) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded.push_back(static_cast<char>(c));
    } else {
      encoded.push_back('%');
      encoded.push_back(kDigits[c >> 4]);
      encoded.push_back(kDigits[c & 0x0f]);
    }
  }
  return encoded;
}

std::string MakeDownloadUrl(const std::string& baseAddress, const std::string& userId,
                            const std::string& session, const std::string& levelId) {
  // The base address goes in unencoded and nothing is put between it and the script name, so it
  // must bring its own closing slash.
  return baseAddress + "api_download.php?id=" + PercentEncode(userId) +
         "&session=" + PercentEncode(session) + "&level_id=" + PercentEncode(levelId);
}

CLoginReply ReadLoginReply(const std::string& reply) {
  CLoginReply read;
  const CKeyTarget targets[] = {{"id:", &read.id},           {"game_session:", &read.session},
                                {"username:", &read.userName}, {"email:", &read.email},
                                {"userlevel:", &read.userLevel}, {"logged_in:", &read.loggedIn}};
  ReadKeyedReply(reply, targets, sizeof(targets) / sizeof(targets[0]));
  return read;
}

CAccountReply ReadAccountReply(const std::string& reply) {
  CAccountReply read;
  std::string errorLine;
  const CKeyTarget targets[] = {
      {"error:", &errorLine}, {"success:", &read.success}, {"data:", &read.data}};
  const std::vector<std::string> lines = SplitDropEmpty(reply, '\n');
  size_t next = 0;
  // The increment still runs after the error line sets hasError, so next then stands on the line
  // after it, where the second loop starts. Without an error line this loop uses up all lines and
  // the error text stays empty.
  for (; next < lines.size() && !read.hasError; ++next) {
    const std::string line = TrimReplyLine(lines[next]);
    if (!TakeKeyedValue(line, targets, sizeof(targets) / sizeof(targets[0]))) continue;
    if (line.compare(0, 6, "error:") == 0) read.hasError = true;
  }
  for (; next < lines.size(); ++next) {
    // Empty pieces are dropped before counting: "user: taken" adds "*  taken", "a:b:c" adds only
    // "b", and ":x" has a single piece and adds a bare "* ".
    const std::vector<std::string> pieces = SplitDropEmpty(lines[next], ':');
    read.errorText += "* ";
    if (pieces.size() >= 2) read.errorText += pieces[1];
    read.errorText += "\n";
  }
  return read;
}

CUploadReply ReadUploadPartOneReply(const std::string& reply) {
  CUploadReply read;
  const CKeyTarget targets[] = {{"upload_id:", &read.uploadId},
                                {"upload_session:", &read.uploadSession}};
  ReadKeyedReply(reply, targets, sizeof(targets) / sizeof(targets[0]));
  return read;
}

CUploadReply ReadUploadPartTwoReply(const std::string& reply) {
  CUploadReply read;
  const CKeyTarget targets[] = {{"upload_id:", &read.uploadId}, {"upload_ok:", &read.uploadOk}};
  ReadKeyedReply(reply, targets, sizeof(targets) / sizeof(targets[0]));
  return read;
}

bool IsLoginAccepted(const CLoginReply& reply) {
  // The user level is not required, so a reply without it can still be accepted.
  return reply.loggedIn == "1" && !reply.id.empty() && !reply.session.empty() &&
         !reply.userName.empty() && !reply.email.empty();
}

bool EndsUploadAfterPartOne(const CUploadReply& first, bool transferFailed) {
  // A failed transfer that still delivered both values returns false, since part two has what it
  // needs.
  return transferFailed && (first.uploadId.empty() || first.uploadSession.empty());
}

bool IsUploadStored(const CUploadReply& second) {
  return !second.uploadId.empty() && second.uploadOk == "1";
}

}  // namespace tazzle
