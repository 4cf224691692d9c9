// A test build of the game for the editor's end-to-end runs: the game's own
// start and end around the engine's run, as in tazzle, with two test hooks:
// - a scripted file dialog: TAZZLE_TEST_DIALOG_ANSWERS holds the answers, in
//   order, separated by "|" (an empty answer is a cancel; no answers left is
//   a cancel). A name that is not absolute is taken below $HOME/Tazzle/.
//   Every question is logged as "Scripted dialog: <caption> -> <answer>".
// - the console command "DumpEditorLevel()": writes the edited level as the
//   physics task's SaveLevelToNode gives it into $HOME/level_dump.xml and
//   logs "Editor level dumped: <file>".
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cleveleditortask.h"
#include "tazzle_full/gamelifetime.h"
#include "tazzle_full/gameplay/ctazzlegameplaycommands.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/manager/ctazzlemanagertask.h"
#include "tazzle_full/options/coptionsgame.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/applicationrunner.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

class CScriptedDialog : public tazzle::IOpenFileDialog {
 public:
  CScriptedDialog() {
    const char* answers = std::getenv("TAZZLE_TEST_DIALOG_ANSWERS");
    std::string text = answers != nullptr ? answers : "";
    std::string::size_type start = 0;
    while (answers != nullptr) {
      const std::string::size_type bar = text.find('|', start);
      m_answers.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  std::string GetOpenFileName(const std::string& caption, const std::string&,
                              const std::string&) override {
    return Answer(caption);
  }
  std::string GetSaveFileName(const std::string& caption, const std::string&,
                              const std::string&) override {
    return Answer(caption);
  }

 private:
  std::string Answer(const std::string& caption) {
    std::string answer;
    if (m_next < m_answers.size()) answer = m_answers[m_next++];
    if (!answer.empty() && answer[0] != '/') {
      const char* home = std::getenv("HOME");
      answer = std::string(home != nullptr ? home : ".") + "/Tazzle/" + answer;
    }
    *vemo::CLog::GetSingletonPtr() << "Scripted dialog: " << caption << " -> " << answer
                                   << std::endl;
    return answer;
  }
  std::vector<std::string> m_answers;
  std::size_t m_next = 0;
};

tazzle::CLevelEditor* RunningEditor() {
  vemo::CTask* game = vemo::CTaskFactory::GetSingletonPtr()->GetTask("Game");
  auto* manager = dynamic_cast<tazzle::CTazzleManagerTask*>(game);
  if (manager == nullptr) return nullptr;
  auto* editorTask = dynamic_cast<tazzle::CLevelEditorTask*>(manager->GetSubTask());
  return editorTask != nullptr ? editorTask->GetEditor() : nullptr;
}

class CDumpEditorLevel : public vemo::CConsoleCommand {
 public:
  std::string Execute() override {
    tazzle::CLevelEditor* editor = RunningEditor();
    if (editor == nullptr || editor->GetPhysicsTask() == nullptr) return "Error: no editor";
    const char* home = std::getenv("HOME");
    const std::string file = std::string(home != nullptr ? home : ".") + "/level_dump.xml";
    vemo::CXmlNode* node = editor->GetPhysicsTask()->SaveLevelToNode();
    std::ofstream(file, std::ios::binary) << vemo::XmlTreeToString(node, true);
    vemo::CXmlNode::DeleteNode(node);
    *vemo::CLog::GetSingletonPtr() << "Editor level dumped: " << file << std::endl;
    return std::string();
  }
  std::string ExecuteWithParameters(vemo::CParameterList*) override { return Execute(); }
};

}  // namespace

int main(int argc, char** argv) {
  CScriptedDialog dialog;
  tazzle::SetOpenFileDialog(&dialog);
  tazzle::COptionsGame::SetFullscreenProvider(
      [] { return vemo::impl::CGlobalOpenGL::GetSingletonPtr()->myDeviceState.myFullscreenMode; });
  std::vector<std::string> arguments(argv + 1, argv + argc);
  tazzle::StartGame();
  auto runner = std::make_unique<vemo::CApplicationRunner>(arguments);
  CDumpEditorLevel dump;
  vemo::CConsole* console = vemo::CApplicationFactory::GetSingletonPtr()->GetConsole();
  console->AddCommand("DumpEditorLevel", &dump);
  runner->Run();
  const int exitCode = runner->ScriptFailed() ? 1 : 0;
  console->RemoveCommand("DumpEditorLevel");
  tazzle::EndGame();
  runner.reset();
  tazzle::COptionsGame::SetFullscreenProvider(nullptr);
  tazzle::SetOpenFileDialog(nullptr);
  return exitCode;
}
