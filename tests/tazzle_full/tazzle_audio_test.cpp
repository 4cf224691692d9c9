// The tazzle program with the audio task on SDL's disk audio driver: the
// mixed output lands in a file of a temporary folder, so a test can tell that
// an effect really sounded. Each test copies the shipped effect into a
// temporary working folder, runs a start-up script there in the background,
// waits (bounded) for what it expects in the output file or the log, and then
// ends the program with SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "vemo/io/temphome.h"

namespace {

bool Contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

// The loudest 16-bit sample of the raw output.
int Loudest(const std::string& raw) {
  int loudest = 0;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) |
                                             (static_cast<uint8_t>(raw[i + 1]) << 8));
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  return loudest;
}

class TazzleAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home.Path() + "/data/sfx");
    std::filesystem::copy_file(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/sfx/menu_click.wav",
                               home.Path() + "/data/sfx/menu_click.wav");
  }

  std::string OutputPath() const { return home.Path() + "/audio_out.raw"; }
  std::string Log() const { return vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt"); }

  // Runs `script` until `done` holds (checked every 50 ms, at most 60 s), then
  // sends SIGTERM. True when `done` held.
  bool RunUntil(const std::string& script, const std::function<bool()>& done) {
    vemo_test::WriteFile(home.Path() + "/audio.txt", script);
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(home.Path().c_str()) != 0) _exit(127);
      setenv("HOME", home.Path().c_str(), 1);
      setenv("SDL_AUDIODRIVER", "disk", 1);
      setenv("SDL_DISKAUDIOFILE", OutputPath().c_str(), 1);
      setenv("SDL_DISKAUDIODELAY", "20", 1);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      execl(TAZZLE_EXECUTABLE, TAZZLE_EXECUTABLE, "audio.txt", static_cast<char*>(nullptr));
      _exit(127);
    }
    bool held = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) {
        held = true;
        break;
      }
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return held;
  }

  vemo_test::CTempHome home;
};

const char* const kStartAudio = "taskload(sdl_mixer)\nstarttask(audio, Audio, 100)\n";

TEST_F(TazzleAudio, EffectLineLeavesNonSilentSamplesInTheOutput) {
  const bool sounded =
      RunUntil(std::string(kStartAudio) + "Audio::PlayEffect(\"data/sfx/menu_click.wav\")\n",
               [this] { return Loudest(vemo_test::ReadFile(OutputPath())) > 2000; });
  const std::string log = Log();
  EXPECT_TRUE(sounded) << "loudest sample " << Loudest(vemo_test::ReadFile(OutputPath())) << "\n"
                       << log;
  EXPECT_TRUE(Contains(log, "Mixer API initialized succesfully\n")) << log;
  EXPECT_TRUE(Contains(log, "Using audiodriver: disk\n")) << log;
  EXPECT_FALSE(Contains(log, "<!> ")) << log;
}

TEST_F(TazzleAudio, SilentRunLeavesOnlySilenceInTheOutput) {
  // Without an effect the mixer writes silence: the check above means sound.
  const std::string output = OutputPath();
  RunUntil(kStartAudio, [&] { return vemo_test::ReadFile(output).size() > 40000; });
  const std::string raw = vemo_test::ReadFile(output);
  EXPECT_GT(raw.size(), 40000u);
  EXPECT_EQ(Loudest(raw), 0);
}

TEST_F(TazzleAudio, PlayMusicWithoutAFileLogsTheFirstParameterWarning) {
  const std::string warning =
      "(!) PlayMusic -command the 1st parameter is of wrong type, should be string\n";
  EXPECT_TRUE(RunUntil(std::string(kStartAudio) + "Audio::PlayMusic()\n", [&] {
    return Contains(Log(), warning);
  })) << Log();
}

}  // namespace
