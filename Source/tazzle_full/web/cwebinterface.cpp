/*
 * Carries the player's logins, account creations, uploads and level downloads to CWebApiData and
 * turns their outcomes into console lines that open pop-ups or play a level. The request methods
 * note what they wait for; a scheduled job then calls Update, which polls, passes finished
 * requests to the On... handlers and checks the time limits. Logins, accounts and uploads are
 * counted by kind, while downloads are tracked by local path. An action that needs a login parks
 * its console line in myPendingCommand, which OnLoginDone runs.
 */
#include "tazzle_full/web/cwebinterface.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/consoletext.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/web/cerrorinfo.h"
#include "tazzle_full/web/cwebfilecache.h"
#include "tazzle_full/web/levelpicture.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/web_api.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/timer.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

const char kLoginPopUp[] = "Game::OpenPopUp(\"popup_login\")";

unsigned int Now() {
  return vemo::CTimer::GetGlobalTimer()->GetMilliseconds();
}

// The result is already quoted for a console line; quoting it again would put the quotes into the
// shown text.
std::string Text(const std::string& key) {
  return QuoteConsoleText(GetLocalizedText(key));
}

// "Game::OpenPopUp("popup_connecting", "<first>", "<second>")"; the texts
// are quoted by the caller.
std::string ConnectingLine(const std::string& quotedFirst, const std::string& quotedSecond) {
  return "Game::OpenPopUp(\"popup_connecting\", " + quotedFirst + ", " + quotedSecond + ")";
}

COptionsGame* GameOptions() {
  return CGlobalOptions::GetSingletonPtr()->gameOptions;
}

}  // namespace

void CWebInterface::CUpdateWebInterface::Update() {
  if (myOwner != nullptr) myOwner->Update();
}

CWebInterface::CWebInterface() {
  myUpdater = new CUpdateWebInterface(this);
  myUpdater->SetInterval(kPollMilliseconds);
  myUpdater->Start();
  LoadUserInfoFile(&myUserInfo);
}

CWebInterface::~CWebInterface() {
  // The scheduler deletes the job at its next visit; it must not step a
  // web interface that is gone. At program exit the kernel may have
  // deleted it already.
  if (!vemo::CAutoList<vemo::CFakeThread>::Contains(myUpdater)) return;
  myUpdater->Forget();
  myUpdater->Kill();
}

bool CWebInterface::IsLoggedIn() const {
  return CWebApiData::GetSingletonPtr()->GetUserData().loggedIn;
}

// Update does no polling while this holds, so a new kind of request must be counted here or its
// result would not be fetched.
bool CWebInterface::IsIdle() const {
  return !myLogin.Awaited() && !myAccount.Awaited() && !myUpload.Awaited() && myPendingDownloads.empty();
}

std::string CWebInterface::CacheKey(const std::string& levelId) {
  return "tz://" + levelId;
}

bool CWebInterface::IsDownloadingLevel(const std::string& cacheKey) const {
  for (const auto& pending : myPendingDownloads)
    if (pending.second.cacheKey == cacheKey) return true;
  return false;
}

// Decides whether a finished download becomes a cache entry. The level text must be found in the
// picture and parse as XML; the tree serves just as that test and is freed at once. A file that
// fails is removed from disk, and `why` is filled only when the level comes from a newer game,
// otherwise it stays as the caller passed it.
bool CWebInterface::KeepDownloadedLevel(const std::string& cacheKey, const std::string& localPath,
                                        std::string* why) {
  // A level saved by a newer game still opens when it reads; the record
  // only says why it did not.
  CErrorInfo error;
  const std::string text = LoadLevelTextFromPng(localPath, &error);
  vemo::CXmlNode* level = text.empty() ? nullptr : vemo::XmlParseStringToTree(text);
  if (level != nullptr) {
    vemo::CXmlNode::DeleteNode(level);
    CWebFileCache::Get()->Add(cacheKey, localPath);
    return true;
  }
  vemo::CLog::GetSingletonPtr()->Warning()
      << "The downloaded level is no level picture: " << vemo::EscapeControlCharacters(localPath) << std::endl;
  // The player is told when the level is a newer game's, also when its
  // checksum fails too (a newer game may carry its level otherwise); other
  // faults are a failed download.
  const std::string newer = NewerGameVersionOfPng(localPath);
  if (!newer.empty()) *why = kNewerGameMessage + newer;
  std::error_code ignored;
  std::filesystem::remove(localPath, ignored);
  return false;
}

// Requests of one kind share a single start time, so a second one restarts the time limit for
// both.
void CWebInterface::Await(CAwaited* request) {
  ++request->outstanding;
  request->start = Now();
}

// Matches a result to a waiting request by count, not identity. After a time-out has set the count
// to 0, a late result returns false here and the caller drops it, so the player does not get a
// second message.
bool CWebInterface::TakeAwaited(CAwaited* request, const char* kind) {
  if (!request->Awaited()) {
    // It came after its time-out.
    vemo::CLog::GetSingletonPtr()->Debug() << "A " << kind << " result came that nothing waits for" << std::endl;
    return false;
  }
  --request->outstanding;
  return true;
}

bool CWebInterface::TimedOut(const CAwaited& request, unsigned int limit, unsigned int now) const {
  // Unsigned subtraction stays right when the millisecond clock wraps: a start of 4294967290 and a
  // now of 10 give 16 elapsed. A request exactly at the limit is still waited for.
  return request.Awaited() && now - request.start > limit;
}

// `message` is quoted here, but `buttonLine` goes between plain quotes as it is, so it must hold
// no quotes itself. That is why callers write Game::OpenPopUp(popup_login) with a bare name.
void CWebInterface::MessageBox(const std::string& message, const std::string& buttonLine) {
  RunConsoleCommand("Game::OpenPopUp(\"popup_messagebox\", " + QuoteConsoleText(message) + ", \"" +
                    buttonLine + "\")");
}

void CWebInterface::Update() {
  if (IsIdle()) return;
  CWebApiData* api = CWebApiData::GetSingletonPtr();
  // Results are handled before the time limits, so one that arrives in the same step as its limit
  // still counts as an answer.
  if (api->Poll()) HandleFinished();
  CheckTimeouts();
}

void CWebInterface::HandleFinished() {
  CWebApiData* api = CWebApiData::GetSingletonPtr();
  // The files are also listed with their requests.
  api->TakeDownloadedFiles();
  for (const CWebApiData::CFinishedRequest& done : api->TakeFinishedRequests()) {
    switch (done.kind) {
      case CWebApiData::RequestKind::kLogin: {
        if (!TakeAwaited(&myLogin, "login")) break;
        const CWebApiData::CUserData& user = api->GetUserData();
        // A reply without an error can still lack an id or a session, and then it counts as a
        // failed login with the general text. An error's own message takes precedence over that
        // text.
        if (!user.loginFailed && !user.id.empty() && !user.session.empty() && !done.error.failed)
          OnLoginDone();
        else if (done.error.failed)
          OnLoginFailed(done.error.message);
        else
          OnLoginFailed(GetLocalizedText("LOL_SORRY,_EMAIL_ADDRESS"));
        break;
      }
      case CWebApiData::RequestKind::kCreateAccount:
        if (!TakeAwaited(&myAccount, "account")) break;
        // A refusal by the server and a failed transfer are told apart: the transfer error brings
        // its own message, the refusal gets the general one.
        if (done.result.status != CWebApiData::REQUEST_REFUSED && !done.error.failed)
          OnCreateAccountDone();
        else if (done.error.failed)
          OnCreateAccountFailed(done.error.message);
        else
          OnCreateAccountFailed(GetLocalizedText("LOL_SORRY,_COULDN'T_REGISTER"));
        break;
      case CWebApiData::RequestKind::kUpload:
        if (!TakeAwaited(&myUpload, "upload")) break;
        if (done.result.status != CWebApiData::REQUEST_REFUSED && !done.error.failed)
          OnUploadDone(done.result.data);
        else
          OnUploadFailed();
        break;
      case CWebApiData::RequestKind::kDownload:
        if (!done.error.failed) {
          OnFileDownloaded(done.fileName);
        } else if (myPendingDownloads.erase(done.fileName) > 0) {
          // Nothing of a failed transfer stays in the cache.
          std::error_code ignored;
          std::filesystem::remove(done.fileName, ignored);
          OnDownloadFailed();
        }
        break;
    }
  }
}

// Ends the waits that ran too long. Setting a count to 0 gives up on all outstanding requests of
// that kind with one message, and it happens before the handler runs, so the handler sees the wait
// as over.
void CWebInterface::CheckTimeouts() {
  const unsigned int now = Now();
  if (TimedOut(myLogin, kRequestTimeoutMilliseconds, now)) {
    myLogin.outstanding = 0;
    OnLoginFailed(GetLocalizedText("LOL_NO_REPLY_FROM"));
  }
  if (TimedOut(myAccount, kRequestTimeoutMilliseconds, now)) {
    myAccount.outstanding = 0;
    OnCreateAccountFailed(GetLocalizedText("LOL_NO_REPLY_FROM"));
  }
  if (TimedOut(myUpload, kUploadTimeoutMilliseconds, now)) {
    myUpload.outstanding = 0;
    OnUploadFailed();
  }
  // Several downloads may expire in one pass; the flag gathers them into a single message, shown
  // after the loop so that no handler runs while the map is being walked.
  bool downloadTimedOut = false;
  for (auto it = myPendingDownloads.begin(); it != myPendingDownloads.end();) {
    if (now - it->second.start > kDownloadTimeoutMilliseconds) {
      it = myPendingDownloads.erase(it);
      downloadTimedOut = true;
    } else {
      ++it;
    }
  }
  if (downloadTimedOut) OnDownloadFailed();
}

// Starts a login with a typed password or, when `withHash` is set, with a stored hash. Empty input
// is answered at once through OnLoginFailed and sends nothing. The hash form opens no connecting
// pop-up; the outcome of both forms comes later through Update.
void CWebInterface::Login(const std::string& email, const std::string& passwordOrHash, bool withHash) {
  if (email.empty()) {
    OnLoginFailed(GetLocalizedText("LOL_PLEASE_ENTER_A"));
    return;
  }
  if (passwordOrHash.empty()) {
    OnLoginFailed(GetLocalizedText("LOL_PLEASE_ENTER_YOUR"));
    return;
  }
  CWebApiData* api = CWebApiData::GetSingletonPtr();
  if (withHash) {
    api->LoginWithHash(email, passwordOrHash);
  } else {
    RunConsoleCommand(ConnectingLine(Text("LOL_CONNECTING_TO..."), QuoteConsoleText(email)));
    api->Login(email, passwordOrHash);
  }
  Await(&myLogin);
}

// Does nothing in offline mode or when a login exists. A remembered player is logged in with the
// stored hash, and others get the login pop-up.
void CWebInterface::AutoLogin() {
  if (GameOptions()->playOffline) return;
  if (IsLoggedIn()) return;
  if (myUserInfo.rememberMe)
    Login(myUserInfo.email, myUserInfo.passwordHash, true);
  else
    RunConsoleCommand(kLoginPopUp);
}

void CWebInterface::UploadLevel(const std::string& levelImagePath) {
  std::string quoted;
  // Quoting can fail for a path, and then no console line can carry it, so the upload ends here
  // before a pop-up opens.
  if (!QuoteConsolePath(levelImagePath, &quoted)) {
    OnUploadFailed();
    return;
  }
  const std::string line = "Game::OpenPopUp(\"popup_upload\", " + quoted + ")";
  if (IsLoggedIn()) {
    RunConsoleCommand(line);
    return;
  }
  // There is one slot for a parked line, so this replaces an earlier one. It has to be set before
  // the pop-up opens, so that it is in place when a login succeeds.
  myPendingCommand = line;
  RunConsoleCommand(kLoginPopUp);
}

void CWebInterface::StartUpload(const std::string& levelImagePath, const std::string& levelName,
                                const std::string& description, const std::string& tags) {
  if (!IsLoggedIn()) return;
  Await(&myUpload);
  RunConsoleCommand(ConnectingLine(Text("LOL_UPLOADING_LEVEL..."), QuoteConsoleText(levelName)));
  CWebApiData::GetSingletonPtr()->UploadLevel(levelImagePath, levelName, description, tags);
}

// Plays a shared level from the cache, or downloads it first. The steps run in order: check the
// id, make sure of a login, skip a download already running, settle the local file name, then
// either play the file or start the transfer.
void CWebInterface::DownloadAndPlayLevel(const std::string& levelId) {
  if (!IsValidWebId(levelId)) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Refused shared-level id: " << vemo::EscapeControlCharacters(levelId) << std::endl;
    OnDownloadFailed();
    return;
  }
  if (!IsLoggedIn()) {
    // The whole call is parked and runs again after the login, repeating the checks from the top.
    myPendingCommand = "Game::DownloadAndPlayLevel(" + QuoteConsoleText(levelId) + ")";
    RunConsoleCommand(kLoginPopUp);
    return;
  }
  const std::string key = CacheKey(levelId);
  if (IsDownloadingLevel(key)) {
    vemo::CLog::GetSingletonPtr()->Debug()
        << "The level " << levelId << " is already being downloaded" << std::endl;
    return;
  }
  CWebFileCache* cache = CWebFileCache::Get();
  // A name the cache holds already stays that key's name.
  std::string file = cache->Find(key);
  // For an unknown key Find gives an empty name, which IsCacheFile refuses, so a new name is made.
  // A known name whose file has gone from disk is kept and downloaded to again.
  const bool known = CWebFileCache::IsCacheFile(file);
  if (!known) file = cache->MakeFileName(key, "png");
  const bool cached = known && cache->Exists(key);
  std::string quotedFile;
  // Tested before the transfer starts, because the line that plays the level after the download
  // needs this quoted path.
  if (!QuoteConsolePath(file, &quotedFile)) {
    OnDownloadFailed();
    return;
  }
  if (cached) {
    RunConsoleCommand("Game::DragNDropFile(" + quotedFile + ")");
    return;
  }
  const std::string url = CWebApiData::GetSingletonPtr()->GetDownloadUrl(levelId);
  StartDownload(url, "Game::ClosePopUp();Game::DragNDropFile(" + quotedFile + ")", file);
  // StartDownload does not take the key, so it is added to the record just made. Without it
  // IsDownloadingLevel would not find this download, and OnFileDownloaded would skip both the
  // level check and the cache entry.
  myPendingDownloads[file].cacheKey = key;
  RunConsoleCommand(ConnectingLine(Text("LOL_DOWNLOADING_LEVEL..."), QuoteConsoleText(levelId)));
}

void CWebInterface::StartDownload(const std::string& url, const std::string& line,
                                  const std::string& localPath) {
  // A path already being downloaded keeps its first line and start time; the second call changes
  // nothing.
  if (myPendingDownloads.count(localPath) > 0) return;
  CWebApiData::GetSingletonPtr()->DownloadFile(url, localPath);
  CPendingDownload& pending = myPendingDownloads[localPath];
  pending.line = line;
  pending.start = Now();
}

void CWebInterface::CreateAccount(const std::string& email, const std::string& userName,
                                  const std::string& password, const std::string& retypedPassword,
                                  bool termsAccepted, bool registerBoxPlaced) {
  // Stored before the checks, since OnCreateAccountFailed reads it to choose which register pop-up
  // its button reopens, also for the refusals below.
  myRegisterBoxPlaced = registerBoxPlaced;
  // The first check that fails picks the message, so an empty e-mail is reported even when the
  // passwords differ as well.
  const char* refusal = nullptr;
  if (email.empty())
    refusal = "LOL_PLEASE_ENTER_A";
  else if (password.empty())
    refusal = "LOL_PLEASE_ENTER_AT";
  else if (password != retypedPassword)
    refusal = "LOL_SORRY,_BUT_YOUR";
  else if (userName.empty())
    refusal = "LOL_PLEASE_ENTER_YOUR_2";
  else if (!termsAccepted)
    refusal = "LOL_SORRY_BUT_YOU";
  if (refusal != nullptr) {
    OnCreateAccountFailed(GetLocalizedText(refusal));
    return;
  }
  // Kept for OnCreateAccountDone, which logs the new account in with this e-mail and hash.
  myNewAccountEmail = email;
  myNewAccountHash = MD5Hex(password);
  RunConsoleCommand(ConnectingLine(Text("LOL_CREATING_AN_ACCOUNT..."), "\"\""));
  CWebApiData::GetSingletonPtr()->CreateAccount(email, userName, myNewAccountHash);
  Await(&myAccount);
}

void CWebInterface::OnLoginDone() {
  vemo::CLog::GetSingletonPtr()->Debug() << "Login successful!" << std::endl;
  // The pop-up is closed first, so that the parked line below can open its own without having it
  // closed again.
  RunConsoleCommand("Game::ClosePopUp();Game::RefreshLogin()");
  if (GameOptions()->automaticUpdates) RunConsoleCommand("StartTask( \"updatedownloader\", \"UpdateDownloader\" )");
  RunConsoleCommand("Game::RefreshLogin()");
  if (!myPendingCommand.empty()) {
    // Moved out and cleared before it runs, because the line may park a new one, as
    // DownloadAndPlayLevel does; clearing afterwards would lose that.
    const std::string line = std::move(myPendingCommand);
    myPendingCommand.clear();
    RunConsoleCommand(line);
  }
}

// The parked line is left alone, so a successful second try still carries out what the player
// asked for.
void CWebInterface::OnLoginFailed(const std::string& message) {
  vemo::CLog::GetSingletonPtr()->Debug() << "Login failed :(" << std::endl;
  MessageBox(message, "Game::OpenPopUp(popup_login)");
}

void CWebInterface::OnCreateAccountDone() {
  vemo::CLog::GetSingletonPtr()->Debug() << "Register successful!" << std::endl;
  GameOptions()->registeredUser = true;
  ++myAccountsCreated;
  // The typed passwords are not kept once the account exists.
  myRegisterForm.password.clear();
  myRegisterForm.retypedPassword.clear();
  // The result of this login is handled in a later Update, so the line parked just below is in
  // place in time. OnLoginDone then shows it as the welcome box.
  Login(myNewAccountEmail, myNewAccountHash, true);
  myPendingCommand = "Game::OpenPopUp(\"popup_messagebox\", " + Text("LOL_YOUR_ACCOUNT_HAS") +
                     ", \"Game::SkipRegisteration()\", " + Text("LOL_NEW_ACCOUNT!") + " )";
}

void CWebInterface::OnCreateAccountFailed(const std::string& message) {
  vemo::CLog::GetSingletonPtr()->Debug() << "Register failed :[" << std::endl;
  MessageBox(message, myRegisterBoxPlaced ? "Game::OpenPopUpSoft(popup_register, 543, 371)"
                                          : "Game::OpenPopUp(popup_register)");
}

void CWebInterface::OnUploadDone(const std::string& data) {
  // The reply's data is taken as the level's id: "42" gives a link ending in "view.php?id=42".
  const std::string link = CWebApiData::GetSingletonPtr()->GetServerConfig().serverAddress + "view.php?id=" + data;
  vemo::CLog::GetSingletonPtr()->Debug() << GetLocalizedText("LOL_UPLOAD_SUCCESSFUL!") << std::endl;
  RunConsoleCommand("Game::OpenPopUp(\"popup_messagebox\", " + Text("LOL_YOUR_LEVEL_HAS") +
                    ", \"Game::ClosePopUp()\", " + Text("LOL_LEVEL_SHARED!") + ", " + QuoteConsoleText(link) +
                    ")");
}

void CWebInterface::OnUploadFailed() {
  MessageBox(GetLocalizedText("LOL_SORRY,_UPLOAD_FAILED"), "Game::ClosePopUp()");
}

// An empty `why` gives the general text; KeepDownloadedLevel supplies one for a newer game's
// level.
void CWebInterface::OnDownloadFailed(const std::string& why) {
  vemo::CLog::GetSingletonPtr()->Debug() << "Download failed :(" << std::endl;
  MessageBox(why.empty() ? GetLocalizedText("LOL_SORRY,_DOWNLOAD_FAILED") : why, "Game::ClosePopUp()");
}

// Finishes a download that arrived. A path no longer in the map, for instance after a time-out,
// ends in the failure message without its line being run.
void CWebInterface::OnFileDownloaded(const std::string& localPath) {
  auto found = myPendingDownloads.find(localPath);
  if (found == myPendingDownloads.end()) {
    vemo::CLog::GetSingletonPtr()->Debug()
        << "Download failed, download a file (" << vemo::EscapeControlCharacters(localPath)
        << " and now we don't know what to do with it" << std::endl;
    MessageBox(GetLocalizedText("LOL_SORRY,_DOWNLOAD_FAILED"), "Game::ClosePopUp()");
    return;
  }
  // Copied out because erasing the entry ends its life. The entry goes before the line runs, so a
  // command that asks for the same path again can start a new download.
  const std::string line = found->second.line;
  const std::string cacheKey = found->second.cacheKey;
  myPendingDownloads.erase(found);
  std::string why;
  // A download without a cache key, started through StartDownload alone, is not checked as a level
  // and goes straight to its line.
  if (!cacheKey.empty() && !KeepDownloadedLevel(cacheKey, localPath, &why)) {
    OnDownloadFailed(why);
    return;
  }
  if (!line.empty()) RunConsoleCommand(line);
}

}  // namespace tazzle
