#include "tazzle_full/menus/errorbox.h"

#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/consoletext.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/io/userfolders.h"

namespace tazzle {

void ShowErrorBox(const std::string& text) {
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

std::string FileKeptAsideText(const std::string& fileName) {
  return GetLocalizedText("LOL_FILE_KEPT_ASIDE") + " " + vemo::GetFileNameFromPath(fileName) +
         ".broken. " + GetLocalizedText("LOL_FILE_KEPT_ASIDE_P2");
}

}  // namespace tazzle
