/*
 * Turns script lines into changes of the running game. The constructor builds a table of named
 * command objects that work on the gameplay interface, and Register puts them on the gameplay
 * console and the shared console. Game lines enter through Execute; lines from level data enter
 * through the static RunLevelScript, which uses the checked console of the record registered last.
 * The commands written here answer with an empty text when there is nothing to report, and both
 * entries log a non-empty answer as an error. A command's position in the table decides which
 * consoles get it, so the order of the add calls matters.
 */
#include "tazzle_full/gameplay/ctazzlegameplaycommands.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <utility>

#include "Dynamics/rbBody.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/gameplay/clevelscriptconsole.h"
#include "tazzle_full/gameplay/itazzlegameplayinterface.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/playback/cplaybackrecorder.h"
#include "tazzle_full/presentation/cbackgroundhandler.h"
#include "tazzle_full/presentation/ccameraanimator.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/scripting/levelscriptrunner.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/gfx/sprite.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecmdnot.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

// These two must match the kind numbers that the parameter list's IsType expects.
constexpr int kText = 1;
constexpr int kNumber = 2;

// Cursor states pushed by scripts and not yet popped, over all records.
int g_pushedCursors = 0;
// The record whose level-script console level lines run on.
CTazzleGameplayCommands* g_levelScriptRecord = nullptr;
// Borrowed from whoever set it and not deleted here; while it is null, DebugOpenRecording without
// arguments does nothing.
IOpenFileDialog* g_openFileDialog = nullptr;

// Installs a player of the named recording or solution; a refused name
// (logged by the check) still installs a player, one without actions.
void PlayRecording(ITazzleGameplayInterface* g, const std::string& name) {
  // The file is read before the player is installed, because CTazzleGameplay::SetPlayback takes
  // the level out of a player at once and restarts on it. That call also takes ownership and
  // deletes the playback before it; with no gameplay to take the player, it is deleted here.
  CPlaybackPlayer* player = new CPlaybackPlayer;
  const std::string path = GetPlayableSolutionPath(name);
  if (!path.empty()) player->LoadFromFile(path);
  if (g != nullptr)
    g->SetPlayback(player);
  else
    delete player;
}

using Parameters = vemo::CParameterList;

// A command with its behaviour given as functions. `withoutList` runs a call
// written without an argument list; `withList` one with a list (null: the
// list is ignored and `withoutList` runs).
class CGameplayCommand : public vemo::CConsoleCommand {
 public:
  using Plain = std::function<std::string()>;
  using WithList = std::function<std::string(Parameters&)>;

  // An entry that passes nullptr for `withList` gets an empty std::function, which tests false in
  // ExecuteWithParameters and so falls back to the plain call.
  CGameplayCommand(Plain withoutList, WithList withList)
      : m_withoutList(std::move(withoutList)), m_withList(std::move(withList)) {}

  std::string Execute() override { return m_withoutList(); }
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override {
    if (!m_withList || parameters == nullptr) return Execute();
    return m_withList(*parameters);
  }

 private:
  Plain m_withoutList;
  WithList m_withList;
};

// The commands' arguments, with the kind tests of the console's lists.
bool IsText(Parameters& p, int i) {
  // An index past the end gives false instead of reading the list, so optional arguments can be
  // tested without a look at the count first.
  return i < p.GetCount() && p.IsType(i, kText);
}
bool IsNumber(Parameters& p, int i) {
  return i < p.GetCount() && p.IsType(i, kNumber);
}
// Drops the fraction and clamps to the range of int, since casting a double outside that range is
// undefined. 2500.9 gives 2500, -0.5 gives 0, 3000000000 gives 2147483647, and NaN or an infinity
// gives 0. The commands that take an on/off value use it too.
int ToMilliseconds(double value) {
  if (!std::isfinite(value)) return 0;
  if (value > 2147483647.0) return 2147483647;
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  if (value < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(std::trunc(value));
}

CPhysicsTask* Physics(ITazzleGameplayInterface* g) {
  return g != nullptr ? g->GetPhysicsTask() : nullptr;
}
// A body that is not null proves that `g` and its physics task exist, so commands that have found
// one call Physics(g) without testing it again.
rbBody* FindBody(ITazzleGameplayInterface* g, const std::string& id) {
  CPhysicsTask* physics = Physics(g);
  return physics != nullptr ? physics->FindBodyByName(id) : nullptr;
}
// Null when the gameplay, its scripted events or their particle system is missing; the particle
// commands then do nothing and report no error.
CParticleSystem* Particles(ITazzleGameplayInterface* g) {
  CScriptedEvents* events = g != nullptr ? g->GetScriptedEvents() : nullptr;
  return events != nullptr ? events->GetParticleSystem() : nullptr;
}

// A confined file name, or an empty text (the check logs the refusal).
std::string Confined(const std::string& name) {
  return ConfineDataFileName(name, std::string());
}

// The position in the table is the cursor state handed to PushCursor, so the order must stay as it
// is: "cursor_draw_rope" gives 6. An unknown name gives 0, the same as "cursor_normal_arrow".
int CursorType(const std::string& name) {
  static const char* const kNames[] = {"cursor_normal_arrow",  "cursor_draw_icon",
                                       "cursor_kickball_icon", "cursor_cantkickball_icon",
                                       "cursor_hidden_cursor", "cursor_move_arrow",
                                       "cursor_draw_rope",     "cursor_anything"};
  for (int i = 0; i < 8; ++i) {
    if (name == kNames[i]) return i;
  }
  return 0;
}

// "SetTimeout" and "SetTimeAt".
std::string ScheduleLine(ITazzleGameplayInterface* g, Parameters& p, bool atLevelTime,
                         const std::string& usage) {
  // A missing or wrong argument answers with the usage text and schedules nothing. The script must
  // be text and the time a number.
  if (p.GetCount() < 2 || !IsText(p, 0) || !IsNumber(p, 1)) return usage;
  const std::string script = p.GetString(0);
  const double time = p.GetNumber(1);
  // A NaN is not greater than 0: it runs at once, like 0.
  if (!(time > 0.0)) {
    // Even when the call came from the shared console, the line runs on the level-script console
    // and is checked statement by statement, not run with the rights of the caller.
    CTazzleGameplayCommands::RunLevelScript(script);
    return std::string();
  }
  CScriptedEvents* events = g != nullptr ? g->GetScriptedEvents() : nullptr;
  if (events == nullptr) return std::string();
  // A time between 0 and 1, such as 0.4, is above zero and so is still queued, but with 0
  // milliseconds after truncation. The flag chooses between a point on the level's clock and a
  // delay.
  if (atLevelTime)
    events->AddTimedCommandAt(script, ToMilliseconds(time));
  else
    events->AddTimedCommand(script, ToMilliseconds(time));
  return std::string();
}

}  // namespace

// The caller keeps ownership and must pass null before it destroys the dialog, as the pointer is
// used later by DebugOpenRecording.
void SetOpenFileDialog(IOpenFileDialog* dialog) {
  g_openFileDialog = dialog;
}

IOpenFileDialog* GetOpenFileDialog() {
  return g_openFileDialog;
}

// Builds the command table in a fixed order that other code relies on by index: 0 to 26 are the
// level commands, 27 to 32 the debug, recording and "Not" commands, 33 to 35 the timed ones. A
// command added in the middle shifts the ones behind it, and the limits 27, 32 and 33 in this
// constructor, the destructor and Register must then follow. The commands keep the raw interface
// pointer, so the gameplay must outlive this record.
CTazzleGameplayCommands::CTazzleGameplayCommands(ITazzleGameplayInterface* gameplay)
    : m_gameplay(gameplay), m_levelConsole(new CLevelScriptConsole) {
  ITazzleGameplayInterface* g = gameplay;
  // Appends to the table, which owns the command; the consoles are given plain pointers to it
  // later.
  auto add = [this](const char* name, CGameplayCommand::Plain plain,
                    CGameplayCommand::WithList withList) {
    m_commands.push_back(
        CEntry{name, std::make_unique<CGameplayCommand>(std::move(plain), std::move(withList))});
  };
  // Makes the plain version of a command that needs arguments: called without a list, it answers
  // with its usage text. The text is captured by value because the function outlives the local
  // string.
  auto usage = [](const std::string& text) { return [text]() { return text; }; };

  // 1
  add(
      "TutorialStart",
      [g]() {
        if (g != nullptr) g->StartTutorial();
        return std::string();
      },
      [g](Parameters& p) {
        if (g == nullptr) return std::string();
        // An empty list acts like no list at all. With a text, the named file's tutorial starts if
        // the name passes the confinement check; an argument of another kind does nothing.
        if (p.GetCount() == 0) {
          g->StartTutorial();
        } else if (IsText(p, 0)) {
          const std::string file = Confined(p.GetString(0));
          if (!file.empty()) g->StartTutorialFromFile(file);
        }
        return std::string();
      });
  // 2
  {
    const std::string text = "Error - CameraLoadAnimation requires at least one parameter.";
    add("CameraLoadAnimation", usage(text), [text](Parameters& p) {
      // With no argument the usage text comes back, while an argument that is not text is passed
      // over without a message.
      if (p.GetCount() < 1) return text;
      if (!IsText(p, 0)) return std::string();
      // The animator is reached through a global function, so this command works without a
      // gameplay and captures none.
      const std::string file = Confined(p.GetString(0));
      if (!file.empty()) GetGameCameraAnimator()->LoadFromFile(file);
      return std::string();
    });
  }
  // 3
  add(
      "MenuOpen",
      [g]() {
        if (g != nullptr) g->OpenMenu();
        return std::string();
      },
      nullptr);
  // 4
  add(
      "OptionsReload",
      []() {
        CGlobalOptions::GetSingletonPtr()->Reload();
        return std::string();
      },
      nullptr);
  // 5
  {
    const std::string text = "Error - BackgroundAddElement requires at least two parameter.";
    add("BackgroundAddElement", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 2 || !IsText(p, 0) || !IsText(p, 1)) return text;
      CBackgroundHandler* background = g != nullptr ? g->GetBackgroundHandler() : nullptr;
      // The first argument is a file name and goes through the confinement check; the second is
      // handed on unchanged.
      const std::string file = Confined(p.GetString(0));
      if (background != nullptr && !file.empty()) background->AddElement(file, p.GetString(1));
      return std::string();
    });
  }
  // 6, 7
  for (int show = 0; show < 2; ++show) {
    // The loop adds the hiding command first, then the showing one. Each closure copies `show`, so
    // it keeps its own value after the loop has moved on.
    const std::string name = show ? "BackgroundShowElement" : "BackgroundHideElement";
    const std::string text = "Error - " + name + " requires at least one parameter.";
    add(name.c_str(), usage(text), [g, text, show](Parameters& p) {
      if (p.GetCount() < 1 || !IsText(p, 0)) return text;
      CBackgroundHandler* background = g != nullptr ? g->GetBackgroundHandler() : nullptr;
      if (background == nullptr) return std::string();
      if (show)
        background->ShowElement(p.GetString(0));
      else
        background->HideElement(p.GetString(0));
      return std::string();
    });
  }
  // 8
  {
    const std::string text =
        "Error - MousePushCursor( cursor_id ) requires at least one parameter.";
    add("MousePushCursor", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 1) return text;
      CMouseCursor::GetSingletonPtr()->PushCursor(CursorType(p.GetString(0)));
      // The count lets PopPushedCursors take back cursors that a script has left on the stack when
      // the next level is prepared.
      ++g_pushedCursors;
      if (g != nullptr && g->GetMouseController() != nullptr)
        g->GetMouseController()->cursorControl = false;
      return std::string();
    });
  }
  // 9
  add(
      "MousePopCursor",
      [g]() {
        CMouseCursor::GetSingletonPtr()->PopCursor(CMouseCursor::kAnything);
        --g_pushedCursors;
        if (g != nullptr && g->GetMouseController() != nullptr)
          g->GetMouseController()->cursorControl = true;
        return std::string();
      },
      nullptr);
  // 10
  {
    const std::string text = "Error - GameSetLevelEnd( value ) requires at least one parameter.";
    add("GameSetLevelEnd", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 1) return text;
      // The number is truncated before the test, so 1 turns the level end on, while 0 and 0.5 turn
      // it off.
      if (CPhysicsTask* physics = Physics(g))
        physics->SetLevelEnd(ToMilliseconds(p.GetNumber(0)) != 0);
      return std::string();
    });
  }
  // 11, 12
  add(
      "MovieBarsOpen",
      [g]() {
        if (g != nullptr) g->OpenMovieBars();
        return std::string();
      },
      nullptr);
  add(
      "MovieBarsClose",
      [g]() {
        if (g != nullptr) g->CloseMovieBars();
        return std::string();
      },
      nullptr);
  // 13
  {
    const std::string text =
        "Error - PhysicsSetProperty( object_id, property, value ) requires at least couple of "
        "parameters.";
    add("PhysicsSetProperty", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 3) return text;
      // Arguments of the wrong kind become an empty text or 0 instead of an error. The fourth one
      // is optional and is used by "linearVelocity" alone, so PhysicsSetProperty("box",
      // "linearVelocity", 5) sets the velocity to (5, 0).
      const std::string id = IsText(p, 0) ? p.GetString(0) : std::string();
      const std::string property = IsText(p, 1) ? p.GetString(1) : std::string();
      const float value = IsNumber(p, 2) ? static_cast<float>(p.GetNumber(2)) : 0.0f;
      const float y = IsNumber(p, 3) ? static_cast<float>(p.GetNumber(3)) : 0.0f;
      rbBody* body = FindBody(g, id);
      if (body == nullptr) return "Error - Couldn't find body with id: " + id;
      // The two damping fields hold one minus the script's value: a script's 0.1 is stored as 0.9.
      // An unknown property returns before WakeUp, so the body is left as it was.
      if (property == "linearDamping")
        body->m_linearDamping = 1.0f - value;
      else if (property == "angularDamping")
        body->m_angularDamping = 1.0f - value;
      else if (property == "angularVelocity")
        body->m_angularVelocity = value;
      else if (property == "linearVelocity")
        body->m_linearVelocity = rbVec2(value, y);
      else
        return "Error - Unknown property: " + property;
      // A body at rest is not stepped: it must wake for the new value to act.
      body->WakeUp();
      return std::string();
    });
  }
  // 14
  {
    const std::string head = "Error - PhysicsSetCollisionBetween( ";
    const std::string text =
        head + "object_id1, object_id2, collide ) requires at least couple of parameters.";
    add("PhysicsSetCollisionBetween", usage(text), [g, head, text](Parameters& p) {
      if (p.GetCount() < 3) return text;
      // The third argument must be a number, and the test below takes whatever is not zero as
      // true, so 0.5 lets the two bodies collide.
      if (!IsNumber(p, 2))
        return head + "object_id1, object_id2, collide ) collide wasn't a boolean value";
      const std::string id1 = p.GetString(0);
      const std::string id2 = p.GetString(1);
      // The bodies are looked up one after the other, so when both names are unknown the answer
      // names the first.
      rbBody* a = FindBody(g, id1);
      if (a == nullptr)
        return head + "object1, object_id2, collide ) couldn't find object with id: " + id1;
      rbBody* b = FindBody(g, id2);
      if (b == nullptr)
        return head + "object_id1, object_id2, collide ) couldn't find object with id: " + id2;
      Physics(g)->SetCollisionBetween(a, b, p.GetNumber(2) != 0.0);
      return std::string();
    });
  }
  // 15, 16
  for (int all = 1; all >= 0; --all) {
    // Counting down puts PhysicsRemoveAllJoints at index 14 and PhysicsRemoveAJoint at 15; they
    // differ in the physics call and the name in their messages.
    const std::string name = all ? "PhysicsRemoveAllJoints" : "PhysicsRemoveAJoint";
    const std::string text = "Error - " + name + "( object_id ) requires at least one parameter.";
    const std::string missing = "Error - " + name + "( object_id ) couldn't find object with id: ";
    add(name.c_str(), usage(text), [g, text, missing, all](Parameters& p) {
      if (p.GetCount() < 1) return text;
      const std::string id = p.GetString(0);
      rbBody* body = FindBody(g, id);
      if (body == nullptr) return missing + id;
      if (all)
        Physics(g)->RemoveAllJoints(body);
      else
        Physics(g)->RemoveAJoint(body);
      return std::string();
    });
  }
  // 17
  {
    const std::string head = "Error - PhysicsRenameObject( object_id, object_new_id ) ";
    add("PhysicsRenameObject", usage(head + "requires at least two parameters."),
        [g, head](Parameters& p) {
          if (p.GetCount() < 2) return head + "requires at least two parameters.";
          const std::string id = p.GetString(0);
          rbBody* body = FindBody(g, id);
          if (body == nullptr) return head + "couldn't find an object with id: " + id;
          // The name is kept in the graphics bridge, so a body without one cannot be renamed and
          // the command reports failure.
          CTazzleGraphicsBridge* bridge = GetBridge(body);
          if (bridge == nullptr) return head + "couldn't complete the task.";
          bridge->name = p.GetString(1);
          return std::string();
        });
  }
  // 18
  {
    const std::string text =
        "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least "
        "couple of parameters.";
    add("PhysicsAddExplosion", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 4) return text;
      // All four arguments must be numbers, or nothing happens. PhysicsAddExplosion(100, 200, 50,
      // 10) sets the centre to (100, 200), the radius to 50 and the force to 10.
      for (int i = 0; i < 4; ++i) {
        if (!IsNumber(p, i)) return text;
      }
      if (CPhysicsTask* physics = Physics(g)) {
        physics->AddExplosion(
            rbVec2(static_cast<float>(p.GetNumber(0)), static_cast<float>(p.GetNumber(1))),
            static_cast<float>(p.GetNumber(2)), static_cast<float>(p.GetNumber(3)));
      }
      return std::string();
    });
  }
  // 19
  {
    const std::string text =
        "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of "
        "parameters.";
    add("PhysicsExplodeObject", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 3 || !IsText(p, 0) || !IsNumber(p, 1) || !IsNumber(p, 2)) return text;
      const std::string id = p.GetString(0);
      rbBody* body = FindBody(g, id);
      if (body == nullptr)
        return "Error - PhysicsExplodeObject(), couldn't find object with id: " + id;
      // The centre is read from the body before ResetBody acts on it, so the explosion sits where
      // the body was when the command ran.
      Physics(g)->AddExplosion(body->m_position, static_cast<float>(p.GetNumber(1)),
                               static_cast<float>(p.GetNumber(2)));
      Physics(g)->ResetBody(body);
      return std::string();
    });
  }
  // 20
  add(
      "PhysicsRemoveAllBodies",
      [g]() {
        if (CPhysicsTask* physics = Physics(g)) physics->RemoveAllBodies();
        return std::string();
      },
      nullptr);
  // 21
  {
    const std::string head =
        "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, "
        "angular_force, apply_pos.x, apply_pos.y, is_relative ) ";
    add("PhysicsAddConstantForce", usage(head + "requires at least couple of parameters."),
        [g, head](Parameters& p) {
          // Three arguments are enough although seven are known. The missing ones, or ones that
          // are not numbers, count as 0, so ("box", 5, 0) gives a linear force of (5, 0), no
          // angular force and the application point (0, 0).
          if (p.GetCount() < 3) return head + "requires at least couple of parameters.";
          auto number = [&p](int i) {
            return IsNumber(p, i) ? static_cast<float>(p.GetNumber(i)) : 0.0f;
          };
          const std::string id = IsText(p, 0) ? p.GetString(0) : std::string();
          // Relative unless a seventh argument says otherwise. That one must be a number, and 0
          // makes the force not relative.
          bool relative = true;
          if (p.GetCount() >= 7) {
            if (!IsNumber(p, 6)) return head + "is_relative wasn't a boolean value";
            relative = p.GetNumber(6) != 0.0;
          }
          rbBody* body = FindBody(g, id);
          if (body == nullptr) return "Error - Couldn't find body with id: " + id;
          // The new force is handed over to the physics task; this record keeps no pointer to it
          // and does not delete it.
          Physics(g)->AddConstantForce(
              new CPhysicsRelativeForce(body, rbVec2(number(1), number(2)), number(3),
                                        rbVec2(number(4), number(5)), relative));
          return std::string();
        });
  }
  // 22
  {
    const std::string text =
        "Error - PhysicsSetUseConstantForces( value ) requires at least one parameter.";
    add("PhysicsSetUseConstantForces", usage(text), [g, text](Parameters& p) {
      // The value is truncated as in GameSetLevelEnd: 1 turns the constant forces on, 0 or 0.5
      // turns them off.
      if (p.GetCount() < 1) return text;
      if (CPhysicsTask* physics = Physics(g))
        physics->SetUseConstantForces(ToMilliseconds(p.GetNumber(0)) != 0);
      return std::string();
    });
  }
  // 23
  {
    const std::string head = "Error - PhysicsGfxPlayAnimation( object_id, animation ) ";
    add("PhysicsGfxPlayAnimation", usage(head + "requires at least two parameters."),
        [g, head](Parameters& p) {
          if (p.GetCount() < 2) return head + "requires at least two parameters.";
          const std::string id = p.GetString(0);
          rbBody* body = FindBody(g, id);
          if (body == nullptr) return head + "couldn't find an object with id: " + id;
          CTazzleGraphicsBridge* bridge = GetBridge(body);
          if (bridge == nullptr) return head + "couldn't complete the task.";
          const std::string animation = p.GetString(1);
          // The animation is started on each sprite of the body, past empty handles. A body
          // without a bridge has no sprites to play it on and is answered with an error above.
          for (auto& sprite : bridge->sprites) {
            if (sprite.Get() != nullptr) sprite->PlayAnimation(animation);
          }
          return std::string();
        });
  }
  // 24
  {
    const std::string text = "Error: ClearEvent( script, time ) requires at least one parameter.";
    add("ClearEvent", usage(text), [g, text](Parameters& p) {
      // The script text alone is read; a second argument is accepted and has no effect.
      if (p.GetCount() < 1 || !IsText(p, 0)) return text;
      if (g != nullptr && g->GetScriptedEvents() != nullptr)
        g->GetScriptedEvents()->ClearEvent(p.GetString(0));
      return std::string();
    });
  }
  // 25
  {
    const std::string text =
        "Error - PlayParticleEffect( position.x, position.y, effect_name ) requires at least "
        "couple of parameters.";
    add("PlayParticleEffect", usage(text), [g, text](Parameters& p) {
      // The position goes to the particle system as the script gives it, with no camera mapping,
      // unlike the position taken from a body in PlayParticleEffectOnElement.
      if (p.GetCount() < 3 || !IsNumber(p, 0) || !IsNumber(p, 1) || !IsText(p, 2)) return text;
      if (CParticleSystem* particles = Particles(g)) {
        particles->PlayEffect(vemo::CVector2<float>(static_cast<float>(p.GetNumber(0)),
                                                    static_cast<float>(p.GetNumber(1))),
                              p.GetString(2));
      }
      return std::string();
    });
  }
  // 26
  {
    const std::string text =
        "Error - PlayParticleEffectOnElement( element_id, effect_name ) requires at least couple "
        "of parameters.";
    add("PlayParticleEffectOnElement", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 2 || !IsText(p, 0) || !IsText(p, 1)) return text;
      const std::string id = p.GetString(0);
      rbBody* body = FindBody(g, id);
      if (body == nullptr) return "Error - Couldn't find body with id: " + id;
      if (CParticleSystem* particles = Particles(g)) {
        const vemo::CVector2<float> world(body->m_position.x, body->m_position.y);
        // A body's position is in world coordinates and PlayEffect is given a screen point here,
        // so the camera maps it. It is taken once, and the effect does not follow the body
        // afterwards through this call.
        particles->PlayEffect(CCamera::GetSingletonPtr()->WorldToScreen(world), p.GetString(1));
      }
      return std::string();
    });
  }
  // 27
  {
    const std::string text =
        "Error - AddParticlesToBody( body_id, effect_name, time_out ) requires at least couple of "
        "parameters.";
    add("AddParticlesToBody", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 3 || !IsText(p, 0) || !IsText(p, 1) || !IsNumber(p, 2)) return text;
      const std::string id = p.GetString(0);
      rbBody* body = FindBody(g, id);
      if (body == nullptr) return "Error - Couldn't find body with id: " + id;
      // The offset comes from an optional fourth and fifth argument, 0 for one that is missing or
      // not a number: ("box", "smoke", 500, 10) gives the offset (10, 0).
      const vemo::CVector2<float> offset(
          IsNumber(p, 3) ? static_cast<float>(p.GetNumber(3)) : 0.0f,
          IsNumber(p, 4) ? static_cast<float>(p.GetNumber(4)) : 0.0f);
      g->GetScriptedEvents()->AttachParticlesToBody(body, p.GetString(1),
                                                    ToMilliseconds(p.GetNumber(2)), offset);
      return std::string();
    });
  }
  // 28
  {
    const std::string text = "Error - DebugLoadShape( filename ) requires at least one parameter.";
    add("DebugLoadShape", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 1) return text;
      const std::string file = GetConfinedReadPath(p.GetString(0));
      // A refused name or a file that does not parse leaves this path as it was constructed, and
      // the controller is still called with it.
      CMousePath path;
      if (!file.empty()) {
        vemo::CXmlNode* root = vemo::XmlParseFileToTree(file);
        if (root != nullptr) {
          // The read fills `path` from the tree, after which the tree must be freed here.
          vemo::XmlRead(root, &path);
          vemo::CXmlNode::DeleteNode(root);
        }
      }
      if (g != nullptr && g->GetMouseController() != nullptr)
        g->GetMouseController()->CreateObjectFromRecordedPath(path,
                                                              vemo::CSmartPtr<vemo::CSprite>());
      return std::string();
    });
  }
  // 29 to 32: recordings and solutions.
  add(
      "DebugOpenRecording",
      [g]() {
        // Without arguments the user picks the file. No dialog, or an empty answer from it, leaves
        // the running playback alone.
        IOpenFileDialog* dialog = GetOpenFileDialog();
        if (dialog == nullptr) return std::string();
        const std::string file =
            dialog->GetOpenFileName("Open File", vemo::GetReadPath("data/recordings"),
                                    "Debug open file (*.xml);;All Files (*.*)");
        if (!file.empty()) PlayRecording(g, file);
        return std::string();
      },
      [g](Parameters& p) {
        // An empty list does nothing, while a call without a list opens the dialog above. A given
        // name goes to PlayRecording with its path check.
        if (p.GetCount() == 0) return std::string();
        PlayRecording(g, p.GetString(0));
        return std::string();
      });
  {
    // The name is set before SetPlayback, because CTazzleGameplay::SetPlayback calls BeginLevel on
    // the recorder at once. Ownership passes to the gameplay, which drops the playback it had;
    // without a gameplay the recorder is deleted here.
    auto start = [g](const std::string& name) {
      CPlaybackRecorder* recorder = new CPlaybackRecorder;
      recorder->SetSolutionName(name);
      if (g != nullptr)
        g->SetPlayback(recorder);
      else
        delete recorder;
      return std::string();
    };
    add(
        "RecordingStart", [start]() { return start(std::string()); },
        [start](Parameters& p) {
          // An argument that is not text starts a recording with an empty solution name, the same
          // as no argument.
          return start(p.GetCount() >= 1 && IsText(p, 0) ? p.GetString(0) : std::string());
        });
  }
  add(
      "RecordingStop",
      [g]() {
        // A null playback makes CTazzleGameplay delete the current one, be it a recorder or a
        // player, and the level goes on without it.
        if (g != nullptr) g->SetPlayback(nullptr);
        return std::string();
      },
      nullptr);
  {
    const std::string text = "Error - RecordingPlay( filename ) requires at least one parameter.";
    add("RecordingPlay", usage(text), [g, text](Parameters& p) {
      if (p.GetCount() < 1) return text;
      PlayRecording(g, p.GetString(0));
      return std::string();
    });
  }
  // "Not", then the three of the shared console.
  m_commands.push_back(CEntry{"Not", std::make_unique<vemo::CConsoleCmdNot>()});
  {
    const std::string text = "Error: SetTimeout( script, time ) requires atleast two parameter.";
    add("SetTimeout", usage(text),
        [g, text](Parameters& p) { return ScheduleLine(g, p, false, text); });
  }
  {
    const std::string text = "Error: SetTimeAt( script, time ) requires atleast two parameter.";
    add("SetTimeAt", usage(text),
        [g, text](Parameters& p) { return ScheduleLine(g, p, true, text); });
  }
  add(
      "ClearTimed",
      [g]() {
        // Clears the timed lines as a whole, where ClearEvent takes the text of one script.
        if (g != nullptr && g->GetScriptedEvents() != nullptr)
          g->GetScriptedEvents()->ClearTimedCommands();
        return std::string();
      },
      nullptr);

  // The level-script console: commands 1 to 27 and the three timed ones.
  for (std::size_t i = 0; i < m_commands.size(); ++i) {
    // Indices 27 to 32, from DebugLoadShape to "Not", are left out, so a level line that names one
    // of them is refused. The timed commands are let in because the lines they schedule come back
    // through RunLevelScript and are checked again.
    if (i < 27 || i > 32)
      m_levelConsole->AddCommand(m_commands[i].name, m_commands[i].command.get());
  }
}

CTazzleGameplayCommands::~CTazzleGameplayCommands() {
  // When a gameplay changes its interface, the new record registers before the old one is
  // destroyed. The old one must then leave the runner alone, or level scripts would stop working
  // for the new record.
  if (g_levelScriptRecord == this) {
    g_levelScriptRecord = nullptr;
    SetLevelScriptRunner(nullptr);
  }
  // The consoles only refer to the command objects; they forget them here so
  // that nothing reaches a freed one while their owners still hold them.
  // The shared console only while its factory still holds it.
  if (m_sharedConsole != nullptr &&
      (!vemo::CApplicationFactory::HasInstance() ||
       vemo::CApplicationFactory::GetSingletonPtr()->GetConsole() != m_sharedConsole))
    m_sharedConsole = nullptr;
  // The split at 33 must match the one in Register, so that a command is looked for on the console
  // it was put on.
  for (std::size_t i = 0; i < m_commands.size(); ++i) {
    Unregister(i < 33 ? m_console : m_sharedConsole, m_commands[i]);
  }
}

// Removes a name only while it still leads to this record's own command object. A newer record may
// have put its command under the same name on the shared console, and that one must stay.
void CTazzleGameplayCommands::Unregister(vemo::CConsole* console, const CEntry& entry) {
  if (console != nullptr && console->GetCommand(entry.name) == entry.command.get())
    console->RemoveCommand(entry.name);
}

// Puts the first 33 commands on the given console and the three timed ones on the application's
// shared console, then makes this record the one that runs level lines. The destructor uses
// `console` again, so it must outlive this record, which is why CCommandRecord deletes the
// commands before the console. A null console leaves the record unregistered, and Execute then
// does nothing.
void CTazzleGameplayCommands::Register(vemo::CConsole* console) {
  if (console == nullptr) return;
  m_console = console;
  for (std::size_t i = 0; i < 33; ++i)
    console->AddCommand(m_commands[i].name, m_commands[i].command.get());
  if (vemo::CApplicationFactory::HasInstance()) {
    m_sharedConsole = vemo::CApplicationFactory::GetSingletonPtr()->GetConsole();
    if (m_sharedConsole != nullptr) {
      for (std::size_t i = 33; i < m_commands.size(); ++i)
        m_sharedConsole->AddCommand(m_commands[i].name, m_commands[i].command.get());
    }
  }
  // The record registered last takes over the level lines from an earlier one.
  g_levelScriptRecord = this;
  // The level lines of the scripted events and collisions come here.
  SetLevelScriptRunner(&CTazzleGameplayCommands::RunLevelScript);
}

// Runs a game line on the gameplay console, without the statement checks made for level data. The
// line is logged after it has run, so messages written by its commands stand before it in the log.
void CTazzleGameplayCommands::Execute(const std::string& line) {
  if (m_console == nullptr) return;
  const std::string result = m_console->Execute(line, false);
  if (CGlobalOptions::GetSingletonPtr()->debugOptions->showScriptedLinesInLog)
    vemo::CLog::GetSingletonPtr()->Debug() << line << std::endl;
  if (result.empty()) return;
  // A line that comes back unchanged was taken by the console as plain text, which is how an
  // unknown command shows itself; a different answer is a message from a command.
  if (result == line)
    vemo::CLog::GetSingletonPtr()->Error() << "Unknown command - " << line << std::endl;
  else
    vemo::CLog::GetSingletonPtr()->Error() << "Script returned: " << result << std::endl;
}

// Static, so that it can be installed as a plain function pointer; the record comes from the
// global set in Register.
void CTazzleGameplayCommands::RunLevelScript(const std::string& line) {
  // The call in this branch needs its namespace: the bare name would mean this method and call
  // itself without end.
  if (g_levelScriptRecord == nullptr) {
    // With no record there is no runner either: the scripts' own refusal.
    tazzle::RunLevelScript(line);
    return;
  }
  if (CGlobalOptions::GetSingletonPtr()->debugOptions->showScriptedLinesInLog)
    vemo::CLog::GetSingletonPtr()->Debug() << line << std::endl;
  // The constructor makes m_levelConsole as a CLevelScriptConsole, which is what the cast relies
  // on. ExecuteLevelLine is used instead of Execute because this call may come from inside a
  // running command, as with a SetTimeout of 0.
  const std::string result =
      static_cast<CLevelScriptConsole*>(g_levelScriptRecord->m_levelConsole.get())
          ->ExecuteLevelLine(line);
  // The level console joins the answers of several statements with line breaks; they are split
  // again here so that each becomes a log entry of its own.
  std::istringstream answers(result);
  std::string answer;
  while (std::getline(answers, answer)) {
    if (!answer.empty())
      vemo::CLog::GetSingletonPtr()->Error() << "Script returned: " << answer << std::endl;
  }
}

// Takes back the cursors that scripts pushed and did not pop. The count is shared by the records,
// so preparing a level in one gameplay also clears cursors pushed through another. With a count of
// zero it does nothing, so it can be called before each level.
void CTazzleGameplayCommands::PopPushedCursors() {
  while (g_pushedCursors > 0) {
    --g_pushedCursors;
    CMouseCursor::GetSingletonPtr()->PopCursor(CMouseCursor::kAnything);
  }
}

int CTazzleGameplayCommands::GetPushedCursorCount() {
  return g_pushedCursors;
}

}  // namespace tazzle
