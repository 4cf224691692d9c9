/*
 * Plays a sound by building a line of console script and executing it on the application's
 * console. Apply has MakeCommandLine check the name and build the line, and logs the name through
 * Printable when it is refused. Each path of Apply reports the frame as over, so a sound that
 * cannot play does not hold up the animation.
 */
#include "vemo/gfx/framesound.h"

#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace vemo {

namespace frame_detail {
// Registers the class as a side effect of initialising the constant.
const int kFrameSoundLinked =
    CFrameFactory::RegisterMaker<CFrameSound>(IFrame::kFrameSound) ? 1 : 0;
}  // namespace frame_detail

namespace {

bool IsSafeInConsoleText(const std::string& text) {
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The unsigned value matters: where char is signed, bytes from 0x80 up, as in UTF-8 names,
    // would be negative and count as control characters.
    if (c == '"' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

// The name with every unsafe character shown as '?', for the log.
std::string Printable(const std::string& text) {
  std::string shown = text;
  for (char& c : shown) {
    const unsigned char u = static_cast<unsigned char>(c);
    // This has to match the test in IsSafeInConsoleText, so that the log marks exactly the
    // characters that caused the refusal.
    if (c == '"' || u < 0x20 || u == 0x7f) c = '?';
  }
  return shown;
}

}  // namespace

CFrameSound::CFrameSound(IFrame* wrapped) : myWrapped(wrapped) {}

CFrameSound::~CFrameSound() {
  delete myWrapped;
}

IFrame::frame_type CFrameSound::GetType() const {
  return kFrameSound;
}

// The name click.wav gives Audio::PlayEffect( "click.wav" ); with the quotes around it.
std::string CFrameSound::MakeCommandLine(const std::string& fileName) {
  if (!IsSafeInConsoleText(fileName)) return std::string();
  return "Audio::PlayEffect( \"" + fileName + "\" );";
}

bool CFrameSound::Apply(CSprite*, unsigned int) {
  if (mySoundFile.empty()) return true;
  const std::string line = MakeCommandLine(mySoundFile);
  // An accepted name gives a line that is never empty, so empty can only mean refused.
  if (line.empty()) {
    CLog::GetSingletonPtr()->Error()
        << "CFrameSound: not playing a sound file whose name holds a double quote or a "
           "control character: "
        << Printable(mySoundFile) << std::endl;
    return true;
  }
  CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line);
  return true;
}

unsigned int CFrameSound::GetDuration() const {
  return myWrapped != nullptr ? myWrapped->GetDuration() : GetFrameLength();
}

unsigned int CFrameSound::GetFrameLength() const {
  // Without a wrapped frame the length is 0, and GetDuration gives the same.
  return myWrapped != nullptr ? myWrapped->GetFrameLength() : 0;
}

void CFrameSound::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    node->AddAttribute("type", CAnyContainer(FrameTypeName(GetType())));
    node->AddAttribute("sound_file", CAnyContainer(mySoundFile));
    return;
  }
  // Without the attribute the frame keeps the file name it had.
  if (serializer->IsReading() && node->HasAttribute("sound_file"))
    mySoundFile = node->GetAttribute("sound_file")->Get<std::string>();
}

}  // namespace vemo
