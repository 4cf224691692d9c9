// The sharing service's replies are outside text: every reader of them must
// take any bytes. A value never spans a line; the error block gives one
// "* ...\n" entry per line after the "error:" line; an accepted login has
// "logged_in:" exactly "1"; and the download address built from the same
// bytes keeps its three keys, each value encoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tazzle_full/web/webprotocol.h"

namespace {

void CheckOneLine(const std::string& value) {
  if (value.find('\n') != std::string::npos) std::abort();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);

  const tazzle::CLoginReply login = tazzle::ReadLoginReply(reply);
  for (const std::string* value : {&login.id, &login.session, &login.userName, &login.email, &login.userLevel,
                                   &login.loggedIn})
    CheckOneLine(*value);
  if (tazzle::IsLoginAccepted(login) && login.loggedIn != "1") std::abort();

  const tazzle::CAccountReply account = tazzle::ReadAccountReply(reply);
  CheckOneLine(account.success);
  CheckOneLine(account.data);
  if (!account.hasError && !account.errorText.empty()) std::abort();
  if (!account.errorText.empty() &&
      (account.errorText.compare(0, 2, "* ") != 0 || account.errorText.back() != '\n'))
    std::abort();

  const tazzle::CUploadReply one = tazzle::ReadUploadPartOneReply(reply);
  const tazzle::CUploadReply two = tazzle::ReadUploadPartTwoReply(reply);
  CheckOneLine(one.uploadId);
  CheckOneLine(one.uploadSession);
  CheckOneLine(two.uploadOk);

  const std::string url = tazzle::MakeDownloadUrl("https://x/", login.id, reply, account.data);
  if (Count(url, "&") != 2 || Count(url, "=") != 3) std::abort();
  return 0;
}
