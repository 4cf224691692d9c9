/*
 * Turns file failures into localised texts and shows them by running a console line that opens the
 * message box. Both Tell functions go through ShowErrorBox, while FileNoticeText only returns its
 * text and leaves the showing to its caller.
 */
#include "tazzle_full/menus/errorbox.h"

#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/consoletext.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/io/userfolders.h"

namespace tazzle {

void ShowErrorBox(const std::string& text) {
  // The close command is itself a quoted argument, so it travels as text inside this line instead
  // of running with it.
  RunConsoleCommand("Game::OpenPopUp(" + QuoteConsoleText("popup_messagebox") + ", " +
                    QuoteConsoleText(text) + ", " + QuoteConsoleText("Game::ClosePopUp();") + ", " +
                    QuoteConsoleText(GetLocalizedText("LOL_ERROR")) + ", " + QuoteConsoleText("") +
                    ")");
}

void TellFileCannotBeOpened() {
  ShowErrorBox(GetLocalizedText("LOL_UNKNOWN_FILE_FORMAT!SORRY"));
}

void TellLevelNotSaved(const std::string& fileName) {
  ShowErrorBox(GetLocalizedText("LOL_LEVEL_NOT_SAVED") + " " + vemo::GetFileNameFromPath(fileName));
}

namespace {

// The name below the per-user root that holds the file, or its last part.
std::string ShownName(const std::string& fileName) {
  // With the root "/u/a", "/u/a/levels/x.xml" gives "levels/x.xml", but "/u/ab/x.xml" fails the
  // slash test and gives "x.xml".
  for (const std::string& root : {vemo::GetHiddenRoot(), vemo::GetVisibleRoot()}) {
    if (!root.empty() && fileName.size() > root.size() + 1 &&
        fileName.compare(0, root.size(), root) == 0 && fileName[root.size()] == '/')
      return fileName.substr(root.size() + 1);
  }
  return vemo::GetFileNameFromPath(fileName);
}

}  // namespace

std::string FileNoticeText(const vemo::SFileNotice& notice) {
  switch (notice.kind) {
    case vemo::FileNoticeKind::kKeptAside:
      return GetLocalizedText("LOL_FILE_KEPT_ASIDE") + " " +
             vemo::GetFileNameFromPath(notice.keptAs) + ". " +
             GetLocalizedText("LOL_FILE_KEPT_ASIDE_P2");
    case vemo::FileNoticeKind::kNotMovedAside:
      return GetLocalizedText("LOL_FILE_NOT_KEPT_ASIDE") + " " + ShownName(notice.fileName) + ". " +
             GetLocalizedText("LOL_FILE_NOT_KEPT_ASIDE_P2");
    // Leaves the switch for the last return, which also gives a text for a value outside the
    // listed kinds.
    case vemo::FileNoticeKind::kNotSaved:
      break;
  }
  return GetLocalizedText("LOL_FILE_NOT_SAVED") + " " + ShownName(notice.fileName);
}

}  // namespace tazzle
