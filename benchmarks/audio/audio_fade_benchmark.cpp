// How long one main-loop pass takes when a music start follows a fade-out.
// SDL_mixer 1.2 holds the start of another music until a running fade-out has
// ended, so by itself the game would freeze for the whole fade (1000 ms here):
// the first benchmark shows what the library does alone; the second is the
// audio task's pass with "StopMusicFadeOut(1000)" and "PlayMusic" of another
// file in it (which loads that file and frees the one that was fading out).
// Runs on SDL's dummy audio driver unless SDL_AUDIODRIVER says otherwise.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "vemo/platform/audiomixer.h"
#include "vemo/platform/audiotask.h"

namespace {

const std::string kMusic = std::string(TAZZLE_GAME_DIR) + "/data/music/loop_calm.wav";

void UseQuietDriver() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  char pattern[] = "/tmp/tazzle_bench_XXXXXX";
  if (const char* home = mkdtemp(pattern)) setenv("HOME", home, 1);
}

void BM_MixerFadeInAfterFadeOut(benchmark::State& state) {
  UseQuietDriver();
  vemo::IAudioMixer* mixer = vemo::GetAudioMixer();
  if (mixer->InitAudio() < 0 || mixer->OpenAudio(22050, 32784, 2, 2048) < 0) {
    state.SkipWithError("no audio device");
    return;
  }
  vemo::SAudioMusic* musics[] = {mixer->LoadMusic(kMusic), mixer->LoadMusic(kMusic)};
  if (musics[0] == nullptr || musics[1] == nullptr) {
    state.SkipWithError("music not found");
    return;
  }
  mixer->PlayMusic(musics[0], -1);
  int next = 1;
  for (auto _ : state) {
    mixer->FadeOutMusic(1000);
    mixer->FadeInMusicPos(musics[next], -1, 1000, 0.0);
    // Let the new music reach full volume before it fades out in turn.
    state.PauseTiming();
    SDL_Delay(1200);
    state.ResumeTiming();
    next = 1 - next;
  }
  mixer->HaltMusic();
  mixer->FreeMusic(musics[0]);
  mixer->FreeMusic(musics[1]);
  mixer->CloseAudio();
  mixer->QuitAudio();
}
BENCHMARK(BM_MixerFadeInAfterFadeOut)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AudioTaskPassWithPlayMusicAfterFadeOut(benchmark::State& state) {
  UseQuietDriver();
  vemo::CTaskAudioSDLMixer task;
  task.SetName("Audio");
  if (!task.Init()) {
    state.SkipWithError("no audio device");
    return;
  }
  // Two names of the same file are two musics to the task.
  const std::string plays[] = {
      "PlayMusic(\"" + kMusic + "\")",
      "PlayMusic(\"" + kMusic.substr(0, kMusic.rfind('/')) + "/./loop_calm.wav\")"};
  task.ExecuteCommand(plays[0]);
  int next = 1;
  for (auto _ : state) {
    task.ExecuteCommand("StopMusicFadeOut(1000)");
    task.ExecuteCommand(plays[next]);
    task.Update();
    state.PauseTiming();
    SDL_Delay(1200);
    state.ResumeTiming();
    next = 1 - next;
  }
  task.Exit();
}
BENCHMARK(BM_AudioTaskPassWithPlayMusicAfterFadeOut)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
