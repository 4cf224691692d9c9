// The audio task behind the fake mixer: start-up values and their warnings,
// the start-up log, fades, the playlist rule, nested pauses, the effect cache
// and its batch clean-up, and the tear-down that frees everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audiotestsupport.h"
#include "vemo/platform/audioeffectdata.h"
#include "vemo/platform/audiomusicdata.h"

namespace vemo::testing {
namespace {

// One start-up value: a number, or a text when `text` is set.
struct SValue {
  // Null selects the number. A quoted "44100" is therefore pushed as a string and counts as the
  // wrong type for a frequency.
  const char* text;
  double number;
};

struct SStartCase {
  const char* label;
  // Pushed in this order, since the task tells its start-up values apart by position; an empty
  // list is passed on as a null pointer.
  std::vector<SValue> values;
  const char* open;  // the expected Mix_OpenAudio call
  int mixingChannels;
};

// Each value is judged on its own, so a wrong one does not disturb those after it. In the third
// case "44100" is text and 2 is a number where a format name belongs, so both fall back to 22050
// and 32784, yet the 1 behind them still selects mono. An unknown format name such as "S16" gets
// the same warning as a value of the wrong type, and 11025.9 is cut to 11025.
TEST_F(AudioTaskFixture, StartUpValuesAreReadByPositionAndWrongOnesWarnAndKeepTheDefault) {
  // Matches the name given to each task by SetName below, which the warnings begin with.
  const std::string p = "Audio ";
  const std::string freq =
      p + "1st start-up parameter (frequency) is of wrong type, should be a number\n";
  const std::string fmt =
      p + "2nd start-up parameter (format) is of wrong type, should be a string\n";
  const std::string chan = p +
                           "3rd start-up parameter (num_of_channels) is of wrong type, should be a "
                           "number (1 = mono, 2 = stereo)\n";
  const std::string chunk =
      p + "4th start-up parameter (chunk_size) is of wrong type, should be a number\n";
  const std::string mix =
      p +
      "5th start-up parameter (number_of_audio_channels) is of wrong type, should be a number\n";
  const std::vector<SStartCase> cases = {
      {"none", {}, "OpenAudio(22050,32784,2,2048)", 8},
      {"all five",
       {{nullptr, 44100}, {"s16msb", 0}, {nullptr, 1}, {nullptr, 1024}, {nullptr, 16}},
       "OpenAudio(44100,36880,1,1024)",
       16},
      {"quoted number, number as format",
       {{"44100", 0}, {nullptr, 2}, {nullptr, 1}},
       "OpenAudio(22050,32784,1,2048)",
       8},
      {"unknown format name", {{nullptr, 11025.9}, {"S16", 0}}, "OpenAudio(11025,32784,2,2048)", 8},
      {"every other wrong, sixth ignored",
       {{nullptr, 22050}, {"u8", 0}, {"x", 0}, {nullptr, 512}, {"y", 0}, {"z", 0}},
       "OpenAudio(22050,8,2,512)",
       8},
      {"all wrong",
       {{"a", 0}, {nullptr, 1}, {"b", 0}, {"c", 0}, {"d", 0}},
       "OpenAudio(22050,32784,2,2048)",
       8},
  };
  // Paired with the cases by index, so a case added or moved there needs the same change here.
  // Several warnings are joined in the order of the parameters.
  const std::vector<std::string> expectedWarnings = {
      "", "", freq + fmt, fmt, chan + mix, freq + fmt + chan + chunk + mix};
  for (size_t i = 0; i < cases.size(); ++i) {
    const SStartCase& c = cases[i];
    SCOPED_TRACE(c.label);
    // A new task for each case, so a value accepted in one cannot pass for the default in the
    // next.
    CTaskAudioSDLMixer fresh;
    fresh.SetName("Audio");
    CParameterList values;
    for (const SValue& value : c.values) {
      if (value.text != nullptr) {
        values.PushString(value.text);
      } else {
        values.PushNumber(value.number);
      }
    }
    log.lines.clear();
    ASSERT_TRUE(fresh.InitWithParameters(c.values.empty() ? nullptr : &values));
    // Take empties the journal, so its text is kept for the two checks that follow.
    const std::string calls = mixer.Take();
    EXPECT_TRUE(Contains(calls, c.open)) << calls;
    EXPECT_TRUE(Contains(calls, "AllocateChannels(" + std::to_string(c.mixingChannels) + ")"))
        << calls;
    EXPECT_EQ(Warnings(), expectedWarnings[i]);
    values.DeleteAll();
    // The fixture only ends its own task, so this one is shut down here and the calls that makes
    // are thrown away before the next case.
    fresh.Exit();
    mixer.Take();
  }
}

TEST_F(AudioTaskFixture, StartUpLogsEachStepAndEndsWithTheSuccessLine) {
  // Init is called directly because the fixture's Start clears the very log lines this test reads.
  ASSERT_TRUE(task.Init());
  // Tells TearDown to end the task, which Start would otherwise have arranged.
  started = true;
  const std::string text = log.Text();
  for (const char* line : {
           "Initializing audio [OK]\n",
           "Initializing mixer API\n",
           "Compiled with SDL_mixer version: 1.2.12\n",
           "Running with SDL_mixer version: 1.2.12\n",
           "Opening audio device with frequency: 22050Hz, format: S16LSB, channels: 2, "
           "chunksize: 2048\t[OK]\n",
           "Audio device opened 1 times  with parameters frequency: 22050Hz, format: S16LSB, "
           "channels: 2\n",
           "Using audiodriver: fake\n",
           "Number of audio channels allocated 8\n",
           "Mixer API initialized succesfully\n",
       }) {
    EXPECT_TRUE(Contains(text, line)) << line << "\nin:\n" << text;
  }
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(Warnings(), "");
}

TEST_F(AudioTaskFixture, FailedStartUpLogsTheErrorAndLeavesCommandsHarmless) {
  struct SFailure {
    int initResult, openResult;
    const char* error;
  };
  // The first failure comes from InitAudio, the second from OpenAudio after InitAudio has worked.
  // Both fields are set on each pass, so the first failure does not leak into the second.
  for (const SFailure& f : {SFailure{-1, 0, "Initializing SDL_Audio didn't seem to work.\n"},
                            SFailure{0, -1,
                                     "Mix_OpenAudio failed with parameters frequency: 22050Hz, "
                                     "format: S16LSB, channels: 2, chunksize: 2048\n"}}) {
    SCOPED_TRACE(f.error);
    CTaskAudioSDLMixer failing;
    mixer.initResult = f.initResult;
    mixer.openResult = f.openResult;
    log.lines.clear();
    EXPECT_FALSE(failing.Init());
    EXPECT_TRUE(Contains(Errors(), f.error)) << Errors();
    EXPECT_TRUE(Contains(Errors(), "Error description: fake error\n")) << Errors();
    EXPECT_FALSE(Contains(log.Text(), "Mixer API initialized succesfully"));
    // No music player exists after a failed start, so the calls below have to cope without one.
    EXPECT_EQ(failing.GetMusicPlayer(), nullptr);
    mixer.Take();
    // The command still counts as handled, although it reaches no mixer.
    EXPECT_TRUE(failing.ExecuteCommand("PlayEffect(\"a.wav\")"));
    failing.PlayMusic("m.ogg");
    failing.Update();
    EXPECT_EQ(mixer.Take(), "");
  }
}

// A fresh task has its fade flag set with 3000 ms, and the first start uses it up. Later starts
// are plain until a fade-out sets the flag again.
TEST_F(AudioTaskFixture, FirstMusicFadesInOverThreeSecondsAndTheNextStartsAtOnce) {
  Start();
  EXPECT_EQ(Run("PlayMusic(\"a.ogg\")"), "FadeInMusicPos(a.ogg,0,3000,0)");
  // The replaced music is freed once the new one has started.
  EXPECT_EQ(Run("PlayMusic(\"b.ogg\")"), "PlayMusic(b.ogg,0) FreeMusic(a.ogg)");
  // Without the fade flag StopMusic halts at once.
  EXPECT_EQ(Run("StopMusic"), "HaltMusic");
  // No FreeMusic appears: stopping keeps b.ogg loaded, and starting the same file again does not
  // replace it.
  EXPECT_EQ(Run("PlayMusic(\"b.ogg\")"), "PlayMusic(b.ogg,0)");
}

// StopMusicFadeOut(1000) does two things: it fades the current music and leaves 1000 ms as the
// fade-in of the next start. The 250 ms given to PlayMusicFadeIn apply to that start alone.
TEST_F(AudioTaskFixture, FadeOutSetsTheFadeOfTheNextStartWithoutWaitingForTheMixer) {
  Start();
  Run("PlayMusic(\"a.ogg\")");
  EXPECT_EQ(Run("StopMusicFadeOut(1000)"), "FadeOutMusic(1000)");
  // The fading music is cut short so that starting the next never waits for it.
  EXPECT_EQ(Run("PlayMusic(\"b.ogg\")"),
            "HaltMusic FadeInMusicPos(b.ogg,0,1000,0) FreeMusic(a.ogg)");
  EXPECT_EQ(Run("PlayMusicFadeIn(\"c.ogg\", 250)"),
            "FadeInMusicPos(c.ogg,0,250,0) FreeMusic(b.ogg)");
  // The fade flag is spent: StopMusic halts; a stopped player fades nothing out.
  EXPECT_EQ(Run("StopMusic"), "HaltMusic");
  // Nothing is playing after the halt, so neither kind of stop reaches the mixer.
  EXPECT_EQ(Run("StopMusicFadeOut(500)"), "");
  EXPECT_EQ(Run("StopMusic"), "");
}

TEST_F(AudioTaskFixture, MusicThatCannotBeLoadedOrPlayedIsReported) {
  Start();
  mixer.unloadable.insert("missing.ogg");
  EXPECT_EQ(Run("PlayMusic(\"missing.ogg\")"), "");
  EXPECT_EQ(Errors(), "Could not load music-file  missing.ogg\nSDL_Mixer says: fake error\n");
  // Nothing was loaded, so the player stays stopped.
  EXPECT_EQ(task.GetMusicPlayer()->myState, CTaskAudioSDLMixer::MUSIC_STOPPED);

  // From here the file loads but the mixer refuses to start it.
  mixer.playResult = -1;
  Run("PlayMusic(\"broken.ogg\")");
  EXPECT_EQ(Warnings(), "Could not play music: broken.ogg\nSDL_Mixer says: fake error\n");
  // A refused start is only a warning and leaves the player in the playing state, unlike a failed
  // load, which is an error.
  EXPECT_EQ(task.GetMusicPlayer()->myState, CTaskAudioSDLMixer::MUSIC_PLAYING);
}

// Lets the music fall silent and steps the task until the playlist starts
// the next file; answers what started, or "" when nothing did within 5 s.
std::string NextAfterSilence(CFakeAudioMixer& mixer, CFakeClock& clock, CTaskAudioSDLMixer& task) {
  mixer.musicPlaying = 0;
  mixer.Take();
  // 500 steps of 10 ms make 5 s, well past the limit of 2000 ms. The first Update only marks the
  // start of the silence; 200 steps later exactly 2000 ms have gone by, which is not enough, so
  // the start comes at 2010 ms.
  for (int step = 0; step < 500; ++step) {
    task.Update();
    const std::string calls = mixer.Take();
    // Returns what a single Update did, which can be more than one call when the new file replaces
    // another.
    if (!calls.empty()) return calls;
    clock.Advance(10);
  }
  return "";
}

TEST_F(AudioTaskFixture, PlaylistMovesOnAfterMoreThanTwoSecondsOfSilence) {
  Start();
  Run("PlayMusic(\"a.ogg\")");
  // The fake's music does not end by itself, so the test declares it over.
  mixer.musicPlaying = 0;
  task.Update();  // the silence starts now
  clock->Advance(2000);
  task.Update();
  EXPECT_EQ(mixer.Take(), "") << "exactly 2000 ms is not enough";
  clock->Advance(1);
  task.Update();
  // An empty playlist starts the same music again.
  EXPECT_EQ(mixer.Take(), "PlayMusic(a.ogg,0)");
  // 0 means that no silence is being timed; without the reset, the next gap would be measured from
  // the old start.
  EXPECT_EQ(task.GetMusicPlayer()->mySilenceStart, 0u);
}

// The file started by command does not use up a turn: A.ogg plays first by command and then again
// as the first entry of the playlist, before B.ogg follows.
TEST_F(AudioTaskFixture, PlaylistAlternatesItsFilesInTurn) {
  Start();
  Run("AddToPlaylist(\"A.ogg\")");
  Run("AddToPlaylist(\"B.ogg\")");
  Run("PlayMusic(\"A.ogg\")");
  std::string started;
  for (int i = 0; i < 4; ++i) {
    const std::string calls = NextAfterSilence(mixer, *clock, task);
    // Keeps the first call only. "PlayMusic(B.ogg,0) FreeMusic(A.ogg)" becomes
    // "PlayMusic(B.ogg,0)"; with no space in the text, find gives npos and substr keeps it whole.
    started += calls.substr(0, calls.find(' ')) + " ";
  }
  EXPECT_EQ(started,
            "PlayMusic(A.ogg,0) PlayMusic(B.ogg,0) PlayMusic(A.ogg,0) PlayMusic(B.ogg,0) ");
}

TEST_F(AudioTaskFixture, StoppedOrPlayingMusicDoesNotAdvanceThePlaylist) {
  Start();
  Run("AddToPlaylist(\"A.ogg\")");
  Run("PlayMusic(\"B.ogg\")");
  Run("StopMusic");
  // The mixer is silent for 5 s, but a player stopped on purpose does not time it.
  EXPECT_EQ(NextAfterSilence(mixer, *clock, task), "");
  Run("PlayMusic(\"B.ogg\")");
  mixer.musicPlaying = 1;
  // 300 steps of 10 ms are 3 s, longer than the silence limit, so only the sounding music holds
  // the playlist back.
  for (int step = 0; step < 300; ++step, clock->Advance(10)) task.Update();
  EXPECT_EQ(mixer.Take(), "");
}

TEST_F(AudioTaskFixture, PausesNestAndTheMusicSoundsOnlyWhenAllAreUndone) {
  Start();
  Run("PlayMusic(\"a.ogg\")");
  task.OnPause();
  task.OnPause();
  // The music is paused on the first call alone, because the second merely raises the count; the
  // effect channels, addressed together as -1, are paused each time.
  EXPECT_EQ(mixer.Take(), "PauseMusic Pause(-1) Pause(-1)");
  task.OnResume();
  // The effects come back at the first resume while the music still has one pause to undo.
  EXPECT_EQ(mixer.Take(), "Resume(-1)");
  EXPECT_EQ(task.GetMusicPlayer()->myState, CTaskAudioSDLMixer::MUSIC_PAUSED);
  task.OnResume();
  EXPECT_EQ(mixer.Take(), "ResumeMusic Resume(-1)");
  EXPECT_EQ(task.GetMusicPlayer()->myState, CTaskAudioSDLMixer::MUSIC_PLAYING);

  // ToggleMusic and the focus share the count.
  EXPECT_EQ(Run("ToggleMusic"), "PauseMusic");
  task.OnPause();
  // The Pause(-1) belongs to the OnPause above. The toggle finds the music paused and takes the
  // count from 2 to 1, which makes no mixer call; the resume below brings it to 0.
  EXPECT_EQ(Run("ToggleMusic"), "Pause(-1)");
  task.OnResume();
  EXPECT_EQ(mixer.Take(), "ResumeMusic Resume(-1)");

  // A paused player does not count silence.
  Run("ToggleMusic");
  EXPECT_EQ(NextAfterSilence(mixer, *clock, task), "");
}

// Covers both ways of being stopped, before any music and after StopMusic.
TEST_F(AudioTaskFixture, ToggleOnAStoppedPlayerDoesNothing) {
  Start();
  EXPECT_EQ(Run("ToggleMusic"), "");
  Run("PlayMusic(\"a.ogg\")");
  Run("StopMusic");
  EXPECT_EQ(Run("ToggleMusic"), "");
  task.OnPause();
  task.OnResume();
  // Losing and regaining the focus still pauses and resumes the effect channels, but starts no
  // music.
  EXPECT_EQ(mixer.Take(), "Pause(-1) Resume(-1)");
}

TEST_F(AudioTaskFixture, EffectsAreLoadedOnceAndFreedInOneBatchWhenAllChannelsAreSilent) {
  Start();
  Run("PreloadEffect(\"kept.wav\")");
  EXPECT_EQ(Run("PlayEffect(\"a.wav\")"), "PlayChannelTimed(-1,a.wav,0,-1)");
  EXPECT_EQ(Run("PlayEffect(\"a.wav\")"), "PlayChannelTimed(-1,a.wav,0,-1)");
  Run("PlayEffect(\"b.wav\")");
  // One load each for kept.wav, a.wav and b.wav; the second a.wav came from the cache.
  EXPECT_EQ(mixer.loads, 3);

  // PlayChannelTimed does not change this field in the fake, so the test says when effects sound.
  mixer.channelsPlaying = 1;
  task.Update();
  EXPECT_EQ(mixer.Take(), "");
  mixer.channelsPlaying = 0;
  task.Update();
  // Only effects loaded by playing them are dropped. kept.wav was preloaded and stays until the
  // task ends.
  EXPECT_EQ(mixer.Take(), "FreeChunk(a.wav) FreeChunk(b.wav)");
  task.Update();
  EXPECT_EQ(mixer.Take(), "") << "one clean-up per batch";

  // The preloaded effect is still cached; the freed one loads again.
  Run("PlayEffect(\"kept.wav\")");
  Run("PlayEffect(\"a.wav\")");
  // Only a.wav added a load, after its clean-up; kept.wav was found in the cache.
  EXPECT_EQ(mixer.loads, 4);
  ASSERT_NE(CSDLMixerEffectData::Find("kept.wav"), nullptr);
  EXPECT_EQ(CSDLMixerEffectData::Find("KEPT.wav"), nullptr) << "names are matched exactly";
}

TEST_F(AudioTaskFixture, EffectThatCannotBeLoadedOrPlayedIsReported) {
  Start();
  mixer.unloadable.insert("gone.wav");
  EXPECT_EQ(Run("PlayEffect(\"gone.wav\")"), "");
  // A failed load is not remembered: the second try asks the mixer again and logs the error again.
  Run("PlayEffect(\"gone.wav\")");
  EXPECT_EQ(Errors(),
            "Could not load effect-file  gone.wav\nSDL_Mixer says: fake error\n"
            "Could not load effect-file  gone.wav\nSDL_Mixer says: fake error\n");
  // The failed file left no record behind in the effect list.
  EXPECT_EQ(CSDLMixerEffectData::GetList(), nullptr);

  // Every channel busy: the ninth effect is refused by the mixer.
  mixer.channelResult = -1;
  Run("PlayEffect(\"ninth.wav\")");
  EXPECT_EQ(Warnings(), "Could not play the effect: ninth.wav\nSDL_Mixer says: fake error\n");
  task.Update();
  // The effect was loaded although no channel took it, so the next clean-up has to free it like
  // one that played.
  EXPECT_EQ(mixer.Take(), "FreeChunk(ninth.wav)");
}

TEST_F(AudioTaskFixture, PreloadedMusicSurvivesReplacementUntilExit) {
  Start();
  Run("PreloadMusic(\"theme.ogg\")");
  Run("PlayMusic(\"theme.ogg\")");
  // theme.ogg is replaced without a FreeMusic because it was preloaded. The start is plain since
  // theme.ogg already used up the first fade.
  EXPECT_EQ(Run("PlayMusic(\"other.ogg\")"), "PlayMusic(other.ogg,0)");
  EXPECT_EQ(Run("PlayMusic(\"theme.ogg\")"), "PlayMusic(theme.ogg,0) FreeMusic(other.ogg)");
  // One load for each file: the second start of theme.ogg reuses the handle from the preload.
  EXPECT_EQ(mixer.loads, 2);
}

TEST_F(AudioTaskFixture, ExitHaltsAndFreesEverythingThenClosesTheMixer) {
  Start();
  Run("PreloadMusic(\"theme.ogg\")");
  Run("PlayMusic(\"a.ogg\")");
  Run("PreloadEffect(\"kept.wav\")");
  Run("PlayEffect(\"b.wav\")");
  mixer.Take();
  task.Exit();
  // Exit has already run, so TearDown must not call it a second time.
  started = false;
  // The order is part of the check: music and channels are halted before their data is freed, and
  // the mixer closes only once the handles are gone. Within each kind, files go in the order they
  // were loaded.
  EXPECT_EQ(mixer.Take(),
            "HaltMusic FreeMusic(theme.ogg) FreeMusic(a.ogg) HaltChannel(-1) FreeChunk(kept.wav) "
            "FreeChunk(b.wav) CloseAudio QuitAudio");
  EXPECT_EQ(task.GetMusicPlayer(), nullptr);
  // As after a failed start, a command is accepted and does nothing.
  EXPECT_TRUE(task.ExecuteCommand("PlayMusic(\"a.ogg\")"));
  EXPECT_EQ(mixer.Take(), "");
}

TEST_F(AudioTaskFixture, DestroyingAStartedTaskFreesItsRecordsButLeavesTheMixerOpen) {
  // Made with new so that the test decides when the destructor runs, without Exit before it.
  auto* other = new CTaskAudioSDLMixer;
  ASSERT_TRUE(other->Init());
  other->PlayMusic("a.ogg");
  other->PlayEffect("b.wav");
  mixer.Take();
  delete other;
  // The same halting and freeing as in Exit, but without CloseAudio and QuitAudio, so closing the
  // device depends on Exit.
  EXPECT_EQ(mixer.Take(), "HaltMusic FreeMusic(a.ogg) HaltChannel(-1) FreeChunk(b.wav)");
}

}  // namespace
}  // namespace vemo::testing
