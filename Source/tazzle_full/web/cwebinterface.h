// CWebInterface: the game side of the level-sharing service. It turns the
// player's actions (log in by hand or with the remembered login, create an
// account, upload a level, play a shared level by its id) into requests of
// CWebApiData, shows the connecting box while one runs, and reacts to the
// results with console lines: message boxes, closing the connecting box,
// refreshing the main menu's login panel, opening a downloaded level as a
// dropped file, starting the update downloader, and running the one line that
// waited for a login.
//
// A cooperative job, CUpdateWebInterface, polls every 10 ms. Each finished
// request is handled as the result of its own kind: several requests may be
// awaited at once (an automatic login and a sign-up), and a result that
// nothing awaits any more (it came after its time-out) is logged and dropped.
// Every awaited request has a time-out on the global root timer: 20000 ms for
// a download, longer ones for the others, so the connecting box never stays.
//
// Every text put between the double quotes of a console line goes through
// the quoting helpers: texts from the service, typed texts and file paths.
// A level id is used only when it passes IsValidWebId. Downloaded levels land
// in the per-user cache folder under the names the web file cache gives
// ("tz://" and the id), and are opened only through the manager's
// dropped-file path. A downloaded file enters the cache only when it reads
// as a level picture; anything else is removed and counts as a failed
// download, so the cache never names a broken or partial file. A level whose
// download is still running is not asked for a second time.
//
// The object is one global, made on first use (it then reads the remembered
// login from the user-info file). Main thread only.
#pragma once

#include <map>
#include <string>

#include "tazzle_full/web/cwebuserinfo.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/tasks/fakethread.h"

namespace tazzle {

class CWebInterface : public vemo::CSingleton<CWebInterface> {
 public:
  using CUserInfo = CWebUserInfo;

  // The register box's last entries; in memory only.
  struct CRegisterFormData {
    std::string email;
    std::string userName;
    std::string password;
    std::string retypedPassword;
    bool termsAccepted = false;
  };

  // The polling job: one Update of its web interface per step.
  class CUpdateWebInterface : public vemo::CFakeThread {
   public:
    explicit CUpdateWebInterface(CWebInterface* owner) : myOwner(owner) {}
    void Update() override;
    void Forget() { myOwner = nullptr; }

   private:
    CWebInterface* myOwner;
  };

  // A download delivers within this time or counts as failed.
  static constexpr unsigned int kDownloadTimeoutMilliseconds = 20000;
  // Logins and account creations end in their failure box after this.
  static constexpr unsigned int kRequestTimeoutMilliseconds = 60000;
  // An upload sends two parts and two pictures.
  static constexpr unsigned int kUploadTimeoutMilliseconds = 180000;
  // The polling interval.
  static constexpr int kPollMilliseconds = 10;

  CWebInterface();
  ~CWebInterface();
  CWebInterface(const CWebInterface&) = delete;
  CWebInterface& operator=(const CWebInterface&) = delete;

  void Update();

  void Login(const std::string& email, const std::string& passwordOrHash, bool withHash);
  // Once per run from the main menu: the remembered login, or the login box.
  void AutoLogin();
  // The editor's upload of a level picture it has written.
  void UploadLevel(const std::string& levelImagePath);
  void StartUpload(const std::string& levelImagePath, const std::string& levelName,
                   const std::string& description, const std::string& tags);
  void DownloadAndPlayLevel(const std::string& levelId);
  void StartDownload(const std::string& url, const std::string& line, const std::string& localPath);
  void CreateAccount(const std::string& email, const std::string& userName, const std::string& password,
                     const std::string& retypedPassword, bool termsAccepted, bool registerBoxPlaced);

  void OnLoginDone();
  void OnLoginFailed(const std::string& message);
  void OnCreateAccountDone();
  void OnCreateAccountFailed(const std::string& message);
  void OnUploadDone(const std::string& data);
  void OnUploadFailed();
  // The failure box says why when the reason is known (a newer game's level
  // that did not read), else that the download failed.
  void OnDownloadFailed(const std::string& why = std::string());
  void OnFileDownloaded(const std::string& localPath);

  bool IsLoggedIn() const;
  // True while a request of that kind is awaited.
  bool IsAwaitingLogin() const { return myLogin.Awaited(); }
  bool IsAwaitingAccount() const { return myAccount.Awaited(); }
  bool IsAwaitingUpload() const { return myUpload.Awaited(); }
  bool IsAwaitingDownload() const { return !myPendingDownloads.empty(); }
  bool IsIdle() const;

  // The web file cache's key of a shared level: "tz://" and its id.
  static std::string CacheKey(const std::string& levelId);

  const std::string& GetPendingCommand() const { return myPendingCommand; }
  CUserInfo& GetUserInfo() { return myUserInfo; }
  CRegisterFormData& GetRegisterForm() { return myRegisterForm; }
  bool IsRegisterBoxPlaced() const { return myRegisterBoxPlaced; }
  // How many accounts were made in this run.
  unsigned int GetAccountsCreated() const { return myAccountsCreated; }

 private:
  // Requests of one kind in flight: a second login (the new account's) may
  // start while a first (the remembered one) is still awaited, and each
  // result is taken as what it is.
  struct CAwaited {
    int outstanding = 0;
    unsigned int start = 0;
    bool Awaited() const { return outstanding > 0; }
  };
  struct CPendingDownload {
    std::string line;
    unsigned int start = 0;
    // The web file cache's key of a played level; empty for other files.
    std::string cacheKey;
  };

  void Await(CAwaited* request);
  // Whether the result is awaited; it then is no more.
  bool TakeAwaited(CAwaited* request, const char* kind);
  bool TimedOut(const CAwaited& request, unsigned int limit, unsigned int now) const;
  void HandleFinished();
  void CheckTimeouts();
  void MessageBox(const std::string& message, const std::string& buttonLine);
  bool IsDownloadingLevel(const std::string& cacheKey) const;
  // Whether an arrived played level reads as a level picture (one saved by a
  // newer game too); it then enters the web file cache. Otherwise the file is
  // removed, and `why` gets the reader's message when the level is a newer
  // game's.
  bool KeepDownloadedLevel(const std::string& cacheKey, const std::string& localPath, std::string* why);

  std::string myPendingCommand;
  CUpdateWebInterface* myUpdater = nullptr;
  CUserInfo myUserInfo;
  CRegisterFormData myRegisterForm;
  bool myRegisterBoxPlaced = false;
  unsigned int myAccountsCreated = 0;
  std::map<std::string, CPendingDownload> myPendingDownloads;
  std::string myNewAccountEmail;
  std::string myNewAccountHash;
  CAwaited myLogin;
  CAwaited myAccount;
  CAwaited myUpload;
};

}  // namespace tazzle
