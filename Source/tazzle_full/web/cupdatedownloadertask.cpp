/*
 * Gathers what the update worker needs into one job record and starts the worker thread with it,
 * at most once per run. Everything is copied into the job on the calling thread, so the worker has
 * its own values for the account and settings. The start flag is process-wide, shared by all
 * instances of the task.
 */
#include "tazzle_full/web/cupdatedownloadertask.h"

#include <sys/stat.h>

#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/web/updatedownload.h"
#include "tazzle_full/web/web_api.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/threads/threads.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

const vemo::CTaskPlugFactory::RegisterMaker<CUpdateDownloaderTask> s_updateDownloaderMaker("updatedownloader");

bool& StartedFlag() {
  static bool started = false;
  return started;
}

}  // namespace

bool CUpdateDownloaderTask::WasStarted() {
  return StartedFlag();
}

void CUpdateDownloaderTask::ResetForTesting() {
  StartedFlag() = false;
}

bool CUpdateDownloaderTask::Init() {
  return InitWithParameters(nullptr);
}

bool CUpdateDownloaderTask::InitWithParameters(vemo::CParameterList*) {
  const CWebApiData::CUserData& user = CWebApiData::GetSingletonPtr()->GetUserData();
  // A refusal for a player who is not logged in leaves the flag clear, so a start after a later
  // login still works.
  if (!user.loggedIn || StartedFlag()) return false;
  // Set before the work and not reset when the thread fails to start, so a run makes one attempt.
  StartedFlag() = true;
  // The files are read first, so that their error lines, if any, come
  // before the start line and leave it whole.
  auto* job = new CUpdateThreadData;
  CVersionInfo version;
  vemo::XmlLoadFromFile(&version, kVersionFile);
  job->installedVersion = version.currentVersion;
  job->keptUpdate = ReadKeptUpdate();
  job->updateServer = ReadServerConfig().updateServer;
  job->checksumFilePath = vemo::GetWritePath("updates/checksum.txt");
  job->updateRecordPath = vemo::GetWritePath("updates/update_info.xml");
  job->userId = user.id;
  job->session = user.session;
  job->fileNamePrefix = RandomString(8);
  // Downloads wait there under their temporary names: only the player's.
  ::chmod(vemo::GetFolderFromPath(vemo::GetTempPath("update")).c_str(), 0700);
  *vemo::CLog::GetSingletonPtr() << "Starting the automatic patch downloading\t[done]" << std::endl;
  // Once the thread has started, the job must not be touched here; it is deleted on this side just
  // when no thread took it.
  if (!vemo::StartThread(&UpdateDownloadThread, job)) {
    delete job;
    vemo::CLog::GetSingletonPtr()->Warning() << "The update check could not be started" << std::endl;
  }
  return false;
}

}  // namespace tazzle
