// CTaskAudioSDLMixer: the audio task, the type "audio" of the "sdl_mixer"
// task library. It opens SDL's audio and SDL_mixer, plays one music stream at
// a time (fades, nested pauses, and a playlist that starts the next file once
// the music has been silent for more than two seconds of application time) and
// plays sound effects on the mixing channels. It is driven only by console
// lines routed to its task name ("Audio::PlayEffect(\"data/sfx/x.wav\")"),
// which its own console runs (see audioconsole.h).
//
// What a caller must know:
//  - Up to five start-up values, by position: frequency, format text,
//    output channels, chunk size, mixing channels. A value of the wrong type
//    keeps its default and writes a warning line.
//  - Loaded music and effects live in process-wide registries keyed by the
//    file name exactly as given (no path is resolved); Exit of any audio task
//    frees all of them. Effects played on demand are freed in one batch once
//    every channel is silent; preloaded ones stay until Exit.
//  - File names are opened as given: whoever sends the console line decides
//    which file is read.
//  - The kernel pauses the task on focus loss; pauses nest with ToggleMusic
//    and the start of a new music on one count.
//  - All SDL_mixer calls go through GetAudioMixer() (audiomixer.h).
// Main thread only.
#pragma once

#include <list>
#include <string>

#include "vemo/tasks/task.h"

namespace vemo {

class CSDLMixerMusicData;

class CTaskAudioSDLMixer : public CTask {
 public:
  enum MusicState { MUSIC_PAUSED = 0, MUSIC_PLAYING = 1, MUSIC_STOPPED = 2 };

  // The music side: what plays, how the next start fades, the pause depth and
  // the playlist.
  class CMusicPlayer {
   public:
    // Starts `file` (loading it on first use) as the current music.
    void Play(const std::string& file);
    // Undoes one pause; the music sounds again when none is left.
    void UndoOnePause();
    // Clears the current music when it is no longer registered.
    void ForgetFreedMusic();

    CSDLMixerMusicData* myCurrentMusic = nullptr;
    int myState = MUSIC_STOPPED;
    int myFadeTime = 3000;
    bool myFadeFlag = true;
    float myVolume = 1.0f;
    int myPauseCount = 0;
    // Application milliseconds at which the music was first seen silent;
    // 0 while not waiting.
    unsigned int mySilenceStart = 0;
    std::list<std::string> myPlaylist;
  };

  class CEffectPlayer {
   public:
    bool myCleanupPending = false;
    float myVolume = 1.0f;
  };

  class CAudioConsoleImpl;

  CTaskAudioSDLMixer();
  ~CTaskAudioSDLMixer() override;

  bool Init() override;
  bool InitWithParameters(CParameterList* parameters) override;
  void Update() override;
  void Exit() override;
  // It looks after the music and the effects' clean-up: a frame's time
  // later than the moment they end makes no difference to what is heard.
  unsigned int MillisecondsUntilWork() const override { return kNoDeadline; }
  void OnPause() override;
  void OnResume() override;
  bool ExecuteCommand(const std::string& line) override;
  bool PauseOnFocusLoss() const override;

  void PlayMusic(const std::string& file);
  void PlayMusicFadeIn(const std::string& file, int milliseconds);
  void StopMusic();
  void StopMusicFadeOut(int milliseconds);
  void ToggleMusic();
  void SetMusicVolume(float volume);
  void AddToPlaylist(const std::string& file);
  void PreloadMusic(const std::string& file);
  void PlayEffect(const std::string& file);
  void PreloadEffect(const std::string& file);
  void SetEffectVolume(float volume);

  void ReadParameters(CParameterList* parameters);
  // Truncated toward zero; NaN gives 0 and numbers beyond int are clamped.
  static int TruncateToInt(double value);
  // "U8", "S8", "U16LSB", "S16LSB", "U16MSB", "S16MSB"; empty for other codes.
  static std::string GetFormatName(unsigned short format);

  // For tests and diagnostics: the records (null before Init and after Exit)
  // and the configured start-up values.
  const CMusicPlayer* GetMusicPlayer() const { return myMusicPlayer; }
  const CEffectPlayer* GetEffectPlayer() const { return myEffectPlayer; }
  int GetFrequency() const { return myFrequency; }
  unsigned short GetFormat() const { return myFormat; }
  int GetOutputChannels() const { return myOutputChannels; }
  int GetChunkSize() const { return myChunkSize; }
  int GetMixingChannels() const { return myMixingChannels; }

 private:
  // The first three steps of Exit: console, music and effects.
  void ReleaseRecords();

  CMusicPlayer* myMusicPlayer = nullptr;
  CEffectPlayer* myEffectPlayer = nullptr;
  CAudioConsoleImpl* myConsoleHolder = nullptr;
  bool myPauseOnFocusLoss = true;
  int myFrequency = 22050;
  unsigned short myFormat = 32784;  // AUDIO_S16LSB
  int myOutputChannels = 2;
  int myChunkSize = 2048;
  int myMixingChannels = 8;
};

}  // namespace vemo
