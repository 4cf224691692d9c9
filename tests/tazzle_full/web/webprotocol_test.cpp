#include "tazzle_full/web/webprotocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LoginCase {
  const char* reply;
  bool accepted;
  const char* id;
  const char* session;
};

TEST(WebProtocol, LoginReplyCases) {
  const LoginCase kCases[] = {
      {"id:7\ngame_session:s1\nusername:ann\nemail:a@b\nuserlevel:2\nlogged_in:1\n", true, "7", "s1"},
      // Carriage returns and blanks around lines are trimmed away.
      {"  id:7\r\n\tgame_session:s1 \r\nusername:ann\r\nemail:a@b\r\nlogged_in:1\r\n", true, "7", "s1"},
      // A blank after the colon is part of the value.
      {"id:7\ngame_session:s1\nusername:ann\nemail:a@b\nlogged_in: 1\n", false, "7", "s1"},
      // No user name: not logged in, the rest is still read.
      {"id:7\ngame_session:s1\nemail:a@b\nlogged_in:1\n", false, "7", "s1"},
      // No e-mail, or an empty one: not logged in either.
      {"id:7\ngame_session:s1\nusername:ann\nlogged_in:1\n", false, "7", "s1"},
      {"id:7\ngame_session:s1\nusername:ann\nemail:\nlogged_in:1\n", false, "7", "s1"},
      // No session.
      {"id:7\nusername:ann\nemail:a@b\nlogged_in:1\n", false, "7", ""},
      {"id:7\ngame_session:s1\nusername:ann\nemail:a@b\nlogged_in:11\n", false, "7", "s1"},
      // Keys are matched in their letter case only.
      {"ID:7\ngame_session:s1\nusername:ann\nemail:a@b\nlogged_in:1\n", false, "", "s1"},
      // The last line of a key wins; unknown lines and empty lines are ignored.
      {"id:1\n\n\nnoise\nid:2\ngame_session:s1\nusername:u\nemail:e\nlogged_in:0\nlogged_in:1", true, "2",
       "s1"},
      {"", false, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reply);
    const tazzle::CLoginReply read = tazzle::ReadLoginReply(c.reply);
    EXPECT_EQ(tazzle::IsLoginAccepted(read), c.accepted);
    EXPECT_EQ(read.id, c.id);
    EXPECT_EQ(read.session, c.session);
  }
}

TEST(WebProtocol, LoginReplyCarriesTheOtherFields) {
  const tazzle::CLoginReply read =
      tazzle::ReadLoginReply("username:ann\nemail:a@b.c\nuserlevel:5\nlogged_in:1\n");
  EXPECT_EQ(read.userName, "ann");
  EXPECT_EQ(read.email, "a@b.c");
  EXPECT_EQ(read.userLevel, "5");
  EXPECT_EQ(read.loggedIn, "1");
}

struct AccountCase {
  const char* reply;
  const char* success;
  const char* data;
  bool hasError;
  const char* errorText;
};

TEST(WebProtocol, AccountReplyAndItsErrorBlock) {
  const AccountCase kCases[] = {
      {"success:1\ndata:welcome\n", "1", "welcome", false, ""},
      {"success:0\n", "0", "", false, ""},
      // Field, colon, message: the message; two colons: the text between them;
      // no colon, or only a leading one: nothing.
      {"success:1\nerror:\nemail: taken\nuser:short:x\nplain\n:only\n", "1", "", true,
       "*  taken\n* short\n* \n* \n"},
      // A reply that ends with the "error:" line still fails, with no text.
      {"success:0\nerror:", "0", "", true, ""},
      // Keys after the error line are error lines, not keys.
      {"error:ignored text\nsuccess:1\n", "", "", true, "* 1\n"},
      // Inside the block the carriage return stays with its piece.
      {"error:\r\nemail:bad\r\n", "", "", true, "* bad\r\n"},
      {"Success:1\nDATA:x\n", "", "", false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reply);
    const tazzle::CAccountReply read = tazzle::ReadAccountReply(c.reply);
    EXPECT_EQ(read.success, c.success);
    EXPECT_EQ(read.data, c.data);
    EXPECT_EQ(read.hasError, c.hasError);
    EXPECT_EQ(read.errorText, c.errorText);
  }
}

TEST(WebProtocol, UploadRepliesReadTheirOwnKeys) {
  const tazzle::CUploadReply one =
      tazzle::ReadUploadPartOneReply("upload_id:u9\nupload_session:t\nupload_ok:1\n");
  EXPECT_EQ(one.uploadId, "u9");
  EXPECT_EQ(one.uploadSession, "t");
  EXPECT_EQ(one.uploadOk, "");
  const tazzle::CUploadReply two =
      tazzle::ReadUploadPartTwoReply("upload_session:t\nupload_id:L42\nupload_ok:1\n");
  EXPECT_EQ(two.uploadId, "L42");
  EXPECT_EQ(two.uploadSession, "");
  EXPECT_EQ(two.uploadOk, "1");
}

TEST(WebProtocol, UploadReplyRules) {
  const struct {
    const char* reply;
    bool transferFailed;
    bool endsAfterPartOne;
  } kPartOne[] = {
      {"upload_id:u1\nupload_session:t\n", false, false},
      {"upload_id:u1\nupload_session:t\n", true, false},
      {"upload_id:u1\n", true, true},
      {"upload_id:u1\nupload_session:\n", true, true},
      {"upload_session:t\n", true, true},
      {"", true, true},
      // Without a failed transfer part two decides.
      {"upload_id:u1\n", false, false},
      {"", false, false},
  };
  for (const auto& c : kPartOne) {
    SCOPED_TRACE(std::string(c.reply) + (c.transferFailed ? " (failed)" : ""));
    EXPECT_EQ(tazzle::EndsUploadAfterPartOne(tazzle::ReadUploadPartOneReply(c.reply), c.transferFailed),
              c.endsAfterPartOne);
  }
  const struct {
    const char* reply;
    bool stored;
  } kPartTwo[] = {
      {"upload_id:L1\nupload_ok:1\n", true},
      {"upload_ok:1\nupload_id:L1\r\n", true},
      {"upload_ok:1\n", false},
      {"upload_id:\nupload_ok:1\n", false},
      {"upload_id:L1\nupload_ok:0\n", false},
      {"upload_id:L1\nupload_ok:11\n", false},
      {"upload_id:L1\nupload_ok: 1\n", false},
      {"upload_id:L1\n", false},
      {"upload_id:L1\nupload_session:1\n", false},
  };
  for (const auto& c : kPartTwo) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(tazzle::IsUploadStored(tazzle::ReadUploadPartTwoReply(c.reply)), c.stored);
  }
}

TEST(WebProtocol, FormsKeepTheServicesFieldOrder) {
  auto names = [](const tazzle::CFormFields& fields) {
    std::string joined;
    for (const auto& f : fields) joined += f.first + "=" + f.second + ";";
    return joined;
  };
  EXPECT_EQ(names(tazzle::MakeLoginForm("e", "h")), "email=e;pass=h;sublogin=1;");
  EXPECT_EQ(names(tazzle::MakeAccountForm("e", "u", "h")), "email=e;user=u;pass=h;subjoin=1;");
  EXPECT_EQ(names(tazzle::MakeUploadPartOneForm("i", "s", "n", "d", "")),
            "id=i;session=s;levelname=n;description=d;tags=;subupload_part1=1;");
  EXPECT_EQ(names(tazzle::MakeUploadPartTwoForm("i", "s", "u", "v")),
            "id=i;session=s;upload_id=u;upload_session=v;subupload_part2=1;");
  EXPECT_EQ(names(tazzle::MakeUploadPartTwoFiles("a.png", "b_tz_th.png")),
            "file=a.png;thumbnail=b_tz_th.png;");
}

TEST(WebProtocol, DownloadAddressEncodesEachValue) {
  EXPECT_EQ(tazzle::MakeDownloadUrl("https://x/", "7", "s-1", "ab"),
            "https://x/api_download.php?id=7&session=s-1&level_id=ab");
  EXPECT_EQ(tazzle::MakeDownloadUrl("https://x/", "7", "a b", "1&level_id=2=3"),
            "https://x/api_download.php?id=7&session=a%20b&level_id=1%26level_id%3D2%3D3");
  EXPECT_EQ(tazzle::PercentEncode("\xff/~._-Az9"), "%FF%2F~._-Az9");
}

}  // namespace
