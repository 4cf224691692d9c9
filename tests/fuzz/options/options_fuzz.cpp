// Feeds arbitrary bytes to the option records' readers as the player's
// settings file: the first byte picks the record (0 debug, 1 gameplay, 2 game,
// taken modulo 3), the rest is the file "data/dev/...options.xml" of the
// per-user folder, read the way the options object reads it at start. A
// crash, leak, hang or sanitizer report is a finding; so is a file that
// leaves its place without landing whole in "<name>.broken", and a record
// whose written file reads back to other values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "vemo/io/userfolders.h"

using fuzzsupport::WriteAll;

namespace {

using tazzle::CGlobalOptions;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct CRecordKind {
  const char* settings;
  const char* root;
};

// Reads the record from the settings file through the options object's
// reader, writes it back with its writer and gives the text written.
template <class Record>
std::string ReadAndWrite(const CRecordKind& kind, void (*read)(Record*, const std::string&),
                         bool (*write)(Record*, const std::string&, const std::string&)) {
  Record record;
  read(&record, vemo::GetReadPath(kind.settings));
  const std::string path = vemo::GetWritePath(kind.settings);
  fuzzsupport::Check(write(&record, path, kind.root), "a record could not be written");
  return ReadAll(path);
}

template <class Record>
void Run(const CRecordKind& kind, const std::string& file,
         void (*read)(Record*, const std::string&),
         bool (*write)(Record*, const std::string&, const std::string&)) {
  const std::string path = vemo::GetWritePath(kind.settings);
  const std::string aside = path + ".broken";
  std::remove(aside.c_str());
  WriteAll(path, file);
  {
    Record record;
    read(&record, vemo::GetReadPath(kind.settings));
  }
  // An unreadable file is kept aside whole; a readable one stays.
  if (!vemo::FileExists(path))
    fuzzsupport::Check(ReadAll(aside) == file, "a settings file was lost");
  else
    fuzzsupport::Check(ReadAll(path) == file, "reading changed the settings file");

  WriteAll(path, file);
  const std::string first = ReadAndWrite(kind, read, write);
  fuzzsupport::Check(ReadAndWrite(kind, read, write) == first,
                     "a written settings file read back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  static const bool inHome = chdir(fuzzsupport::Home().c_str()) == 0;
  fuzzsupport::Check(inHome, "the temporary home is the working folder");
  using namespace tazzle::optionfiles;
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0:
      Run<tazzle::COptionsDebug>({kDebugSettings, kDebugRoot}, file,
                                 &CGlobalOptions::ReadDebugOptions,
                                 &CGlobalOptions::WriteDebugOptions);
      break;
    case 1:
      Run<tazzle::COptionsGameplay>({kGameplaySettings, kGameplayRoot}, file,
                                    &CGlobalOptions::ReadGameplayOptions,
                                    &CGlobalOptions::WriteGameplayOptions);
      break;
    default:
      Run<tazzle::COptionsGame>({kGameSettings, kGameRoot}, file, &CGlobalOptions::ReadGameOptions,
                                &CGlobalOptions::WriteGameOptions);
      break;
  }
  return 0;
}
