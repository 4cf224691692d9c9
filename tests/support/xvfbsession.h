// Display tests: one X server per test, and the programs that run on it.
//
// CXvfbSession starts its own Xvfb on a free display (Xvfb picks the number
// itself through -displayfd), so display tests run in parallel under
// `ctest -j` without sharing a screen. It takes screenshots of the root
// window (one xwd run, read directly), drives the pointer and keyboard with
// xdotool, and stops the server when it goes. Screenshots are kept in a
// folder of their own; when the test has failed, they become PNG files whose
// paths are printed so that they can be looked at (set
// TAZZLE_KEEP_SCREENSHOTS to keep them from a passing run as well).
//
// QuickShot takes one quick picture into a file the test names, for tests
// that must catch early frames on a loaded machine; it is not kept.
//
// CProgramRun runs a program (tazzle, or a test program) on that display with
// a temporary HOME, a start-up script and software OpenGL; it waits for a line
// in "$HOME/.Tazzle/log.txt" instead of sleeping, sends signals and collects
// the exit code, killing the program if it outlives the test. When a wait for
// a log line fails, it prints the state of the X connection (whether the
// display answers a fresh connection, the server's open sockets, the
// program's exit code and the tails of its log and output), so that a server
// that did not answer under load can be told from a fault of the program.
//
// Usage:
//   vemo_test::CXvfbSession x;             // skips nothing: fails if no Xvfb
//   ASSERT_TRUE(x.IsRunning());
//   vemo_test::CProgramRun run(x, TAZZLE_EXECUTABLE, home, "start.txt");
//   ASSERT_TRUE(run.WaitForLogLine("New window created succesfully"));
//   vemo_test::CScreenshot shot = x.Screenshot("window");
//   x.Xdotool("mousemove 160 0");
//   EXPECT_EQ(run.Stop(SIGTERM), 0);
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vemo_test {

// The whole file (empty when it cannot be read), copied in blocks: tests
// read logs and screenshots many times a second.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  return text.str();
}

// An RGB picture of the screen; (0, 0) is the top-left corner.
struct CScreenshot {
  struct SRgb {
    int r = 0;
    int g = 0;
    int b = 0;
  };
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  bool IsValid() const { return width > 0 && height > 0; }
  SRgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // Whether every pixel of the column range [x0, x1) and row range [y0, y1)
  // has all three channels at or below `limit`.
  bool AllDark(int x0, int x1, int y0, int y1, int limit = 16) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const SRgb p = At(x, y);
        if (p.r > limit || p.g > limit || p.b > limit) return false;
      }
    return true;
  }
  // Whether most pixels (all but 1 in 100) of the region are within `tolerance`
  // of the colour: robust to a pixel of anti-aliasing at an edge.
  bool MostlyColour(int x0, int x1, int y0, int y1, SRgb colour, int tolerance = 24) const {
    long matching = 0;
    long total = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const SRgb p = At(x, y);
        ++total;
        if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
            std::abs(p.b - colour.b) <= tolerance)
          ++matching;
      }
    return total > 0 && matching * 100 >= total * 99;
  }
};

class CXvfbSession {
 public:
  explicit CXvfbSession(int width = 1280, int height = 1024) {
    char pattern[] = "/tmp/tazzle_shots_XXXXXX";
    if (const char* made = mkdtemp(pattern)) m_shotFolder = made;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_pid = fork();
    if (m_pid == 0) {
      close(pipeFds[0]);
      const std::string fd = std::to_string(pipeFds[1]);
      const int devNull = open("/dev/null", O_WRONLY);
      if (devNull >= 0) {
        dup2(devNull, 1);
        dup2(devNull, 2);
      }
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", "-br", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (m_pid > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (!number.empty()) {
      m_display = ":" + number;
    } else if (m_pid > 0) {
      // A server that gave no display number: why, for the failing test.
      int status = 0;
      const bool ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
      std::cout << "--- Xvfb gave no display number: "
                << (!ended               ? std::string("still running")
                    : WIFEXITED(status) ? "it exited with " + std::to_string(WEXITSTATUS(status))
                                        : "it ended by signal " + std::to_string(WTERMSIG(status)))
                << std::endl;
      if (ended) m_pid = -1;
    }
  }

  ~CXvfbSession() {
    // TAZZLE_KEEP_SCREENSHOTS keeps them after a passing run too.
    if (::testing::Test::HasFailure() || std::getenv("TAZZLE_KEEP_SCREENSHOTS") != nullptr) {
      for (const auto& quick : m_quickShots)
        Shell("convert 'xwd:" + quick.first + "' '" + quick.second + "' 2>/dev/null");
      for (const std::string& shot : m_shots) std::cout << "screenshot: " << shot << std::endl;
    } else if (!m_shotFolder.empty()) {
      std::system(("rm -rf '" + m_shotFolder + "'").c_str());
    }
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      int status = 0;
      waitpid(m_pid, &status, 0);
    }
  }
  CXvfbSession(const CXvfbSession&) = delete;
  CXvfbSession& operator=(const CXvfbSession&) = delete;

  bool IsRunning() const { return !m_display.empty(); }
  // The Xvfb process (-1 when it could not be started).
  pid_t ServerPid() const { return m_pid; }
  const std::string& Display() const { return m_display; }

  // Runs a shell command with DISPLAY set to this server; its exit code.
  int Shell(const std::string& command) const {
    const std::string line = "DISPLAY=" + m_display + " " + command;
    const int status = std::system(line.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Xdotool(const std::string& arguments) const {
    return Shell("xdotool " + arguments + " >/dev/null 2>&1");
  }

  // The whole screen as `name`.png in the screenshot folder, read back.
  // A quick picture of the screen: one xwd run, read directly (the session's
  // screenshots take three image tools, too slow to catch the first frames on
  // a loaded machine). An invalid picture when it cannot be read.
  CScreenshot QuickShot(const std::string& file) const {
    if (Shell("xwd -root -silent -display " + Display() + " > '" + file + "'") != 0)
      return CScreenshot();
    return ReadXwd(file);
  }

  // A picture in the xwd file `file` (support/pictures.cpp).
  static CScreenshot ReadXwd(const std::string& file);

  // The quickest picture, kept under a name like Screenshot's: the xwd file
  // it is in (ReadXwd reads it), which becomes a PNG only when the pictures
  // are kept. Empty when it could not be taken.
  std::string RawShot(const std::string& name) {
    const std::string raw = m_shotFolder + "/" + name + ".xwd";
    if (Shell("xwd -root -silent -display " + Display() + " > '" + raw + "'") != 0) return "";
    const std::string png = m_shotFolder + "/" + name + ".png";
    if (std::find(m_shots.begin(), m_shots.end(), png) == m_shots.end()) {
      m_quickShots.emplace_back(raw, png);
      m_shots.push_back(png);
    }
    return raw;
  }

  // The whole screen as `name`, read back; its path is the PNG it becomes
  // when the pictures are kept (SavePng makes that file at once). A picture
  // taken again under the same name replaces the last one. Two screenshots
  // are at least kShotSpacing apart, so that a test's "two pictures alike"
  // still means the screen stood still for that long.
  static constexpr std::chrono::milliseconds kShotSpacing{300};
  CScreenshot Screenshot(const std::string& name) {
    std::this_thread::sleep_until(m_lastShot + kShotSpacing);
    m_lastShot = std::chrono::steady_clock::now();
    const std::string raw = RawShot(name);
    if (raw.empty()) return CScreenshot();
    CScreenshot shot = ReadXwd(raw);
    shot.path = m_shotFolder + "/" + name + ".png";
    return shot;
  }

  // Writes the PNG file of a picture taken by Screenshot now; whether it could.
  bool SavePng(const CScreenshot& shot) const {
    const std::string png = shot.path;
    if (png.size() < 4 || png.compare(png.size() - 4, 4, ".png") != 0) return false;
    const std::string raw = png.substr(0, png.size() - 4) + ".xwd";
    return Shell("convert 'xwd:" + raw + "' '" + png + "' 2>/dev/null") == 0;
  }

 private:
  pid_t m_pid = -1;
  std::string m_display;
  std::string m_shotFolder;
  std::vector<std::string> m_shots;
  // RawShot's pictures: the xwd file and the PNG it becomes.
  std::vector<std::pair<std::string, std::string>> m_quickShots;
  std::chrono::steady_clock::time_point m_lastShot{};
};

// Waits until `done` is true, checking every 20 ms, for at most `seconds`.
template <class Condition>
bool WaitUntil(Condition done, double seconds = 20.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class CProgramRun {
 public:
  // Runs `program script` in `home` (also its HOME) on the session's display.
  CProgramRun(const CXvfbSession& session, const std::string& program, const std::string& home,
              const std::string& script, bool withDisplay = true,
              const std::string& workingFolder = std::string())
      : m_home(home), m_suppressions(FindSuppressions()), m_serverPid(session.ServerPid()) {
    // A run in a home used before must not find the last run's log lines
    // while its own log is not yet written. Only a regular file holds them: a
    // FIFO or a link that a test put there stays.
    const std::string lastLog = home + "/.Tazzle/log.txt";
    struct stat lastLogStatus;
    if (lstat(lastLog.c_str(), &lastLogStatus) == 0 && S_ISREG(lastLogStatus.st_mode))
      std::remove(lastLog.c_str());
    if (withDisplay) {
      m_display = session.Display();
    } else if (const char* none = std::getenv("TAZZLE_TEST_NO_DISPLAY")) {
      m_display = none;
    }
    m_pid = fork();
    if (m_pid == 0) {
      // The program's working folder: the temporary home unless given.
      const std::string& folder = workingFolder.empty() ? home : workingFolder;
      if (chdir(folder.c_str()) != 0) _exit(126);
      setenv("HOME", home.c_str(), 1);
      if (withDisplay) {
        setenv("DISPLAY", session.Display().c_str(), 1);
        // Qt draws nowhere unless a test asks for its windows on the display.
        const char* qtPlatform = std::getenv("TAZZLE_TEST_QT_PLATFORM");
        setenv("QT_QPA_PLATFORM", qtPlatform != nullptr ? qtPlatform : "offscreen", 1);
      } else {
        // A desktop without an X server, as a player may start the game:
        // no DISPLAY (or the one TAZZLE_TEST_NO_DISPLAY names, where no
        // server listens), and neither Qt's platform nor SDL's video driver
        // chosen (unless TAZZLE_TEST_QT_PLATFORM names Qt's).
        const char* none = std::getenv("TAZZLE_TEST_NO_DISPLAY");
        if (none != nullptr)
          setenv("DISPLAY", none, 1);
        else
          unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        if (const char* qtPlatform = std::getenv("TAZZLE_TEST_QT_PLATFORM"))
          setenv("QT_QPA_PLATFORM", qtPlatform, 1);
        else
          unsetenv("QT_QPA_PLATFORM");
      }
      setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // A sanitized build checks the program for leaks at its end; Xlib's and
      // Mesa's own allocations are not the program's (lsan_display.supp).
      if (!m_suppressions.empty())
        setenv("LSAN_OPTIONS", ("suppressions=" + m_suppressions).c_str(), 1);
      const std::string runtime = home + "/runtime";
      mkdir(runtime.c_str(), 0700);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      const std::string output = home + "/output.txt";
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      execl(program.c_str(), program.c_str(), script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~CProgramRun() {
    if (m_pid > 0 && !m_exited) {
      kill(m_pid, SIGKILL);
      int status = 0;
      waitpid(m_pid, &status, 0);
    }
  }
  CProgramRun(const CProgramRun&) = delete;
  CProgramRun& operator=(const CProgramRun&) = delete;

  pid_t Pid() const { return m_pid; }
  std::string Log() const { return ReadWholeFile(m_home + "/.Tazzle/log.txt"); }
  std::string Output() const { return ReadWholeFile(m_home + "/output.txt"); }

  // How many times the log holds the text.
  int LogCount(const std::string& text) const {
    const std::string log = Log();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  bool WaitForLogLine(const std::string& text, double seconds = 30.0) {
    const bool found =
        WaitUntil([&] { return Log().find(text) != std::string::npos || HasExited(); },
                  seconds) &&
        Log().find(text) != std::string::npos;
    if (!found) std::cout << StartReport("the log line \"" + text + "\"") << std::flush;
    return found;
  }

  // What the X connection and the program looked like when a wait for
  // `waitedFor` failed: a display that does not answer a fresh connection, or
  // a server gone, points at the machine rather than the program.
  std::string StartReport(const std::string& waitedFor) {
    std::string report = "--- start report: waited for " + waitedFor + "\n";
    report += "program: " + (HasExited() ? "exited with " + std::to_string(m_exitCode)
                                         : std::string("still running")) + "\n";
    if (m_display.empty()) {
      report += "display: none given\n";
    } else {
      const auto start = std::chrono::steady_clock::now();
      const std::string probe = "DISPLAY='" + m_display +
                                "' timeout 10 xdpyinfo >/dev/null 2>&1";
      const int status = std::system(probe.c_str());
      const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
      const bool answers = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
      report += "display " + m_display + ": " +
                (answers ? "answers a fresh connection" : "does not answer a fresh connection") +
                " (xdpyinfo, " + std::to_string(ms) + " ms)\n";
    }
    if (m_serverPid > 0) {
      const bool alive = kill(m_serverPid, 0) == 0;
      report += "the test's X server " + std::to_string(m_serverPid) + ": " +
                (alive ? "running, " + std::to_string(OpenSockets(m_serverPid)) +
                             " sockets open (its listeners and every client)"
                       : std::string("gone")) +
                "\n";
    }
    report += "log, last lines:\n" + Tail(Log(), 25);
    report += "output, last lines:\n" + Tail(Output(), 15);
    report += "--- end of start report\n";
    return report;
  }

  bool HasExited() {
    if (m_exited) return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_exited = true;
      m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return m_exited;
  }

  // Waits for the program to end by itself; its exit code, -1 on time-out.
  int WaitForExit(double seconds = 30.0) {
    if (!WaitUntil([&] { return HasExited(); }, seconds)) return -1;
    return m_exitCode;
  }

  // Sends `signal` (0: none) and waits for the end; the exit code.
  int Stop(int signal, double seconds = 30.0) {
    if (signal != 0 && !HasExited()) kill(m_pid, signal);
    return WaitForExit(seconds);
  }

 private:
  // tests/support/lsan_display.supp, looked for upwards from the working
  // folder (CTest runs each test in its source folder).
  static std::string FindSuppressions() {
    std::error_code ignored;
    for (std::filesystem::path folder = std::filesystem::current_path(ignored); !folder.empty();
         folder = folder.parent_path()) {
      const std::filesystem::path file = folder / "tests" / "support" / "lsan_display.supp";
      if (std::filesystem::exists(file, ignored)) return file.string();
      if (folder == folder.root_path()) break;
    }
    return std::string();
  }

  // The sockets a process holds open (its file descriptors that are sockets).
  static int OpenSockets(pid_t pid) {
    int sockets = 0;
    std::error_code ignored;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    for (std::filesystem::directory_iterator i(folder, ignored), end; !ignored && i != end;
         i.increment(ignored)) {
      char target[64] = {0};
      const ssize_t length = readlink(i->path().c_str(), target, sizeof target - 1);
      if (length > 0 && std::string(target, static_cast<size_t>(length)).rfind("socket:", 0) == 0)
        ++sockets;
    }
    return sockets;
  }

  static std::string Tail(const std::string& text, int lines) {
    size_t at = text.size();
    if (at > 0 && text[at - 1] == '\n') --at;
    for (int i = 0; i < lines && at != std::string::npos && at > 0; ++i)
      at = text.rfind('\n', at - 1);
    const std::string tail =
        at == std::string::npos || at == 0 ? text : text.substr(at + 1);
    return tail.empty() || tail.back() == '\n' ? tail : tail + "\n";
  }

  pid_t m_pid = -1;
  std::string m_home;
  std::string m_suppressions;
  pid_t m_serverPid = -1;
  // The DISPLAY the program was given (empty: none).
  std::string m_display;
  bool m_exited = false;
  int m_exitCode = -1;
};

}  // namespace vemo_test
