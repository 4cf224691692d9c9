// The level-sharing service's wire format, without any transfer: the form
// fields of each request in the order the service expects them, the download
// address, and the reading of the service's text replies.
//
// Requests name their action by one field whose value is "1". Replies are
// lines of a key ending in a colon and its value: lines are split at line
// feeds (empty ones dropped) and trimmed (leading blanks and tabs, trailing
// blanks, tabs and carriage returns); a line carries a key when it begins with
// it, colon included and letter case as written; the value is the rest of the
// line unchanged, so "logged_in: 1" has the value " 1"; a later line of the
// same key wins. The account-creation reply ends its keys at an "error:" line;
// each later line, untrimmed, adds "* ", its second ":"-separated piece (when
// it has two) and "\n" to the error text.
//
// Everything here is pure and safe on any thread; replies are untrusted text
// and any bytes are read without harm.
#pragma once

#include <string>

#include "tazzle_full/web/formfields.h"

namespace tazzle {

CFormFields MakeLoginForm(const std::string& email, const std::string& passwordHash);
CFormFields MakeAccountForm(const std::string& email, const std::string& userName,
                            const std::string& passwordHash);
CFormFields MakeUploadPartOneForm(const std::string& userId, const std::string& session,
                                  const std::string& levelName, const std::string& description,
                                  const std::string& tags);
CFormFields MakeUploadPartTwoForm(const std::string& userId, const std::string& session,
                                  const std::string& uploadId, const std::string& uploadSession);
CFormFields MakeUploadPartTwoFiles(const std::string& levelPngPath, const std::string& thumbnailPath);

// The script of every form request, appended to the service's base address.
extern const char* const kWebFormScript;

// base + "api_download.php?id=" ... "&session=" ... "&level_id=" ..., each
// value percent-encoded (letters, digits and "-._~" stay), so a value holding
// "&" or "=" reaches the service as one value.
std::string MakeDownloadUrl(const std::string& baseAddress, const std::string& userId,
                            const std::string& session, const std::string& levelId);
std::string PercentEncode(const std::string& value);

struct CLoginReply {
  std::string id;
  std::string session;
  std::string userName;
  std::string email;
  std::string userLevel;
  std::string loggedIn;
};

struct CAccountReply {
  std::string success;
  std::string data;
  bool hasError = false;  // an "error:" line came; the text may be empty
  std::string errorText;
};

struct CUploadReply {
  std::string uploadId;
  std::string uploadSession;  // part one only
  std::string uploadOk;       // part two only
};

CLoginReply ReadLoginReply(const std::string& reply);
CAccountReply ReadAccountReply(const std::string& reply);
CUploadReply ReadUploadPartOneReply(const std::string& reply);
CUploadReply ReadUploadPartTwoReply(const std::string& reply);

// The login rule: "logged_in:" exactly "1", and id, session, user name and
// e-mail all non-empty.
bool IsLoginAccepted(const CLoginReply& reply);
// The upload ends after part one only when its transfer failed and a value
// is missing; a reply that lacks one without a failure goes on to part two,
// whose reply decides.
bool EndsUploadAfterPartOne(const CUploadReply& first, bool transferFailed);
// The level was stored: "upload_ok:" exactly "1" and an "upload_id:".
bool IsUploadStored(const CUploadReply& second);

}  // namespace tazzle
