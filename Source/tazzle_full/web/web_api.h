// CWebApiData: the game's client of the level-sharing service. Each request
// (login, login with a remembered digest, account creation, the two-part
// upload, a download) runs on a worker thread of its own; the main thread
// never waits for the network. A worker writes its outcome into one shared
// record under the record's mutex; Poll, called by the web interface on every
// step, takes what is ready over into the main thread's copies, which the
// accessors return and which change only in Poll and the Take functions.
//
// Every finished request is also queued with its kind and its own error, in
// the order the requests finished, so two results ready before one poll do
// not mix; the accessors give the latest of each kind (the error: of the
// latest request). A failed download is reported too.
//
// The service's base address is ServerAddress of "updates/server.xml" (read
// through the per-user read path, addresses scrambled under the build's
// server-address key unless the root says crypted="0"), also the base of the
// service's web pages ("view.php?id=", "terms_of_use.php",
// "lost_password.php").
//
// Main thread only (the workers are internal). At exit StopRequests stops new
// requests, makes running transfers stop and waits a bounded time; the shared
// record outlives any worker still running.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/web/cerrorinfo.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

// The server settings. Serialize binds ServerAddress, then UpdateServer, and
// while reading deciphers them unless the root's "crypted" says "0".
struct CServerConfig {
  std::string updateServer;
  std::string serverAddress;

  void Serialize(vemo::CXmlSerializer* serializer);
};

// The settings file "updates/server.xml" through the read path; empty
// addresses when it cannot be read.
CServerConfig ReadServerConfig();

class CWebApiData : public vemo::CSingleton<CWebApiData> {
 public:
  enum RequestStatus { REQUEST_NONE = 0, REQUEST_SUCCESS = 1, REQUEST_REFUSED = 2 };
  enum class RequestKind { kLogin, kCreateAccount, kUpload, kDownload };

  struct CUserData {
    std::string session;
    std::string id;
    std::string userName;
    std::string email;
    std::string userLevel;
    bool loggedIn = false;
    bool loginFailed = true;
    std::string errorMessage = "Unknown error happened";
  };

  struct CRequestResult {
    int status = REQUEST_NONE;
    std::string data;
  };

  // One finished request: its kind, its own error, and for an account
  // creation or upload its result, for a download the local file.
  struct CFinishedRequest {
    RequestKind kind = RequestKind::kLogin;
    CErrorInfo error;
    CRequestResult result;
    std::string fileName;
  };

  struct CSharedData;
  struct CWebApiDataImpl;
  struct CLoginJob;
  struct CFormJob;
  struct CUploadJob;
  struct CDownloadJob;

  CWebApiData();
  virtual ~CWebApiData();

  void Login(const std::string& email, const std::string& password);
  void LoginWithHash(const std::string& email, const std::string& passwordHash);
  // The caller passes the password's digest.
  void CreateAccount(const std::string& email, const std::string& userName,
                     const std::string& passwordHash);
  void UploadLevel(const std::string& levelPngPath, const std::string& levelName,
                   const std::string& description, const std::string& tags);
  void DownloadFile(const std::string& url, const std::string& localPath);
  // Nothing of this download is reported.
  void DownloadFileWithoutResult(const std::string& url, const std::string& localPath);

  // Takes over what the workers made ready; true when there was something.
  bool Poll();

  const CUserData& GetUserData() const;
  const CRequestResult& GetRequestStatus() const;
  const CErrorInfo& GetRequestError() const;
  const CServerConfig& GetServerConfig() const;
  std::string GetDownloadUrl(const std::string& levelId) const;
  // The finished downloads' local paths gathered by Poll, in arrival order.
  std::vector<std::string> TakeDownloadedFiles();
  // The finished requests gathered by Poll, in the order they finished.
  std::vector<CFinishedRequest> TakeFinishedRequests();

  // At exit: later starts are ignored, running transfers told to stop;
  // waits up to the time for the workers. True when none runs any more.
  bool StopRequests(unsigned timeoutMilliseconds);

 private:
  CWebApiDataImpl* myImpl;
};

// The workers, each given its job record, which it owns and deletes. Each
// returns -1 at once without a job, else 0.
int WebApiLoginThread(void* job);
int WebApiRequestThread(void* job);
int WebApiUploadThread(void* job);
int WebApiDownloadThread(void* job);

}  // namespace tazzle
