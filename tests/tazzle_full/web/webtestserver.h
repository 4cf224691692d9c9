// CWebTestServer: runs the project's loopback test server (tests/webserver)
// for one test: started on 127.0.0.1 with port 0, the port read from its first
// line (bounded wait), stopped (SIGTERM, then waited for) when the object
// goes. Its test pages are read through the client's own HttpGet.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tazzle_full/web/http/httprequests.h"
#include "tazzle_full/web/webtestfiles.h"

namespace tazzle_test {

class CWebTestServer {
 public:
  // `https` names a folder for the server's throwaway CA and certificate.
  explicit CWebTestServer(const std::string& httpsFolder = std::string()) : myHttpsFolder(httpsFolder) {
    int output[2];
    if (pipe(output) != 0) return;
    myPid = fork();
    if (myPid == 0) {
      dup2(output[1], 1);
      close(output[0]);
      close(output[1]);
      std::vector<const char*> args = {TAZZLE_PYTHON3, TAZZLE_WEBSERVER_SCRIPT};
      if (!httpsFolder.empty()) {
        args.push_back("--https");
        args.push_back(httpsFolder.c_str());
      }
      args.push_back(nullptr);
      execv(TAZZLE_PYTHON3, const_cast<char* const*>(args.data()));
      _exit(127);
    }
    close(output[1]);
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd wait = {output[0], POLLIN, 0};
      if (poll(&wait, 1, 200) <= 0) continue;
      char c;
      if (read(output[0], &c, 1) != 1) break;
      line.push_back(c);
    }
    close(output[0]);
    if (line.compare(0, 5, "PORT ") == 0) myPort = std::atoi(line.c_str() + 5);
  }

  ~CWebTestServer() {
    if (myPid <= 0) return;
    kill(myPid, SIGTERM);
    int status = 0;
    waitpid(myPid, &status, 0);
  }

  bool Started() const { return myPort > 0; }
  int Port() const { return myPort; }
  // The service's base address, ending with "/".
  std::string Base() const {
    return std::string(myHttpsFolder.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(myPort) +
           "/";
  }
  std::string Page(const std::string& page) const { return tazzle::HttpGet(Base() + page); }
  void SetFault(const std::string& mode) const { Page("_test/fault?mode=" + mode); }
  // Later protocol requests are answered with a redirect to the address
  // (one without "&" or "#").
  void RedirectTo(const std::string& address) const { Page("_test/fault?mode=redirect_away&to=" + address); }
  // One JSON object a request, in arrival order.
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    std::istringstream all(Page("_test/requests"));
    for (std::string line; std::getline(all, line);) lines.push_back(line);
    return lines;
  }
  void PutLevel(const std::string& levelId, const std::string& bytes) const {
    tazzle::HttpPostText(Base() + "_test/level?level_id=" + levelId, bytes, nullptr);
  }
  // Stores as the level a level picture that the server makes of the level's
  // XML, with its own checksum and the game version given.
  void PutSharedLevel(const std::string& levelId, const std::string& levelXml,
                      const std::string& version = "00.00.55") const {
    tazzle::HttpPostText(Base() + "_test/shared_level?level_id=" + levelId + "&version=" + version, levelXml,
                         nullptr);
  }
  // The printable digest of the bytes as the server computes it.
  std::string Digest(const std::string& bytes, int length) const {
    return tazzle::HttpPostText(Base() + "_test/digest?length=" + std::to_string(length), bytes, nullptr);
  }
  // The cache file name (no folder, no extension) of a link key, as the
  // server computes it.
  std::string CacheName(const std::string& key) const { return Page("_test/digest?key=" + key); }
  // Makes an account directly, and gives its user id.
  std::string AddAccount(const std::string& email, const std::string& digest, const std::string& user) const {
    std::string id = Page("_test/account?email=" + email + "&pass=" + digest + "&user=" + user);
    while (!id.empty() && id.back() == '\n') id.pop_back();
    return id;
  }

 private:
  std::string myHttpsFolder;
  pid_t myPid = -1;
  int myPort = 0;
};

}  // namespace tazzle_test
