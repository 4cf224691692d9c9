#include "tazzle_full/web/http/httprequests.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "tazzle_full/buildsettings.h"
#include "vemo/io/casttostring.h"
#include "vemo/io/filereading.h"
#include "vemo/io/safesave.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

const char kHostHint[] =
    "Couldn't find host. Check that your firewall allows tazzle.exe to connect to the internet";

std::mutex& SettingsLock() {
  static std::mutex lock;
  return lock;
}

CHttpSettings& SharedSettings() {
  static CHttpSettings settings = [] {
    CHttpSettings made;
    made.caBundle = kBuildCaBundle;
    return made;
  }();
  return settings;
}

std::atomic<bool>& AbortFlag() {
  static std::atomic<bool> aborted(false);
  return aborted;
}

// Where a transfer's body goes and what it may hold.
struct CSink {
  CURL* handle = nullptr;
  std::string* reply = nullptr;  // the reply text or the download's body
  size_t limit = 0;
  size_t received = 0;
  long badStatus = 0;
  bool tooLarge = false;
  // The scheme, host and port asked for; a redirect elsewhere is refused
  // before its request is sent.
  std::string origin;
  bool leftOrigin = false;
};

bool IsSuccessStatus(long status) { return status >= 200 && status <= 299; }

size_t WriteToSink(char* data, size_t size, size_t count, void* userData) {
  CSink* sink = static_cast<CSink*>(userData);
  const size_t bytes = size * count;
  // An error page is no reply: stop before its first byte is kept.
  long status = 0;
  curl_easy_getinfo(sink->handle, CURLINFO_RESPONSE_CODE, &status);
  if (!IsSuccessStatus(status)) {
    sink->badStatus = status;
    return 0;
  }
  if (bytes > sink->limit - sink->received) {
    sink->tooLarge = true;
    return 0;
  }
  sink->received += bytes;
  return HttpWriteCallback(data, size, count, sink->reply);
}

int ProgressCheck(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return AbortFlag().load() ? 1 : 0;
}

bool IsLoopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The URL parsed by libcurl's own parser, so that the host checked is the host
// contacted. Null (with the reason) when the address may not be used.
CURLU* ParseAllowedUrl(const std::string& url, bool* loopbackHttp, std::string* why) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) {
    *why = "Out of memory";
    return nullptr;
  }
  char* scheme = nullptr;
  char* host = nullptr;
  bool allowed = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    *why = "Malformed address";
  } else {
    const std::string schemeText = LowerCase(scheme);
    *loopbackHttp = schemeText == "http" && IsLoopbackHost(LowerCase(host));
    allowed = schemeText == "https" || *loopbackHttp;
    if (!allowed) *why = "Refused address: the service is reached over https only";
  }
  curl_free(scheme);
  curl_free(host);
  if (!allowed) {
    curl_url_cleanup(parsed);
    return nullptr;
  }
  return parsed;
}

// "scheme://host:port" of a parsed address, lower case, the port given
// also when it is the scheme's default; empty when a part is missing.
std::string OriginOf(CURLU* parsed) {
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  std::string origin;
  if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    origin = LowerCase(scheme) + "://" + LowerCase(host) + ":" + port;
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  return origin;
}

// Called once a connection stands, before each request (also one that
// follows a redirect) is sent: only the address first asked for is served.
int CheckOrigin(void* userData, char*, char*, int, int) {
  CSink* sink = static_cast<CSink*>(userData);
  char* current = nullptr;
  curl_easy_getinfo(sink->handle, CURLINFO_EFFECTIVE_URL, &current);
  std::string origin;
  if (CURLU* parsed = curl_url()) {
    if (current != nullptr && curl_url_set(parsed, CURLUPART_URL, current, 0) == CURLUE_OK)
      origin = OriginOf(parsed);
    curl_url_cleanup(parsed);
  }
  if (!origin.empty() && origin == sink->origin) return CURL_PREREQFUNC_OK;
  sink->leftOrigin = true;
  return CURL_PREREQFUNC_ABORT;
}

// What one transfer asks for, beyond its address.
struct CRequest {
  curl_mime* form = nullptr;          // a multipart POST, or
  const std::string* body = nullptr;  // a plain POST when not empty, else a GET
  bool followRedirects = false;
  bool download = false;
  bool upload = false;  // the form has file parts
};

void LogTransferError(int code, const std::string& text) {
  vemo::CLog::GetSingletonPtr()->Error() << "Error: [" << code << "] - " << text << "\n";
}

void ReportFailure(int code, const std::string& text, CErrorInfo* error) {
  SetHttpError(code, error, text);
  LogTransferError(code, text);
}

// Runs the transfer into the sink; true on a complete 2xx reply. A failure is
// reported (error info and log line) here.
bool Perform(CURL* handle, const std::string& url, const CRequest& request, CSink* sink,
             CErrorInfo* error) {
  const CHttpSettings settings = GetHttpSettings();
  if (AbortFlag().load()) {
    ReportFailure(CURLE_ABORTED_BY_CALLBACK, "Transfer stopped", error);
    return false;
  }
  bool loopbackHttp = false;
  std::string why;
  CURLU* parsed = ParseAllowedUrl(url, &loopbackHttp, &why);
  if (parsed == nullptr) {
    ReportFailure(CURLE_UNSUPPORTED_PROTOCOL, why, error);
    return false;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  sink->handle = handle;
  sink->limit = request.download ? settings.maxDownloadBytes : settings.maxReplyBytes;
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
  if (request.form != nullptr) curl_easy_setopt(handle, CURLOPT_MIMEPOST, request.form);
  curl_easy_setopt(handle, CURLOPT_CURLU, parsed);
  if (request.body != nullptr && !request.body->empty()) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, request.body->c_str());
  }
  if (request.followRedirects) {
    curl_easy_setopt(handle, CURLOPT_HEADER, 0L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
  }
  sink->origin = OriginOf(parsed);
  curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &CheckOrigin);
  curl_easy_setopt(handle, CURLOPT_PREREQDATA, sink);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, loopbackHttp ? "http" : "https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caBundle.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, settings.caBundle.c_str());
  // Worker threads: no signals for the time-outs.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, settings.stallSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT,
                   request.download ? settings.downloadSeconds
                   : request.upload ? settings.uploadSeconds
                                    : settings.requestSeconds);
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink->limit));
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &ProgressCheck);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteToSink);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, sink);

  const CURLcode code = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_setopt(handle, CURLOPT_CURLU, nullptr);
  curl_url_cleanup(parsed);

  if (sink->badStatus != 0 || (code == CURLE_OK && !IsSuccessStatus(status))) {
    const long shown = sink->badStatus != 0 ? sink->badStatus : status;
    ReportFailure(CURLE_HTTP_RETURNED_ERROR, "HTTP error " + vemo::CastToString(shown), error);
    return false;
  }
  if (sink->leftOrigin) {
    ReportFailure(CURLE_ABORTED_BY_CALLBACK, "Refused redirect to another address", error);
    return false;
  }
  if (sink->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    ReportFailure(CURLE_FILESIZE_EXCEEDED, "Reply too large", error);
    return false;
  }
  if (code != CURLE_OK) {
    const std::string text = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    ReportFailure(code, text, error);
    return false;
  }
  return true;
}

// The form's parts: the text fields, then the file parts, each only when its
// name and value are both non-empty. A file part holds the file's bytes, read
// here with ReadOutsideFile (only a regular file, at most the download bound,
// never a FIFO or a link out of the game's folders) under the file's own
// name; a file that cannot be read so gives no form and `unreadable` names it.
curl_mime* BuildForm(CURL* handle, const CFormFields& fields, const CFormFields& files,
                     std::string* unreadable) {
  std::vector<std::string> contents;
  for (const auto& file : files) {
    if (file.first.empty() || file.second.empty()) continue;
    contents.emplace_back();
    const vemo::EOutsideRead result =
        vemo::ReadOutsideFile(file.second, GetHttpSettings().maxDownloadBytes, &contents.back());
    if (result != vemo::EOutsideRead::kRead) {
      *unreadable = file.second + " (" + vemo::DescribeOutsideRead(result) + ")";
      return nullptr;
    }
  }
  curl_mime* form = curl_mime_init(handle);
  if (form == nullptr) return nullptr;
  for (const auto& field : fields) {
    if (field.first.empty() || field.second.empty()) continue;
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, field.first.c_str());
    curl_mime_data(part, field.second.data(), field.second.size());
  }
  std::size_t next = 0;
  for (const auto& file : files) {
    if (file.first.empty() || file.second.empty()) continue;
    const std::string& bytes = contents[next++];
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, file.first.c_str());
    curl_mime_data(part, bytes.data(), bytes.size());
    const std::string::size_type slash = file.second.rfind('/');
    curl_mime_filename(part,
                       file.second.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
  }
  return form;
}

// One transfer into a reply text over a new handle; with fields (and files)
// it is a multipart POST of them.
std::string RunTextTransfer(const std::string& url, CRequest request, const CFormFields* fields,
                            const CFormFields* files, CErrorInfo* error) {
  CURL* handle = curl_easy_init();
  if (handle == nullptr) return std::string();
  if (fields != nullptr) {
    std::string unreadable;
    request.form =
        BuildForm(handle, *fields, files != nullptr ? *files : CFormFields(), &unreadable);
    if (request.form == nullptr) {
      curl_easy_cleanup(handle);
      ReportFailure(CURLE_READ_ERROR,
                    unreadable.empty()
                        ? std::string("Could not build the form")
                        : "Could not read " + vemo::EscapeControlCharacters(unreadable),
                    error);
      return std::string();
    }
  }
  request.upload = files != nullptr;
  std::string reply;
  CSink sink;
  sink.reply = &reply;
  const bool ok = Perform(handle, url, request, &sink, error);
  curl_mime_free(request.form);
  curl_easy_cleanup(handle);
  if (!ok) reply.clear();
  return reply;
}

}  // namespace

void SetHttpSettings(const CHttpSettings& settings) {
  std::lock_guard<std::mutex> hold(SettingsLock());
  SharedSettings() = settings;
}

CHttpSettings GetHttpSettings() {
  std::lock_guard<std::mutex> hold(SettingsLock());
  return SharedSettings();
}

void InitHttp() { curl_global_init(CURL_GLOBAL_DEFAULT); }

void ShutdownHttp() { curl_global_cleanup(); }

void AbortHttpTransfers() { AbortFlag().store(true); }

void ResumeHttpTransfers() { AbortFlag().store(false); }

size_t HttpWriteCallback(const void* data, size_t size, size_t count, std::string* reply) {
  if (reply == nullptr) return 0;
  reply->append(static_cast<const char*>(data), size * count);
  return size * count;
}

void SetHttpError(int code, CErrorInfo* error, const std::string& message) {
  if (error == nullptr) return;
  error->message = code == CURLE_COULDNT_RESOLVE_HOST ? kHostHint : message;
  error->failed = true;
}

std::string HttpPostForm(const std::string& url, const CFormFields& fields, CErrorInfo* error) {
  return RunTextTransfer(url, CRequest(), &fields, nullptr, error);
}

std::string HttpPostFormWithFiles(const std::string& url, const CFormFields& files,
                                  const CFormFields& fields, CErrorInfo* error) {
  return RunTextTransfer(url, CRequest(), &fields, &files, error);
}

std::string HttpPostFile(const std::string& url, const std::string& filePath,
                         const CFormFields& fields, CErrorInfo* error) {
  CFormFields all;
  all.emplace_back("name", filePath);
  all.emplace_back("size", vemo::CastToString<long>(vemo::GetFileSize(filePath)));
  all.insert(all.end(), fields.begin(), fields.end());
  CFormFields files;
  files.emplace_back("file", filePath);
  return RunTextTransfer(url, CRequest(), &all, &files, error);
}

std::string HttpPostText(const std::string& url, const std::string& body, CErrorInfo* error) {
  CRequest request;
  request.body = &body;
  request.followRedirects = true;
  return RunTextTransfer(url, request, nullptr, nullptr, error);
}

std::string HttpGet(const std::string& url) {
  CRequest request;
  request.followRedirects = true;
  return RunTextTransfer(url, request, nullptr, nullptr, nullptr);
}

bool HttpDownloadToFile(const std::string& url, const std::string& localPath, CErrorInfo* error) {
  if (localPath.empty()) return false;
  CURL* handle = curl_easy_init();
  if (handle == nullptr) return false;
  // The body, at most the download bound, is kept until it is whole; only
  // then the safe save puts it in the target's place, under its one
  // temporary name and with the program's own mode.
  std::string body;
  CSink sink;
  sink.reply = &body;
  CRequest request;
  request.followRedirects = true;
  request.download = true;
  bool ok = Perform(handle, url, request, &sink, error);
  curl_easy_cleanup(handle);
  if (!ok) return false;
  // Earlier versions of the download wrote "<name>.partXXXXXX" (mkostemp),
  // which a kill left behind.
  vemo::RemoveOldTemporaryFiles(localPath, vemo::IsMkstempRest, ".part");
  if (!vemo::SaveFileSafely(localPath, body)) {
    vemo::CLog::GetSingletonPtr()->Error() << "Error: cannot write the download to " << localPath << "\n";
    SetHttpError(CURLE_WRITE_ERROR, error, "Could not write the downloaded file");
    return false;
  }
  return true;
}

}  // namespace tazzle
