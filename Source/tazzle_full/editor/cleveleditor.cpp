/*
 * Forwards the editor's public calls to CLevelEditorImpl, which holds the state and does the work.
 * Calls about the selection, the background layer and pick mode first check that the level is
 * being edited and that the controller is the editor's own; otherwise a setter does nothing and a
 * query gives false. The ink, brush and static-drawing calls need only a mouse controller, so they
 * also take effect while simulating.
 */
#include "tazzle_full/editor/cleveleditor.h"

#include "tazzle_full/editor/ceditormousecontroller.h"
#include "tazzle_full/editor/ceditortoolbar.h"
#include "tazzle_full/editor/ceditortoolbars.h"
#include "tazzle_full/editor/cleveleditorimpl.h"
#include "tazzle_full/level/cphysicstask.h"

namespace tazzle {

CLevelEditor::CLevelEditor(const std::string& levelFile)
    : m_impl(new CLevelEditorImpl(levelFile)) {}

// Defaulted here because the header only declares CLevelEditorImpl, and unique_ptr needs the
// complete type to delete it.
CLevelEditor::~CLevelEditor() = default;

void CLevelEditor::OnMouseMove(float x, float y) {
  m_impl->OnMouseMove(x, y);
}

void CLevelEditor::OnMouseButtonDown(int button) {
  m_impl->OnMouseButtonDown(button);
}

void CLevelEditor::OnMouseButtonUp(int button) {
  m_impl->OnMouseButtonUp(button);
}

void CLevelEditor::Update() {
  m_impl->Update();
}

void CLevelEditor::ExecuteCommand(const std::string& line) {
  m_impl->ExecuteCommand(line);
}

void CLevelEditor::ToggleSimulation() {
  // Asks for the opposite of the present mode: with editing true it passes false, which starts a
  // run. The snapshot and its restoring are SetEditing's work.
  m_impl->SetEditing(!m_impl->editing);
}

void CLevelEditor::SetEditing(bool editing) {
  m_impl->SetEditing(editing);
}

bool CLevelEditor::IsEditing() const {
  return m_impl->editing;
}

void CLevelEditor::ReloadLevel() {
  m_impl->ReloadLevel();
}

bool CLevelEditor::LoadLevel(const std::string& fileName) {
  return m_impl->LoadLevel(fileName);
}

bool CLevelEditor::SaveLevel(const std::string& fileName) {
  return m_impl->SaveLevel(fileName);
}

std::string CLevelEditor::GetLevelFileName() const {
  // Changes with each successful load or save, so after saving as "lvl" this gives "lvl.png".
  return m_impl->levelFileName;
}

void CLevelEditor::UploadLevel() {
  m_impl->UploadLevel();
}

void CLevelEditor::Undo() {
  m_impl->Undo();
}

void CLevelEditor::Redo() {
  m_impl->Redo();
}

void CLevelEditor::AddWallPinAtMouse() {
  m_impl->AddWallPinAtMouse();
}

void CLevelEditor::AddBallAtMouse() {
  m_impl->AddBallAtMouse();
}

void CLevelEditor::AddCollectableAtMouse() {
  m_impl->AddCollectableAtMouse();
}

void CLevelEditor::AddGamePinAtMouse() {
  m_impl->AddGamePinAtMouse();
}

void CLevelEditor::ImportObject(const std::string& fileName) {
  m_impl->ImportObject(fileName);
}

void CLevelEditor::ExportSelection(const std::string& fileName) {
  if (!m_impl->editing) return;
  if (CEditorMouseController* controller = m_impl->EditorController())
    controller->ExportSelection(fileName);
}

void CLevelEditor::DeleteSelection() {
  if (!m_impl->editing) return;
  if (CEditorMouseController* controller = m_impl->EditorController())
    controller->ClearSelection();
}

void CLevelEditor::SetDrawingColor(const vemo::CColor<unsigned char>& color) {
  if (m_impl->mouseController) m_impl->mouseController->SetDrawingColor(color);
}

void CLevelEditor::SetBrushFile(const std::string& fileName) {
  if (m_impl->mouseController) m_impl->mouseController->SetBrushFile(fileName);
}

void CLevelEditor::SetDrawingToBackground(bool on) {
  if (!m_impl->editing) return;
  if (CEditorMouseController* controller = m_impl->EditorController())
    controller->SetDrawingToBackground(on);
}

bool CLevelEditor::IsDrawingToBackground() const {
  // The pointer may be null, so it is tested below before the controller is asked.
  CEditorMouseController* controller = m_impl->EditorController();
  return m_impl->editing && controller != nullptr && controller->IsDrawingToBackground();
}

void CLevelEditor::SetDrawingStatic(bool on) {
  // No editing test here, unlike SetDrawingToBackground: the flag can be set during a run and
  // holds for the drawing done then.
  if (m_impl->mouseController) m_impl->mouseController->staticDrawing = on;
}

bool CLevelEditor::IsDrawingStatic() const {
  return m_impl->mouseController && m_impl->mouseController->staticDrawing;
}

void CLevelEditor::SetPickMode(bool on) {
  if (!m_impl->editing) return;
  if (CEditorMouseController* controller = m_impl->EditorController()) controller->SetPickMode(on);
}

bool CLevelEditor::GetPickMode() const {
  CEditorMouseController* controller = m_impl->EditorController();
  return m_impl->editing && controller != nullptr && controller->GetPickMode();
}

void CLevelEditor::SetRopeTool(bool on) {
  m_impl->SetRopeTool(on);
}

bool CLevelEditor::IsRopeTool() const {
  return m_impl->IsRopeTool();
}

void CLevelEditor::SetMovingTool(bool on) {
  m_impl->SetMovingTool(on);
}

bool CLevelEditor::IsMovingTool() const {
  // The editor's own flag, which SetEditing clears when a simulation starts. The toolbars' query
  // of the same name asks the controller instead.
  return m_impl->movingTool;
}

void CLevelEditor::RefreshDrawingToolbar() {
  if (m_impl->toolbars && m_impl->toolbars->drawingToolbar) m_impl->toolbars->drawingToolbar->Refresh();
}

CEditorMouseController* CLevelEditor::GetEditorMouseController() const {
  return m_impl->EditorController();
}

CPhysicsTask* CLevelEditor::GetPhysicsTask() const {
  // Borrowed: the implementation owns the task and deletes it in its destructor, so the pointer
  // must not be kept beyond the editor's life.
  return m_impl->physicsTask.get();
}

}  // namespace tazzle
