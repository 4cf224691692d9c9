// The game's HTTP transfers, one function a request, each over its own libcurl
// easy handle: the sharing client's workers and the update downloader call
// them on their worker threads, several at once. The reply is collected in
// memory (a download goes to its file); empty form names or values are not
// sent. A failed transfer sets the caller's error info (when given) and writes
// "Error: [" code "] - " text to the log, and the function returns an empty
// reply (false for a download), even when part of a reply had arrived.
//
// Every transfer is guarded, whatever its caller:
// - only https addresses, and plain http to a loopback host (127.0.0.1, ::1,
//   localhost; the project's test server); redirects, where followed, go to
//   https only, at most kHttpMaxRedirects times, and only to the scheme,
//   host and port first asked for (a redirect elsewhere fails with "Refused
//   redirect to another address" before its request is sent); certificates
//   and host names are verified, against the configured CA bundle when one
//   is set;
// - a connect time-out, an abort when under one byte a second arrives for
//   the stall time, and a limit on the whole transfer by its kind (a reply
//   that trickles in just above the stall rate still ends, "Operation timed
//   out");
// - an HTTP status outside 2xx fails with "HTTP error " and the status, and
//   its body is not read as a reply;
// - a reply over the size limit fails with "Reply too large";
// - a download is written to a temporary file beside its target and renamed
//   into place only when complete, so a failed one leaves no file and an
//   earlier file untouched.
// Log lines and messages name the host at most: an address (which may carry a
// session) is never logged.
//
// InitHttp runs once on the main thread before any thread starts (main);
// AbortHttpTransfers makes running transfers stop and later ones refuse, at
// exit. The settings are read by each transfer when it starts.
#pragma once

#include <cstddef>
#include <string>

#include "tazzle_full/web/cerrorinfo.h"
#include "tazzle_full/web/formfields.h"

namespace tazzle {

constexpr long kHttpMaxRedirects = 4;

struct CHttpSettings {
  std::string caBundle;  // a PEM file of trusted CAs; empty: the system's
  long connectTimeoutSeconds = 15;
  long stallSeconds = 20;
  // Whole-transfer limits. A form or text request gets as long as the login
  // box waits for its answer (its reply is dropped after that anyway), one
  // with files as long as the upload box waits, and a download room for the
  // largest file at a modest rate.
  long requestSeconds = 60;
  long uploadSeconds = 180;
  long downloadSeconds = 300;
  size_t maxReplyBytes = 64 * 1024;
  size_t maxDownloadBytes = 16 * 1024 * 1024;
};

// The settings start from the build's CA bundle and the defaults above.
void SetHttpSettings(const CHttpSettings& settings);
CHttpSettings GetHttpSettings();

// libcurl's global set-up and tear-down; main thread, no transfer running.
void InitHttp();
void ShutdownHttp();
// Running transfers end as failed at their next progress report; transfers
// started later fail at once. ResumeHttpTransfers undoes it (tests).
void AbortHttpTransfers();
void ResumeHttpTransfers();

std::string HttpPostForm(const std::string& url, const CFormFields& fields, CErrorInfo* error);
std::string HttpPostFormWithFiles(const std::string& url, const CFormFields& files,
                                  const CFormFields& fields, CErrorInfo* error);
// GET with redirects followed; true when the file now holds the whole reply.
// The error info (optional) gets the failure's message.
bool HttpDownloadToFile(const std::string& url, const std::string& localPath,
                        CErrorInfo* error = nullptr);
// Sends "name" (the whole path), "size" (its size in bytes), the fields, then
// the file part "file".
std::string HttpPostFile(const std::string& url, const std::string& filePath,
                         const CFormFields& fields, CErrorInfo* error);
// POST of the body as it is, or a GET when the body is empty; redirects are
// followed.
std::string HttpPostText(const std::string& url, const std::string& body, CErrorInfo* error);
std::string HttpGet(const std::string& url);

// Appends size * count bytes to the reply text and takes them all; without a
// reply text it takes none, which ends the transfer as failed.
size_t HttpWriteCallback(const void* data, size_t size, size_t count, std::string* reply);
// Result code 6 gives the host hint, any other code the message. Nothing
// without error info.
void SetHttpError(int code, CErrorInfo* error, const std::string& message);

}  // namespace tazzle
