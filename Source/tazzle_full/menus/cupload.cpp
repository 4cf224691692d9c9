/*
 * Builds the upload form and turns its input signals into two outcomes: a raised close flag or one
 * StartUpload call. The constructor lets the base place the box, then makes the labels, inputs and
 * buttons as children, and only then connects them, because the connecting step dereferences the
 * pointers that the layout step fills. The level file given at construction is kept until the
 * player uploads, when it goes out together with the three texts read from the inputs at that
 * moment.
 */
#include "tazzle_full/menus/cupload.h"

#include "tazzle_full/menus/sharinginputs.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/web/cwebinterface.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/textinputwidget.h"

namespace tazzle {

namespace {

using vemo::CRect;

const char kLabelStyle[] = "login_decoration";
const char kLabelArt[] = "data/gfx/ui/upload_input_desc.xml";
const char kInputArt[] = "data/gfx/ui/upload_input.xml";
const char kButtonArt[] = "data/gfx/ui/upload_small_button.xml";

}  // namespace

CUpload::CUpload(vemo::ui::CWidget* parent, const std::string& levelFile)
    : CPopUpBox(parent, Position(276.0f, -550.0f), Position(274.0f, 170.0f), kWidth, kHeight, "upload_lox",
                "data/gfx/ui/upload_background.xml") {
  CreateLayout();
  ConnectEvents();
  m_levelFile = levelFile;
}

CUpload::~CUpload() = default;

void CUpload::CreateLayout() {
  m_labels.reserve(6);
  m_labels.push_back(MakeButton(CRect<int>(0, 0, 313, 59), kLabelStyle, "data/gfx/ui/upload_title.png", ""));
  m_labels.push_back(MakeButton(CRect<int>(83, 62, 337, 69), kLabelStyle, "data/gfx/ui/upload_description.xml", ""));
  m_labels.push_back(MakeButton(CRect<int>(83, 133, 337, 21), kLabelStyle, kLabelArt, ""));
  m_labels.push_back(MakeButton(CRect<int>(83, 198, 337, 21), kLabelStyle, kLabelArt, ""));
  m_labels.push_back(MakeButton(CRect<int>(83, 345, 337, 21), kLabelStyle, kLabelArt, ""));
  m_labels.push_back(MakeButton(CRect<int>(83, 394, 337, 21), kLabelStyle, kLabelArt, ""));
  // Entry i is the text of label i, so both lists must keep the same length and order. The title
  // label takes no text, hence the null entry, and the loop starts at 1 so that it is never looked
  // up.
  const char* keys[] = {nullptr, "LOL_TIME_TO_SHARE", "LOL_LEVEL_NAME", "LOL_DESCRIPTION", "LOL_TAGS",
                        "LOL_SEPARATE_TAGS_WITH"};
  for (size_t i = 1; i < m_labels.size(); ++i) SetChildText(m_labels[i], GetLocalizedText(keys[i]));
  m_name = MakeSharingInput(this, CRect<int>(83, 153, 321, 26), kInputArt, true, false);
  m_description =
      MakeSharingInput(this, CRect<int>(83, 218, 320, 108), "data/gfx/ui/upload_big_input.xml", false, false);
  m_tags = MakeSharingInput(this, CRect<int>(83, 366, 321, 26), kInputArt, true, false);
  m_cancel = MakeButton(CRect<int>(234, 444, 109, 43), "register", kButtonArt, "");
  m_upload = MakeButton(CRect<int>(354, 444, 109, 43), "register", kButtonArt, "");
  SetChildText(m_cancel, GetLocalizedText("LOL_CANCEL"));
  SetChildText(m_upload, GetLocalizedText("LOL_UPLOAD"));
  // Tab passes the focus on only from an input that already shows its cursor, so one must have it
  // from the start.
  SetFocus(m_name);
}

void CUpload::ConnectEvents() {
  for (vemo::ui::CTextInputWidget* input : {m_name, m_description, m_tags})
    input->onTab.Connect(this, &CUpload::OnTabPressed, mySlotHolder);
  for (vemo::ui::CTextInputWidget* input : {m_name, m_description, m_tags})
    input->onEscape.Connect(this, &CUpload::RequestClose, mySlotHolder);
  m_name->onEnter.Connect(this, &CUpload::OnUploadClicked, mySlotHolder);
  m_tags->onEnter.Connect(this, &CUpload::OnUploadClicked, mySlotHolder);
  m_upload->onClick.Connect(this, &CUpload::OnUploadClicked, mySlotHolder);
  m_cancel->onClick.Connect(this, &CUpload::RequestClose, mySlotHolder);
}

// Only raises the flag, so the box still exists when the signal of the input or button that called
// this returns.
void CUpload::RequestClose() {
  myCloseRequested = true;
}

void CUpload::OnTabPressed() {
  // Tab goes from name to description to tags; without wrapping, tags keeps the focus.
  PassSharingFocus(this, {m_name, m_description, m_tags}, false);
}

void CUpload::OnUploadClicked() {
  const std::string name = m_name->GetText();
  const std::string description = m_description->GetText();
  const std::string tags = m_tags->GetText();
  // A local copy, like the three texts, so no argument depends on this box while the call runs.
  const std::string file = m_levelFile;
  CWebInterface::GetSingletonPtr()->StartUpload(file, name, description, tags);
}

}  // namespace tazzle
