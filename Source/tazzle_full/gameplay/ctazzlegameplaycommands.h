// CTazzleGameplayCommands: the gameplay console of one gameplay object: a
// private console and the command objects bound to one gameplay interface.
// Level scripts, the cannons and the lines the game task passes on act on the
// running level through these commands (forces, explosions, properties,
// particles, background elements, cursors, movie bars, menus, tutorials,
// camera files, recordings, timed lines). The private console's lines run
// through Execute, which logs what went wrong: "Unknown command - " and the
// line for a line that names nothing, "Script returned: " and the answer
// otherwise.
//
// What a caller must know:
// - The owner builds a record in three steps (the console, the record bound
//   to an interface, Register on that console) and deletes the record before
//   the console.
// - "SetTimeout", "SetTimeAt" and "ClearTimed" go on the shared console of
//   the application factory; the record registered last owns them there, and
//   a record being destroyed takes its own off again, so a later call is an
//   unknown command.
// - Lines that come from level data (timed lines, lines scheduled by
//   "SetTimeout"/"SetTimeAt") run on the level-script console of the record
//   registered last through RunLevelScript. That console accepts a statement
//   only when it is a call of a level command (optionally written with
//   "Game::"): the private console's commands from "TutorialStart" to
//   "AddParticlesToBody" and the three timed commands. Anything else (engine
//   commands, other tasks, variables and assignments, the debug and recording
//   commands, the game's key commands) is refused with the warning line
//   "Level script refused: " and the statement.
// - File names given to the commands are confined data file names.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vemo {
class CConsole;
class CConsoleCommand;
}  // namespace vemo

namespace tazzle {

class ITazzleGameplayInterface;

// The desktop's file dialogs ("DebugOpenRecording", the editor's load and
// save); the program installs one built on its toolkit, tests a fake. Each
// answers the chosen file, or an empty text when the player cancelled, and
// returns only once the closed dialog is cleaned up.
class IOpenFileDialog {
 public:
  virtual ~IOpenFileDialog() = default;
  virtual std::string GetOpenFileName(const std::string& caption, const std::string& folder,
                                      const std::string& filter) = 0;
  // The save form: `proposedFile` is the name the dialog offers. A dialog
  // without one answers the empty text.
  virtual std::string GetSaveFileName(const std::string& caption, const std::string& proposedFile,
                                      const std::string& filter) {
    (void)caption;
    (void)proposedFile;
    (void)filter;
    return std::string();
  }
};

// Installs the dialog (not owned; null: none, the command then does nothing).
void SetOpenFileDialog(IOpenFileDialog* dialog);
IOpenFileDialog* GetOpenFileDialog();

class CTazzleGameplayCommands {
 public:
  explicit CTazzleGameplayCommands(ITazzleGameplayInterface* gameplay);
  ~CTazzleGameplayCommands();

  void Register(vemo::CConsole* console);
  // Runs one line on the registered console and logs a non-empty answer.
  void Execute(const std::string& line);
  // Pops every cursor state a script pushed and has not popped.
  static void PopPushedCursors();
  static int GetPushedCursorCount();

  // Runs a line of level data on the level-script console of the record
  // registered last, logging each non-empty answer as "Script returned: ".
  // Without a record the line is refused.
  static void RunLevelScript(const std::string& line);
  // The level-script console of this record (owned by the record).
  vemo::CConsole* GetLevelScriptConsole() const { return m_levelConsole.get(); }

  ITazzleGameplayInterface* GetInterface() const { return m_gameplay; }

 private:
  CTazzleGameplayCommands(const CTazzleGameplayCommands&) = delete;
  CTazzleGameplayCommands& operator=(const CTazzleGameplayCommands&) = delete;

  struct CEntry {
    std::string name;
    std::unique_ptr<vemo::CConsoleCommand> command;
  };
  // Takes a command off a console when that console still holds this one.
  static void Unregister(vemo::CConsole* console, const CEntry& entry);

  ITazzleGameplayInterface* m_gameplay;
  vemo::CConsole* m_console = nullptr;
  vemo::CConsole* m_sharedConsole = nullptr;
  // The 32 commands of the private console, "Not", then the three timed ones.
  std::vector<CEntry> m_commands;
  std::unique_ptr<vemo::CConsole> m_levelConsole;
};

}  // namespace tazzle
