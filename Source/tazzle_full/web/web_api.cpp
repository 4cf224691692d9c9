/*
 * Runs logins, account requests, uploads and downloads on worker threads and hands their results
 * back through one record guarded by a mutex. A public call packs its arguments into a heap job
 * and StartWorker launches it; the worker does its HTTP work without holding the lock, then
 * publishes under it. Results reach the getters when the owner calls Poll, which moves them into
 * the instance's own copy. The shared record can outlive the instance: a count of workers and an
 * orphan flag decide whether the destructor or the last worker frees it.
 */
#include "tazzle_full/web/web_api.h"

#include <utility>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/web/http/httprequests.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/prepareuploadpng.h"
#include "tazzle_full/web/webprotocol.h"
#include "vemo/io/userfolders.h"
#include "vemo/threads/mutex.h"
#include "vemo/threads/threads.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/scrambler/scrambler.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

// Workers and the instance meet here, under the mutex. userData, requestResult and error hold the
// latest value and are overwritten, while downloadedFiles and finished collect entries until Poll
// empties them.
struct CWebApiData::CSharedData {
  CUserData userData;
  CRequestResult requestResult;
  CErrorInfo error;
  std::vector<std::string> downloadedFiles;
  bool resultReady = false;
  std::string serverAddress;
  // When this is null, workers publish nothing and Poll returns false.
  vemo::CMutex* mutex = nullptr;
  // Beyond the reported fields: every finished request in order, the workers
  // still running, and whether the instance is gone (the last worker then
  // frees the record).
  std::vector<CFinishedRequest> finished;
  // Counts the workers whose job points at this record. Downloads without a result carry a null
  // pointer and are not counted.
  int runningWorkers = 0;
  bool orphaned = false;
};

// The owner's side. Workers reach only the shared record, never this struct, so the getters read
// it without a lock.
struct CWebApiData::CWebApiDataImpl {
  CSharedData* shared = nullptr;
  CServerConfig serverConfig;
  CUserData userData;
  CRequestResult requestResult;
  CErrorInfo error;
  std::vector<std::string> downloadedFiles;
  std::vector<CFinishedRequest> finished;
  // Set by StopRequests and not reset, so requests made later are dropped.
  bool stopped = false;
};

struct CWebApiData::CLoginJob {
  std::string email;
  std::string passwordHash;
  // Not owned by the job: the worker count keeps the record alive while the job runs.
  CSharedData* shared;
};

struct CWebApiData::CFormJob {
  CFormFields fields;
  CSharedData* shared;
};

struct CWebApiData::CUploadJob {
  std::string levelPngPath;
  std::string levelName;
  std::string description;
  std::string tags;
  std::string thumbnailPath;
  CSharedData* shared;
};

struct CWebApiData::CDownloadJob {
  std::string url;
  std::string localPath;
  // Null for a download whose end nobody waits for; Publish and EndWorker then do nothing.
  CSharedData* shared;
};

namespace {

using CSharedData = CWebApiData::CSharedData;

// Needs a non-null mutex. After false the lock is not held, so the caller must neither touch the
// record nor call UnlockShared.
bool LockShared(CSharedData* shared) {
  if (shared->mutex->Lock()) return true;
  vemo::CLog::GetSingletonPtr()->Error() << "Thread fail: SDL_mutexP failed\n";
  return false;
}

void UnlockShared(CSharedData* shared) {
  if (!shared->mutex->Unlock()) vemo::CLog::GetSingletonPtr()->Error() << "Thread fail: SDL_mutexV failed\n";
}

// The base of the form requests: the shared server address, or the built-in
// default when the record has no lock.
std::string FormBaseAddress(CSharedData* shared) {
  // The address is copied out under the lock so that the slow HTTP call runs without it. A failed
  // lock also leaves the default.
  std::string base = kDefaultServiceAddress;
  if (shared->mutex != nullptr && LockShared(shared)) {
    base = shared->serverAddress;
    UnlockShared(shared);
  }
  return base;
}

// Queues the finished request and marks a result ready. Lock held.
void PublishFinished(CSharedData* shared, CWebApiData::CFinishedRequest finished) {
  // The error is copied before the move below, which may empty the request's strings.
  shared->error = finished.error;
  shared->finished.push_back(std::move(finished));
  shared->resultReady = true;
}

// The worker's last step: it no longer runs, and when the instance is gone
// and it was the last, it frees the record.
void EndWorker(CSharedData* shared) {
  if (shared == nullptr || shared->mutex == nullptr) return;
  if (!shared->mutex->Lock()) return;  // counted as running for good
  --shared->runningWorkers;
  // Decided under the lock but carried out after the unlock, since a held mutex must not be
  // destroyed. If the instance goes while two workers run, the first takes the count from 2 to 1
  // and leaves, and the second reaches 0 and frees the record.
  const bool last = shared->orphaned && shared->runningWorkers == 0;
  shared->mutex->Unlock();
  if (last) {
    delete shared->mutex;
    delete shared;
  }
}

}  // namespace

void CServerConfig::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  bool crypted = true;
  if (serializer->IsWriting()) {
    // Scrambled copies are written, so the members keep their plain text after a save.
    std::string address = vemo::ScrambleText(serverAddress, kServerAddressKey);
    std::string update = vemo::ScrambleText(updateServer, kServerAddressKey);
    vemo::XmlBindAttribute(serializer, "crypted", &crypted);
    vemo::XmlBindValue(serializer, "ServerAddress", &address);
    vemo::XmlBindValue(serializer, "UpdateServer", &update);
    return;
  }
  vemo::XmlBindAttribute(serializer, "crypted", &crypted);
  vemo::XmlBindValue(serializer, "ServerAddress", &serverAddress);
  vemo::XmlBindValue(serializer, "UpdateServer", &updateServer);
  // A file marked as not crypted has its addresses taken as they stand.
  if (serializer->IsReading() && crypted) {
    serverAddress = vemo::UnscrambleText(serverAddress, kServerAddressKey);
    updateServer = vemo::UnscrambleText(updateServer, kServerAddressKey);
  }
}

// The result of the load is not checked, so the caller gets a config whatever became of the file.
CServerConfig ReadServerConfig() {
  CServerConfig config;
  vemo::XmlLoadFromFile(&config, vemo::GetReadPath("updates/server.xml"));
  return config;
}

CWebApiData::CWebApiData() : myImpl(new CWebApiDataImpl) {
  myImpl->shared = new CSharedData;
  myImpl->shared->mutex = vemo::CMutex::Create();
  myImpl->serverConfig = ReadServerConfig();
  // Written without the lock because no worker exists yet. Workers need their own copy of the
  // address, as serverConfig goes with the instance.
  myImpl->shared->serverAddress = myImpl->serverConfig.serverAddress;
}

// Does not wait for workers. Either no worker is left and the record is freed here, or the orphan
// flag passes that duty to EndWorker; both sides decide under the lock, so just one of them frees
// it.
CWebApiData::~CWebApiData() {
  CSharedData* shared = myImpl->shared;
  // A record without a lock may still be read by a worker: it stays.
  if (shared->mutex != nullptr && shared->mutex->Lock()) {
    shared->orphaned = true;
    const bool idle = shared->runningWorkers == 0;
    shared->mutex->Unlock();
    if (idle) {
      delete shared->mutex;
      delete shared;
    }
  }
  delete myImpl;
}

namespace {

// The common start of a request: nothing after StopRequests; the shared error
// is cleared and the worker counted; the worker gets its job or, when no
// thread can be made, the job is dropped.
template <class Job>
void StartWorker(CWebApiData::CWebApiDataImpl* impl, int (*entry)(void*), Job* job) {
  // Copied first, because the job belongs to the worker once the thread starts, and the failure
  // path below needs the record after deleting the job.
  CSharedData* shared = job->shared;
  if (impl->stopped) {
    delete job;
    return;
  }
  if (shared != nullptr) {
    if (shared->mutex == nullptr) {
      // Without a mutex the worker is not counted; EndWorker returns early in the same case, so
      // the two stay balanced.
      shared->error.Clear();
    } else if (LockShared(shared)) {
      shared->error.Clear();
      // Counted before the thread starts. Otherwise a quick worker could take the count below
      // zero, or the destructor could see 0 and free a record about to be used.
      ++shared->runningWorkers;
      UnlockShared(shared);
    } else {
      // An uncounted worker would still be subtracted by EndWorker, so the request is dropped
      // instead.
      delete job;
      return;
    }
  }
  if (vemo::StartThread(entry, job)) return;
  vemo::CLog::GetSingletonPtr()->Error() << "Thread fail: could not start a request thread\n";
  delete job;
  // Takes back the count made above, as no worker will do it.
  EndWorker(shared);
}

}  // namespace

// Hashes the password on the calling thread, so the job carries only the hash. Callers that
// already hold the hash use LoginWithHash.
void CWebApiData::Login(const std::string& email, const std::string& password) {
  LoginWithHash(email, MD5Hex(password));
}

void CWebApiData::LoginWithHash(const std::string& email, const std::string& passwordHash) {
  StartWorker(myImpl, &WebApiLoginThread, new CLoginJob{email, passwordHash, myImpl->shared});
}

void CWebApiData::CreateAccount(const std::string& email, const std::string& userName,
                                const std::string& passwordHash) {
  StartWorker(myImpl, &WebApiRequestThread,
              new CFormJob{MakeAccountForm(email, userName, passwordHash), myImpl->shared});
}

// Takes no session or user id: the worker reads both from the shared record when it runs.
void CWebApiData::UploadLevel(const std::string& levelPngPath, const std::string& levelName,
                              const std::string& description, const std::string& tags) {
  // The thumbnail's random name is drawn here, on the main thread, which owns
  // the random generator.
  const std::string thumbnailPath = vemo::GetTempPath(RandomString(8) + "tz_th.png");
  StartWorker(myImpl, &WebApiUploadThread,
              new CUploadJob{levelPngPath, levelName, description, tags, thumbnailPath, myImpl->shared});
}

void CWebApiData::DownloadFile(const std::string& url, const std::string& localPath) {
  StartWorker(myImpl, &WebApiDownloadThread, new CDownloadJob{url, localPath, myImpl->shared});
}

// The null record means that neither success nor failure shows up in Poll or TakeFinishedRequests.
void CWebApiData::DownloadFileWithoutResult(const std::string& url, const std::string& localPath) {
  StartWorker(myImpl, &WebApiDownloadThread, new CDownloadJob{url, localPath, nullptr});
}

// True once for each batch of results, however many requests ended since the last call. If
// download A fails and B then succeeds before a poll, GetRequestError tells of B alone, while
// TakeFinishedRequests lists both in order.
bool CWebApiData::Poll() {
  CSharedData* shared = myImpl->shared;
  if (shared->mutex == nullptr || !LockShared(shared)) return false;
  if (!shared->resultReady) {
    UnlockShared(shared);
    return false;
  }
  myImpl->userData = shared->userData;
  myImpl->requestResult = shared->requestResult;
  myImpl->error = shared->error;
  // Appended rather than assigned, so files from an earlier poll that were not yet taken are kept.
  for (std::string& file : shared->downloadedFiles) myImpl->downloadedFiles.push_back(std::move(file));
  shared->downloadedFiles.clear();
  for (CFinishedRequest& finished : shared->finished) myImpl->finished.push_back(std::move(finished));
  shared->finished.clear();
  // Cleared in the same locked stretch that empties the queues, so a result published just
  // afterwards sets it again and is not missed.
  shared->resultReady = false;
  UnlockShared(shared);
  return true;
}

// The reference stays valid while the instance lives, but what it refers to changes with a
// successful Poll.
const CWebApiData::CUserData& CWebApiData::GetUserData() const { return myImpl->userData; }

const CWebApiData::CRequestResult& CWebApiData::GetRequestStatus() const { return myImpl->requestResult; }

const CErrorInfo& CWebApiData::GetRequestError() const { return myImpl->error; }

const CServerConfig& CWebApiData::GetServerConfig() const { return myImpl->serverConfig; }

// Uses the id and session of the last polled login, so Poll must have delivered a login first.
std::string CWebApiData::GetDownloadUrl(const std::string& levelId) const {
  return MakeDownloadUrl(myImpl->serverConfig.serverAddress, myImpl->userData.id, myImpl->userData.session,
                         levelId);
}

std::vector<std::string> CWebApiData::TakeDownloadedFiles() {
  std::vector<std::string> files;
  // The swap leaves the kept list empty, so a file is handed out once.
  files.swap(myImpl->downloadedFiles);
  return files;
}

std::vector<CWebApiData::CFinishedRequest> CWebApiData::TakeFinishedRequests() {
  std::vector<CFinishedRequest> finished;
  finished.swap(myImpl->finished);
  return finished;
}

bool CWebApiData::StopRequests(unsigned timeoutMilliseconds) {
  // Set before the abort, so this instance starts no new transfer between the abort and the wait.
  myImpl->stopped = true;
  AbortHttpTransfers();
  return vemo::WaitForThreads(timeoutMilliseconds);
}

namespace {

// A worker's frame: no job gives -1; otherwise the body runs, the job is
// deleted and the worker ends.
template <class Job, class Body>
int RunJob(void* data, Body body) {
  if (data == nullptr) return -1;
  Job* job = static_cast<Job*>(data);
  // Read before the job is deleted, since EndWorker still needs it. A body that returns early
  // passes through the same clean-up.
  CSharedData* shared = job->shared;
  body(job);
  delete job;
  // Must come last: it may free the record.
  EndWorker(shared);
  return 0;
}

// Under the lock: `write` puts the worker's own fields into the record, then
// the request is queued as finished. Nothing without a lock.
template <class Write>
void Publish(CSharedData* shared, CWebApiData::RequestKind kind, const CErrorInfo& error, Write write) {
  if (shared == nullptr || shared->mutex == nullptr || !LockShared(shared)) return;
  CWebApiData::CFinishedRequest finished;
  finished.kind = kind;
  finished.error = error;
  // Runs before the move into the queue, and before Publish returns, so callers may capture their
  // locals by reference.
  write(&finished);
  PublishFinished(shared, std::move(finished));
  UnlockShared(shared);
}

}  // namespace

int WebApiLoginThread(void* data) {
  return RunJob<CWebApiData::CLoginJob>(data, [](CWebApiData::CLoginJob* job) {
    CErrorInfo error;
    const std::string reply = HttpPostForm(FormBaseAddress(job->shared) + kWebFormScript,
                                           MakeLoginForm(job->email, job->passwordHash), &error);
    const CLoginReply read = ReadLoginReply(reply);
    // Built afresh from the reply and published even when the login is refused, so it replaces the
    // data of an earlier login as a whole.
    CWebApiData::CUserData user;
    user.session = read.session;
    user.id = read.id;
    user.userName = read.userName;
    user.email = read.email;
    user.userLevel = read.userLevel;
    if (IsLoginAccepted(read)) {
      user.loginFailed = false;
      user.loggedIn = true;
    }
    CSharedData* shared = job->shared;
    Publish(shared, CWebApiData::RequestKind::kLogin, error,
            [shared, &user](CWebApiData::CFinishedRequest*) { shared->userData = user; });
  });
}

int WebApiRequestThread(void* data) {
  return RunJob<CWebApiData::CFormJob>(data, [](CWebApiData::CFormJob* job) {
    CErrorInfo error;
    CWebApiData::CRequestResult result;
    const std::string reply = HttpPostForm(FormBaseAddress(job->shared) + kWebFormScript, job->fields, &error);
    // After a failed transfer the reply is not read and the status keeps its initial value.
    // Otherwise it counts as refused until the reply's success field is "1".
    if (!error.failed) {
      result.status = CWebApiData::REQUEST_REFUSED;
      const CAccountReply read = ReadAccountReply(reply);
      if (read.hasError) {
        // An error told by the server is reported through the same record as a failed transfer.
        error.failed = true;
        error.message = read.errorText;
      }
      if (read.success == "1") {
        result.status = CWebApiData::REQUEST_SUCCESS;
        result.data = read.data;
      }
    }
    CSharedData* shared = job->shared;
    Publish(shared, CWebApiData::RequestKind::kCreateAccount, error,
            [shared, &result](CWebApiData::CFinishedRequest* finished) {
              shared->requestResult = result;
              finished->result = result;
            });
  });
}

// Uploads in two exchanges: the first announces the level and yields an upload id and upload
// session, the second sends the files under them.
int WebApiUploadThread(void* data) {
  return RunJob<CWebApiData::CUploadJob>(data, [](CWebApiData::CUploadJob* job) {
    CSharedData* shared = job->shared;
    std::string session, userId, base;
    bool loggedIn = false;
    // Reads the shared login, not the polled copy, so a login counts as soon as its worker has
    // published it. Without the lock loggedIn stays false and the upload ends below.
    if (shared->mutex != nullptr && LockShared(shared)) {
      session = shared->userData.session;
      userId = shared->userData.id;
      loggedIn = shared->userData.loggedIn;
      base = shared->serverAddress;
      UnlockShared(shared);
    }
    if (!loggedIn) {
      vemo::CLog::GetSingletonPtr()->Error() << "You have to be logged in to upload levels\n";
      return;
    }
    CErrorInfo error;
    const std::string address = base + kWebFormScript;
    const CUploadReply first = ReadUploadPartOneReply(HttpPostForm(
        address, MakeUploadPartOneForm(userId, session, job->levelName, job->description, job->tags), &error));
    if (EndsUploadAfterPartOne(first, error.failed)) {
      // The result stays that of the request before.
      Publish(shared, CWebApiData::RequestKind::kUpload, error,
              [shared](CWebApiData::CFinishedRequest* finished) { finished->result = shared->requestResult; });
      return;
    }
    // Has to stand between the two exchanges: it stamps the id from the first reply into the files
    // that the second one sends.
    PrepareUploadPng(job->levelPngPath, first.uploadId, job->thumbnailPath, job->levelName, job->description);
    const CUploadReply second = ReadUploadPartTwoReply(
        HttpPostFormWithFiles(address, MakeUploadPartTwoFiles(job->levelPngPath, job->thumbnailPath),
                              MakeUploadPartTwoForm(userId, session, first.uploadId, first.uploadSession),
                              &error));
    CWebApiData::CRequestResult result;
    // Unlike the account request, a failed transfer here also ends as refused; the error tells the
    // two apart.
    result.status = CWebApiData::REQUEST_REFUSED;
    if (IsUploadStored(second)) {
      result.status = CWebApiData::REQUEST_SUCCESS;
      result.data = second.uploadId;
    }
    Publish(shared, CWebApiData::RequestKind::kUpload, error,
            [shared, &result](CWebApiData::CFinishedRequest* finished) {
              shared->requestResult = result;
              finished->result = result;
            });
  });
}

int WebApiDownloadThread(void* data) {
  return RunJob<CWebApiData::CDownloadJob>(data, [](CWebApiData::CDownloadJob* job) {
    CErrorInfo error;
    const bool fetched = HttpDownloadToFile(job->url, job->localPath, &error);
    CSharedData* shared = job->shared;
    Publish(shared, CWebApiData::RequestKind::kDownload, error,
            [shared, fetched, job](CWebApiData::CFinishedRequest* finished) {
              // A failed download names its file too, so the waiting side
              // knows which one ended.
              finished->fileName = job->localPath;
              // Runs under the lock that Publish holds, so the list needs no lock of its own.
              if (fetched) shared->downloadedFiles.push_back(job->localPath);
            });
  });
}

}  // namespace tazzle
