/*
 * Plays music and sound effects through SDL_mixer for a task that Init opens, Update polls and
 * Exit closes. Init creates the music record, the effect record and the console as its last step;
 * while these are null, the play, stop and pause calls do nothing. A start puts the music state at
 * playing, pauses and stops move it on, and Update uses that state to tell music that has ended
 * from music that was silenced on purpose. Effects start at once, and Update frees their data
 * later, when the channels are quiet.
 */
#include "vemo/platform/audiotask.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>

#include "vemo/platform/audioconsole.h"
#include "vemo/platform/audioeffectdata.h"
#include "vemo/platform/audiomixer.h"
#include "vemo/platform/audiomusicdata.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/tasklibrary.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/math/numbers.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace vemo {

namespace {

constexpr int kTextType = 1;
constexpr int kNumberType = 2;
// Longer than this (in application milliseconds) without music, and the
// playlist moves on.
constexpr unsigned int kSilenceBeforeNext = 2000;

struct SFormatName {
  const char* name;
  unsigned short code;
};

// The SDL 1.2 AUDIO_* codes.
const SFormatName kFormats[] = {
    {"U8", 8},         {"S8", 32776},    {"U16LSB", 16},
    {"S16LSB", 32784}, {"U16MSB", 4112}, {"S16MSB", 36880},
};

// Indexed by parameter position in ReadParameters, so the order must match the targets there. The
// third entry is two literals joined into one string, and each text starts with a space because
// the task name is printed right before it.
const char* const kParameterWarnings[] = {
    " 1st start-up parameter (frequency) is of wrong type, should be a number",
    " 2nd start-up parameter (format) is of wrong type, should be a string",
    (" 3rd start-up parameter (num_of_channels) is of wrong type, should be a number (1 = mono, "
     "2 = stereo)"),
    " 4th start-up parameter (chunk_size) is of wrong type, should be a number",
    " 5th start-up parameter (number_of_audio_channels) is of wrong type, should be a number",
};

// The "sdl_mixer" task library: this task as the type "audio".
const bool ourSdlMixerLibraryRegistered = [] {
  // The lambda runs while static objects are initialized, before main, so the type can be looked
  // up without any explicit call. The bool exists to give that call a place to run.
  RegisterTaskLibrary("sdl_mixer", {{"audio", &CTaskPlugFactory::NewMaker<CTaskAudioSDLMixer>}});
  return true;
}();

CLog& Log() {
  return *CLog::GetSingletonPtr();
}

unsigned int AppMilliseconds() {
  return CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
}

// Maps 0..1 to SDL_mixer's 0..128 and drops the fraction: 0.5 gives 64, and 0.999 gives 127 rather
// than 128.
int ToMixerVolume(float volume) {
  return CTaskAudioSDLMixer::TruncateToInt(static_cast<double>(volume) * 128.0);
}

// The registered record of `file`, or a new one loaded now; null (with the
// two error lines) when the file cannot be loaded.
template <class TData>
TData* FindOrLoad(const std::string& file, const char* what) {
  TData* data = TData::Find(file);
  if (data != nullptr) return data;
  data = new TData(file);
  if (data->myHandle != nullptr) return data;
  Log().Error() << "Could not load " << what << "-file  " << EscapeControlCharacters(file) << std::endl;
  // Read before the delete below, so that nothing the destructor does can replace the mixer's
  // error text.
  Log().Error() << "SDL_Mixer says: " << GetAudioMixer()->GetError() << std::endl;
  delete data;
  return nullptr;
}

}  // namespace

int CTaskAudioSDLMixer::TruncateToInt(double value) {
  return vemo::TruncateToInt(value);
}

// With a count of 2 this leaves 1 and the music stays paused; with 1 it reaches 0 and the music
// sounds again. Callers check for the paused state first, in which the count is at least 1.
void CTaskAudioSDLMixer::CMusicPlayer::UndoOnePause() {
  --myPauseCount;
  if (myPauseCount <= 0) {
    myState = MUSIC_PLAYING;
    GetAudioMixer()->ResumeMusic();
  }
}

// Must run before myCurrentMusic is dereferenced, as Play and Update do, because the record may
// already be gone. The pointer is looked up in the registry and dropped if it is not found there.
void CTaskAudioSDLMixer::CMusicPlayer::ForgetFreedMusic() {
  // Another audio task's Exit frees every music of the process.
  if (myCurrentMusic != nullptr && !CSDLMixerMusicData::Contains(myCurrentMusic))
    myCurrentMusic = nullptr;
}

void CTaskAudioSDLMixer::CMusicPlayer::Play(const std::string& file) {
  IAudioMixer* mixer = GetAudioMixer();
  if (myState == MUSIC_PAUSED) UndoOnePause();
  ForgetFreedMusic();

  CSDLMixerMusicData* music = FindOrLoad<CSDLMixerMusicData>(file, "music");
  // The current music, the state and a requested fade stay as they are when the file cannot be
  // loaded. If Update asked for it, the state is still playing, so another try follows after the
  // next silent wait.
  if (music == nullptr) return;

  // SDL_mixer holds the start of another music until a running fade-out has
  // ended (for up to the whole fade), which would freeze the main loop; the
  // fade is cut short instead, and the new music fades in as it would have.
  if (mixer->FadingMusic() == IAudioMixer::FADING_OUT) mixer->HaltMusic();

  int result;
  // The fade flag serves one start and is then cleared. It is true in a new player, so the first
  // music fades in over the default 3000 ms even through plain PlayMusic. The loop count 0 lets
  // the music end by itself, which Update needs to see silence; -1 would repeat it forever.
  if (myFadeFlag) {
    result = mixer->FadeInMusicPos(music->myHandle, 0, myFadeTime, 0.0);
    myFadeFlag = false;
  } else {
    result = mixer->PlayMusic(music->myHandle, 0);
  }
  if (result < 0) {
    Log().Warning() << "Could not play music: " << EscapeControlCharacters(file) << std::endl;
    Log().Warning() << "SDL_Mixer says: " << mixer->GetError() << std::endl;
  }

  // Set even when the start failed: Update then finds the mixer silent and moves on after the
  // usual wait.
  myState = MUSIC_PLAYING;
  // The old record goes after the new music was started, not before. Playing the same file again
  // finds the same record, which must survive because it becomes the current one again.
  if (myCurrentMusic != nullptr && myCurrentMusic != music && !myCurrentMusic->myPreloaded)
    delete myCurrentMusic;
  myCurrentMusic = music;
}

CTaskAudioSDLMixer::CTaskAudioSDLMixer() = default;

// Covers a task destroyed without Exit. After Exit the pointers are null and nothing is freed
// twice.
CTaskAudioSDLMixer::~CTaskAudioSDLMixer() {
  ReleaseRecords();
}

bool CTaskAudioSDLMixer::InitWithParameters(CParameterList* parameters) {
  ReadParameters(parameters);
  return Init();
}

// Values go by position, so a list of two sets frequency and format and leaves the other defaults;
// entries after the fifth are ignored. For example, 44100 and "s16lsb" give a frequency of 44100
// and format 32784.
void CTaskAudioSDLMixer::ReadParameters(CParameterList* parameters) {
  if (parameters == nullptr) return;
  const int count = parameters->GetCount() < 5 ? parameters->GetCount() : 5;
  for (int position = 0; position < count; ++position) {
    bool accepted = false;
    if (position == 1) {
      if (parameters->IsType(position, kTextType)) {
        std::string name = parameters->GetString(position);
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const SFormatName& format : kFormats) {
          if (name == format.name) {
            myFormat = format.code;
            accepted = true;
          }
        }
      }
    } else if (parameters->IsType(position, kNumberType)) {
      const int value = TruncateToInt(parameters->GetNumber(position));
      // Slot 1 is null because the format is handled in the branch above; a number never reaches
      // it here.
      int* const targets[] = {&myFrequency, nullptr, &myOutputChannels, &myChunkSize,
                              &myMixingChannels};
      *targets[position] = value;
      accepted = true;
    }
    // A string that names no known format also ends here, and the default format stays.
    if (!accepted) Log().Warning() << GetName() << kParameterWarnings[position] << std::endl;
  }
}

std::string CTaskAudioSDLMixer::GetFormatName(unsigned short format) {
  for (const SFormatName& known : kFormats) {
    if (known.code == format) return known.name;
  }
  return "";
}

bool CTaskAudioSDLMixer::Init() {
  IAudioMixer* mixer = GetAudioMixer();
  CLog& log = Log();

  log << "Initializing audio ";
  if (mixer->InitAudio() < 0) {
    log << "[failed]" << std::endl;
    log.BeginGroup();
    log.Error() << "Initializing SDL_Audio didn't seem to work." << std::endl;
    log.Error() << "Error description: " << mixer->GetError() << std::endl;
    log.EndGroup();
    return false;
  }
  log << "[OK]" << std::endl;

  log << "Initializing mixer API" << std::endl;
  log.BeginGroup();
  log << "Compiled with SDL_mixer version: " << mixer->CompiledVersion() << std::endl;
  log << "Running with SDL_mixer version: " << mixer->LinkedVersion() << std::endl;

  const std::string formatName = GetFormatName(myFormat);
  log << "Opening audio device with frequency: " << myFrequency << "Hz, format: " << formatName
      << ", channels: " << myOutputChannels << ", chunksize: " << myChunkSize << "\t";
  // On failure two log groups are closed: the one opened for the error lines and the one opened
  // for the mixer section.
  if (mixer->OpenAudio(myFrequency, myFormat, myOutputChannels, myChunkSize) < 0) {
    log << "[failed]" << std::endl;
    log.BeginGroup();
    log.Error() << "Mix_OpenAudio failed with parameters frequency: " << myFrequency
                << "Hz, format: " << formatName << ", channels: " << myOutputChannels
                << ", chunksize: " << myChunkSize << std::endl;
    log.Error() << "Error description: " << mixer->GetError() << std::endl;
    log.EndGroup();
    log.EndGroup();
    return false;
  }
  log << "[OK]" << std::endl;

  int frequency = 0;
  unsigned short format = 0;
  int channels = 0;
  // Asks for what the device really uses, which can differ from the request. A result of 0 is
  // logged and does not fail Init.
  const int openCount = mixer->QuerySpec(&frequency, &format, &channels);
  if (openCount != 0) {
    log << "Audio device opened " << openCount << " times  with parameters frequency: " << frequency
        << "Hz, format: " << GetFormatName(format) << ", channels: " << channels << std::endl;
  } else {
    log.Warning() << "Error in executing Mix_QuerySpec: " << mixer->GetError() << std::endl;
  }
  log << "Using audiodriver: " << mixer->AudioDriverName() << std::endl;
  log << "Number of audio channels allocated " << myMixingChannels << std::endl;
  mixer->AllocateChannels(myMixingChannels);
  log.EndGroup();
  log << "Mixer API initialized succesfully" << std::endl;
  log << std::endl;

  // Earlier pointers are overwritten here, so Exit must come between two calls of Init.
  myMusicPlayer = new CMusicPlayer;
  myEffectPlayer = new CEffectPlayer;
  myConsoleHolder = new CAudioConsoleImpl(this);
  return true;
}

void CTaskAudioSDLMixer::Update() {
  IAudioMixer* mixer = GetAudioMixer();
  if (myMusicPlayer != nullptr && myMusicPlayer->myState == MUSIC_PLAYING &&
      mixer->PlayingMusic() == 0) {
    // Silence seen first at 10000 ms moves on at 12001, since a difference of exactly 2000 is not
    // enough. The unsigned subtraction stays right when the timer wraps.
    if (myMusicPlayer->mySilenceStart == 0) myMusicPlayer->mySilenceStart = AppMilliseconds();
    if (AppMilliseconds() - myMusicPlayer->mySilenceStart > kSilenceBeforeNext) {
      myMusicPlayer->mySilenceStart = 0;
      std::string next;
      std::list<std::string>& playlist = myMusicPlayer->myPlaylist;
      if (playlist.empty()) {
        myMusicPlayer->ForgetFreedMusic();
        if (myMusicPlayer->myCurrentMusic != nullptr)
          next = myMusicPlayer->myCurrentMusic->myFileName;
      } else {
        next = playlist.front();
        // Moves the front entry to the back, so the list repeats: a, b, c plays a and becomes b,
        // c, a. With an empty list the current music is repeated instead.
        playlist.splice(playlist.end(), playlist, playlist.begin());
      }
      myMusicPlayer->Play(next);
    }
  }

  // Waits until no channel plays, because data in use must not be freed. The flag saves the sweep
  // on frames with nothing new to free.
  if (myEffectPlayer != nullptr && myEffectPlayer->myCleanupPending && mixer->Playing(-1) == 0) {
    CSDLMixerEffectData::DeleteUnpreloaded();
    myEffectPlayer->myCleanupPending = false;
  }
}

// Playback is halted before the data it reads is deleted. Each pointer is cleared, so a second
// call finds nothing to do.
void CTaskAudioSDLMixer::ReleaseRecords() {
  IAudioMixer* mixer = GetAudioMixer();
  delete myConsoleHolder;
  myConsoleHolder = nullptr;
  if (myMusicPlayer != nullptr) {
    mixer->HaltMusic();
    myMusicPlayer->myCurrentMusic = nullptr;
    myMusicPlayer->myState = MUSIC_STOPPED;
    CSDLMixerMusicData::DeleteAll();
    delete myMusicPlayer;
    myMusicPlayer = nullptr;
  }
  if (myEffectPlayer != nullptr) {
    mixer->HaltChannel(-1);
    CSDLMixerEffectData::DeleteAll();
    delete myEffectPlayer;
    myEffectPlayer = nullptr;
  }
}

// Music and effect data must be freed while the mixer is still open, so the records go first; then
// Init's two opening steps are undone in reverse.
void CTaskAudioSDLMixer::Exit() {
  ReleaseRecords();
  GetAudioMixer()->CloseAudio();
  GetAudioMixer()->QuitAudio();
}

// Adds to the count if the music is already paused: ToggleMusic gives 1, a focus loss 2, the
// resume 1 again, and the music stays paused until the next toggle. Effects have no such count.
void CTaskAudioSDLMixer::OnPause() {
  if (myMusicPlayer != nullptr) {
    if (myMusicPlayer->myState == MUSIC_PLAYING) {
      myMusicPlayer->myPauseCount = 1;
      myMusicPlayer->myState = MUSIC_PAUSED;
      GetAudioMixer()->PauseMusic();
    } else if (myMusicPlayer->myState == MUSIC_PAUSED) {
      ++myMusicPlayer->myPauseCount;
    }
  }
  if (myEffectPlayer != nullptr) GetAudioMixer()->Pause(-1);
}

void CTaskAudioSDLMixer::OnResume() {
  if (myMusicPlayer != nullptr && myMusicPlayer->myState == MUSIC_PAUSED)
    myMusicPlayer->UndoOnePause();
  if (myEffectPlayer != nullptr) GetAudioMixer()->Resume(-1);
}

bool CTaskAudioSDLMixer::ExecuteCommand(const std::string& line) {
  if (myConsoleHolder != nullptr) myConsoleHolder->GetConsole().Execute(line, false);
  return true;
}

bool CTaskAudioSDLMixer::PauseOnFocusLoss() const {
  return myPauseOnFocusLoss;
}

void CTaskAudioSDLMixer::PlayMusic(const std::string& file) {
  if (myMusicPlayer != nullptr) myMusicPlayer->Play(file);
}

void CTaskAudioSDLMixer::PlayMusicFadeIn(const std::string& file, int milliseconds) {
  if (myMusicPlayer == nullptr) return;
  myMusicPlayer->myFadeFlag = true;
  myMusicPlayer->myFadeTime = milliseconds;
  myMusicPlayer->Play(file);
}

// A successful start clears the fade flag, so this normally halts at once. It fades when a
// PlayMusicFadeIn could not load its file and left the flag set.
void CTaskAudioSDLMixer::StopMusic() {
  if (myMusicPlayer == nullptr) return;
  if (myMusicPlayer->myState == MUSIC_PLAYING) {
    if (myMusicPlayer->myFadeFlag) {
      GetAudioMixer()->FadeOutMusic(myMusicPlayer->myFadeTime);
    } else {
      GetAudioMixer()->HaltMusic();
    }
  }
  myMusicPlayer->myState = MUSIC_STOPPED;
}

// The flag and time are kept for the next start: after a stop with 500, a plain PlayMusic fades in
// over 500 ms. The state is stopped at once, while the sound is still fading.
void CTaskAudioSDLMixer::StopMusicFadeOut(int milliseconds) {
  if (myMusicPlayer == nullptr) return;
  myMusicPlayer->myFadeFlag = true;
  myMusicPlayer->myFadeTime = milliseconds;
  if (myMusicPlayer->myState == MUSIC_PLAYING) GetAudioMixer()->FadeOutMusic(milliseconds);
  myMusicPlayer->myState = MUSIC_STOPPED;
}

void CTaskAudioSDLMixer::ToggleMusic() {
  if (myMusicPlayer == nullptr) return;
  if (myMusicPlayer->myState == MUSIC_PLAYING) {
    myMusicPlayer->myPauseCount = 1;
    myMusicPlayer->myState = MUSIC_PAUSED;
    GetAudioMixer()->PauseMusic();
  } else if (myMusicPlayer->myState == MUSIC_PAUSED) {
    myMusicPlayer->UndoOnePause();
  }
}

void CTaskAudioSDLMixer::SetMusicVolume(float volume) {
  if (myMusicPlayer == nullptr) return;
  myMusicPlayer->myVolume = volume;
  GetAudioMixer()->VolumeMusic(ToMixerVolume(volume));
}

// Starts nothing itself; Update takes entries while the state is playing and the mixer is silent.
void CTaskAudioSDLMixer::AddToPlaylist(const std::string& file) {
  if (myMusicPlayer != nullptr) myMusicPlayer->myPlaylist.push_back(file);
}

void CTaskAudioSDLMixer::PreloadMusic(const std::string& file) {
  CSDLMixerMusicData* music = FindOrLoad<CSDLMixerMusicData>(file, "music");
  if (music != nullptr) music->myPreloaded = true;
}

// Channel -1 takes the first free one. If none is free the start fails with a warning, and the
// clean-up is still requested because the data may have just been loaded.
void CTaskAudioSDLMixer::PlayEffect(const std::string& file) {
  if (myEffectPlayer == nullptr) return;
  CSDLMixerEffectData* effect = FindOrLoad<CSDLMixerEffectData>(file, "effect");
  if (effect == nullptr) return;
  if (GetAudioMixer()->PlayChannelTimed(-1, effect->myHandle, 0, -1) == -1) {
    Log().Warning() << "Could not play the effect: " << EscapeControlCharacters(file)
                    << std::endl;
    Log().Warning() << "SDL_Mixer says: " << GetAudioMixer()->GetError() << std::endl;
  }
  myEffectPlayer->myCleanupPending = true;
}

void CTaskAudioSDLMixer::PreloadEffect(const std::string& file) {
  CSDLMixerEffectData* effect = FindOrLoad<CSDLMixerEffectData>(file, "effect");
  if (effect != nullptr) effect->myPreloaded = true;
}

void CTaskAudioSDLMixer::SetEffectVolume(float volume) {
  if (myEffectPlayer == nullptr) return;
  myEffectPlayer->myVolume = volume;
  GetAudioMixer()->Volume(-1, ToMixerVolume(volume));
  Log().Debug() << "Effect volume: " << volume << std::endl;
}

}  // namespace vemo
