// CUpload: asks for the name, description and tags under which a level
// picture is shared, and hands them with the file to the web interface's
// StartUpload; the box checks nothing and does not close itself (the
// connecting box of a started upload replaces it). Enter uploads from the
// name and tags inputs, not from the description, which takes several
// lines. Cancel and Esc close it at once, even while it slides in.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/menus/cpopupbox.h"

namespace vemo::ui {
class CButtonWidget;
class CTextInputWidget;
}  // namespace vemo::ui

namespace tazzle {

class CUpload : public CPopUpBox {
 public:
  static constexpr int kWidth = 477;
  static constexpr int kHeight = 487;

  CUpload(vemo::ui::CWidget* parent, const std::string& levelFile);
  ~CUpload() override;

  void RequestClose() override;
  void OnTabPressed();
  void OnUploadClicked();

  const std::vector<vemo::ui::CButtonWidget*>& GetLabels() const { return m_labels; }
  vemo::ui::CTextInputWidget* GetNameInput() const { return m_name; }
  vemo::ui::CTextInputWidget* GetDescriptionInput() const { return m_description; }
  vemo::ui::CTextInputWidget* GetTagsInput() const { return m_tags; }
  vemo::ui::CButtonWidget* GetCancelButton() const { return m_cancel; }
  vemo::ui::CButtonWidget* GetUploadButton() const { return m_upload; }
  const std::string& GetLevelFile() const { return m_levelFile; }

 private:
  void CreateLayout();
  void ConnectEvents();

  std::vector<vemo::ui::CButtonWidget*> m_labels;
  vemo::ui::CTextInputWidget* m_name = nullptr;
  vemo::ui::CTextInputWidget* m_description = nullptr;
  vemo::ui::CTextInputWidget* m_tags = nullptr;
  vemo::ui::CButtonWidget* m_cancel = nullptr;
  vemo::ui::CButtonWidget* m_upload = nullptr;
  std::string m_levelFile;
};

}  // namespace tazzle
