// CAudioMixerSDL: the audio seam over the real SDL 1.2 audio subsystem and
// SDL_mixer 1.2. Each operation is the one library call of the same name;
// handles are the library's own Mix_Music and Mix_Chunk pointers. It keeps no
// state of its own, so one instance serves the whole process.
#pragma once

#include "vemo/platform/audiomixer.h"

namespace vemo {

class CAudioMixerSDL : public IAudioMixer {
 public:
  int InitAudio() override;
  void QuitAudio() override;
  std::string GetError() override;
  std::string CompiledVersion() override;
  std::string LinkedVersion() override;
  std::string AudioDriverName() override;

  int OpenAudio(int frequency, unsigned short format, int channels, int chunkSize) override;
  int QuerySpec(int* frequency, unsigned short* format, int* channels) override;
  void CloseAudio() override;
  int AllocateChannels(int count) override;

  SAudioMusic* LoadMusic(const std::string& file) override;
  void FreeMusic(SAudioMusic* music) override;
  int PlayMusic(SAudioMusic* music, int loops) override;
  int FadeInMusicPos(SAudioMusic* music, int loops, int milliseconds, double position) override;
  int FadeOutMusic(int milliseconds) override;
  int HaltMusic() override;
  void PauseMusic() override;
  void ResumeMusic() override;
  int VolumeMusic(int volume) override;
  int PlayingMusic() override;
  Fading FadingMusic() override;

  SAudioChunk* LoadChunk(const std::string& file) override;
  void FreeChunk(SAudioChunk* chunk) override;
  int PlayChannelTimed(int channel, SAudioChunk* chunk, int loops, int ticks) override;
  int Playing(int channel) override;
  void Pause(int channel) override;
  void Resume(int channel) override;
  int Volume(int channel, int volume) override;
  int HaltChannel(int channel) override;
};

}  // namespace vemo
