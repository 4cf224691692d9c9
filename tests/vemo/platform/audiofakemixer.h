// A stand-in for SDL_mixer behind the audio seam: it journals every call that
// changes what sounds (one short text per call), answers the state queries
// from fields the test sets, and hands out handles that remember their file
// name. Files whose names are in `unloadable` fail to load; `openResult`,
// `playResult` and `channelResult` give the answers of Mix_OpenAudio,
// Mix_PlayMusic/Mix_FadeInMusicPos and Mix_PlayChannelTimed. Install it with
// the fixture in audiotestsupport.h.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "vemo/platform/audiomixer.h"

namespace vemo::testing {

// Records mixer calls as text and lets a test steer the answers through public fields. A load
// allocates an SHandle and passes it out cast to the opaque music or chunk type; playing and
// freeing cast it back to read the file name for the journal. Two counters watch the handles:
// loads only grows, which shows whether a cache was used, while liveHandles falls again on each
// free and must end at 0. No time passes in here, so music and fades do not end until a test or
// HaltMusic changes the fields.
class CFakeAudioMixer : public IAudioMixer {
 public:
  struct SHandle {
    std::string file;
  };

  int InitAudio() override { return initResult; }
  void QuitAudio() override { Note("QuitAudio"); }
  std::string GetError() override { return "fake error"; }
  std::string CompiledVersion() override { return "1.2.12"; }
  std::string LinkedVersion() override { return "1.2.12"; }
  std::string AudioDriverName() override { return "fake"; }

  int OpenAudio(int frequency, unsigned short format, int channels, int chunkSize) override {
    // Noted before the result is returned, so a refused open shows up in the journal too.
    Note("OpenAudio(" + std::to_string(frequency) + "," + std::to_string(format) + "," +
         std::to_string(channels) + "," + std::to_string(chunkSize) + ")");
    return openResult;
  }
  // The answer is fixed and does not follow what OpenAudio was given; the returned 1 is the number
  // of times the device is open.
  int QuerySpec(int* frequency, unsigned short* format, int* channels) override {
    *frequency = 22050;
    *format = 32784;
    *channels = 2;
    return 1;
  }
  void CloseAudio() override { Note("CloseAudio"); }
  int AllocateChannels(int count) override {
    Note("AllocateChannels(" + std::to_string(count) + ")");
    return count;
  }

  SAudioMusic* LoadMusic(const std::string& file) override {
    // A failed load changes neither counter, and even a successful one is not journalled; tests
    // look at loads instead.
    if (unloadable.count(file) != 0) return nullptr;
    ++loads;
    return reinterpret_cast<SAudioMusic*>(Make(file));
  }
  void FreeMusic(SAudioMusic* music) override {
    // The argument is evaluated first, so the handle is already deleted when the entry is written;
    // Free hands back a copy of the name for it.
    Note("FreeMusic(" + Free(reinterpret_cast<SHandle*>(music)) + ")");
  }
  int PlayMusic(SAudioMusic* music, int loops) override {
    Note("PlayMusic(" + Name(music) + "," + std::to_string(loops) + ")");
    // Set even when playResult reports a failure, so a test of silence has to reset the field
    // itself.
    musicPlaying = 1;
    return playResult;
  }
  int FadeInMusicPos(SAudioMusic* music, int loops, int milliseconds, double position) override {
    // The position is cut to a whole number, so 0.0 is journalled as 0.
    Note("FadeInMusicPos(" + Name(music) + "," + std::to_string(loops) + "," +
         std::to_string(milliseconds) + "," + std::to_string(static_cast<int>(position)) + ")");
    musicPlaying = 1;
    return playResult;
  }
  int FadeOutMusic(int milliseconds) override {
    Note("FadeOutMusic(" + std::to_string(milliseconds) + ")");
    // musicPlaying stays 1 and the fade lasts until HaltMusic, which lets a test prove that the
    // player cuts a fade short instead of waiting for it.
    fading = FADING_OUT;
    return 1;
  }
  int HaltMusic() override {
    Note("HaltMusic");
    musicPlaying = 0;
    fading = FADING_NONE;
    return 0;
  }
  void PauseMusic() override { Note("PauseMusic"); }
  void ResumeMusic() override { Note("ResumeMusic"); }
  int VolumeMusic(int volume) override {
    Note("VolumeMusic(" + std::to_string(volume) + ")");
    return 128;
  }
  int PlayingMusic() override { return musicPlaying; }
  Fading FadingMusic() override { return fading; }

  SAudioChunk* LoadChunk(const std::string& file) override {
    if (unloadable.count(file) != 0) return nullptr;
    // Music and chunks share this counter and the unloadable set.
    ++loads;
    return reinterpret_cast<SAudioChunk*>(Make(file));
  }
  void FreeChunk(SAudioChunk* chunk) override {
    Note("FreeChunk(" + Free(reinterpret_cast<SHandle*>(chunk)) + ")");
  }
  int PlayChannelTimed(int channel, SAudioChunk* chunk, int loops, int ticks) override {
    Note("PlayChannelTimed(" + std::to_string(channel) + "," +
         reinterpret_cast<SHandle*>(chunk)->file + "," + std::to_string(loops) + "," +
         std::to_string(ticks) + ")");
    return channelResult;
  }
  // The channel is ignored: one field answers for a single channel and for all of them, and no
  // call in this class changes it.
  int Playing(int) override { return channelsPlaying; }
  void Pause(int channel) override { Note("Pause(" + std::to_string(channel) + ")"); }
  void Resume(int channel) override { Note("Resume(" + std::to_string(channel) + ")"); }
  int Volume(int channel, int volume) override {
    Note("Volume(" + std::to_string(channel) + "," + std::to_string(volume) + ")");
    return 128;
  }
  int HaltChannel(int channel) override {
    Note("HaltChannel(" + std::to_string(channel) + ")");
    return 0;
  }

  // The journal since the last call, entries joined by " ".
  std::string Take() {
    std::string joined;
    for (const std::string& entry : journal) joined += (joined.empty() ? "" : " ") + entry;
    // Emptying the journal is what lets a test compare only the calls made since its previous
    // look.
    journal.clear();
    return joined;
  }

  int initResult = 0;
  int openResult = 0;
  int playResult = 0;
  // Stands for the channel that was picked; -1 means the mixer had none free.
  int channelResult = 0;
  int musicPlaying = 0;
  int channelsPlaying = 0;
  Fading fading = FADING_NONE;
  int loads = 0;
  // The fixture's TearDown expects 0 here, so a handle the task forgets to free fails the test
  // that leaked it.
  int liveHandles = 0;
  std::set<std::string> unloadable;
  std::vector<std::string> journal;

 private:
  void Note(const std::string& entry) { journal.push_back(entry); }
  SHandle* Make(const std::string& file) {
    ++liveHandles;
    return new SHandle{file};
  }
  std::string Free(SHandle* handle) {
    // Copied before the delete, because the name lives inside the handle.
    const std::string file = handle->file;
    delete handle;
    --liveHandles;
    return file;
  }
  static std::string Name(SAudioMusic* music) { return reinterpret_cast<SHandle*>(music)->file; }
};

}  // namespace vemo::testing
