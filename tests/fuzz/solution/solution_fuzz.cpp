// Feeds arbitrary bytes to the solution player as a file: the first byte
// picks the form (even: a temporary recording ".tmp", odd: a solution file
// ".xml"), the rest is the file. The player reads it through LoadFromFile,
// parses its level, replays it without a controller and, for a solution,
// writes it again and reads that back. A crash, leak, hang or sanitizer
// report is a finding; so is a written solution that reads back with other
// actions or fails its own checksum.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "vemo/io/userfolders.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

// The working folder and one mouse-path file that recordings may name.
void Prepare() {
  static const bool prepared = [] {
    if (chdir(fuzzsupport::Home().c_str()) != 0) std::abort();
    tazzle::CMousePath path;
    path.PathPoints = {{10, 10}, {60, 10}, {60, 60}};
    path.SimplifiedPathPoints = path.PathPoints;
    path.RectMin = {10, 10};
    path.RectMax = {60, 60};
    vemo::XmlSaveToFile(&path, vemo::GetWritePath("data/recordings/temp/mouse_path_1.xml"),
                        "MousePath");
    return true;
  }();
  (void)prepared;
}

std::string Describe(const tazzle::CPlaybackPlayer& player) {
  std::string text;
  for (const tazzle::CPlaybackAction& a : player.GetActions())
    text += std::to_string(a.type) + "@" + std::to_string(a.frame) + (a.mousePath ? "p " : " ");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Prepare();
  const bool solution = (data[0] & 1) != 0;
  const std::string file =
      vemo::GetWritePath(solution ? "data/recordings/input.xml" : "data/recordings/input.tmp");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

  tazzle::CPlaybackPlayer player;
  player.LoadFromFile(file);
  vemo::CXmlNode::DeleteNode(player.GetLevelXml());
  const std::string before = Describe(player);
  if (solution) {
    const std::string again = vemo::GetWritePath("data/recordings/again.xml");
    if (player.SaveToFile(again)) {
      tazzle::CPlaybackPlayer reread;
      reread.LoadFromFile(again);
      fuzzsupport::Check(Describe(reread) == before, "a written solution read back differently");
      fuzzsupport::Check(reread.ChecksumMatched(), "a written solution failed its checksum");
    }
  }
  for (int step = 0; step < 64; ++step) player.Tick();
  return 0;
}
