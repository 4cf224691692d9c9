// IAudioMixer: the thin seam between the audio task and SDL_mixer. Every call
// the audio task and its music and effect records make into SDL (audio
// subsystem) and SDL_mixer goes through the installed mixer, one operation per
// library call with the library's own arguments and results, so that tests can
// install a fake and drive the task without a sound device.
//
// What a caller must know:
//  - GetAudioMixer never answers null: without an installed mixer it is the
//    SDL_mixer one.
//  - SetAudioMixer does not take the mixer over; the installer keeps it alive
//    until it has installed another one (or null) and until every music and
//    effect record loaded through it is gone.
//  - Music and chunk handles are opaque; only the mixer that made one may use
//    or free it.
// Main thread only.
#pragma once

#include <string>

namespace vemo {

// Opaque handles of a loaded music stream and of a loaded effect chunk.
struct SAudioMusic;
struct SAudioChunk;

class IAudioMixer {
 public:
  // The fading states, as Mix_FadingMusic reports them.
  enum Fading { FADING_NONE = 0, FADING_OUT = 1, FADING_IN = 2 };

  virtual ~IAudioMixer() = default;

  // SDL_InitSubSystem / SDL_QuitSubSystem with the audio flag; 0 on success.
  virtual int InitAudio() = 0;
  virtual void QuitAudio() = 0;
  virtual std::string GetError() = 0;
  // "major.minor.patch" of the SDL_mixer built against and of the one running.
  virtual std::string CompiledVersion() = 0;
  virtual std::string LinkedVersion() = 0;
  // SDL_AudioDriverName; empty while no driver is open.
  virtual std::string AudioDriverName() = 0;

  virtual int OpenAudio(int frequency, unsigned short format, int channels, int chunkSize) = 0;
  virtual int QuerySpec(int* frequency, unsigned short* format, int* channels) = 0;
  virtual void CloseAudio() = 0;
  virtual int AllocateChannels(int count) = 0;

  // Null when the file cannot be loaded.
  virtual SAudioMusic* LoadMusic(const std::string& file) = 0;
  virtual void FreeMusic(SAudioMusic* music) = 0;
  virtual int PlayMusic(SAudioMusic* music, int loops) = 0;
  virtual int FadeInMusicPos(SAudioMusic* music, int loops, int milliseconds, double position) = 0;
  virtual int FadeOutMusic(int milliseconds) = 0;
  virtual int HaltMusic() = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual int VolumeMusic(int volume) = 0;
  virtual int PlayingMusic() = 0;
  virtual Fading FadingMusic() = 0;

  // Mix_LoadWAV_RW over SDL_RWFromFile(file, "rb"); null when it fails.
  virtual SAudioChunk* LoadChunk(const std::string& file) = 0;
  virtual void FreeChunk(SAudioChunk* chunk) = 0;
  virtual int PlayChannelTimed(int channel, SAudioChunk* chunk, int loops, int ticks) = 0;
  virtual int Playing(int channel) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  virtual int Volume(int channel, int volume) = 0;
  virtual int HaltChannel(int channel) = 0;
};

// The installed mixer, or the SDL_mixer one when none is installed.
IAudioMixer* GetAudioMixer();
// Installs `mixer` (not owned); null goes back to the SDL_mixer one.
void SetAudioMixer(IAudioMixer* mixer);

}  // namespace vemo
