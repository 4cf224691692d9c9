/*
 * Plays a list of timed slides by consuming it from the front, after one Serialize that serves
 * both writing and reading. The constructor first writes itself out as a template, then reads the
 * named file over that state. Update deletes a slide whose time is up, restarts the timer and
 * loads the next sprite only when its turn comes. The end is passed on through m_finished, which
 * the handler sees by way of IsCloseRequested.
 */
#include "tazzle_full/menus/cslideshow.h"

#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/utils/xmlrecordlist.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

const char kTemplateName[] = "slideshow.xml";

// One slide's two attributes.
void BindSlide(vemo::CXmlSerializer* serializer, CSlideShow::CSlide* slide) {
  vemo::XmlBindAttribute(serializer, "filename", &slide->fileName);
  vemo::XmlBindAttribute(serializer, "wait_time", &slide->waitTime);
}

}  // namespace

CSlideShow::CSlideShow(const std::string& fileName)
    : IPopUpWindow(Position(0.0f, 0.0f), Position(0.0f, 0.0f)),
      m_timer(vemo::CGlobalAppTimer::GetSingletonPtr()) {
  // One blank slide gives the template a Slide record to show. Reading a show clears it; if the
  // file is refused or cannot be parsed it stays, and its wait time of 0 lets Update drop it once
  // the timer has passed 0 ms.
  m_slides.push_back(new CSlide);
  // The format for whoever writes a show: kept in the player's folder, as
  // the installed game may not be writable.
  vemo::XmlSaveToFile(this, vemo::GetTempPath(kTemplateName), "SlideShow");
  const std::string path = GetConfinedReadPath(fileName);
  if (path.empty()) return;
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(path);
  if (root == nullptr) return;
  vemo::XmlRead(root, this);
  vemo::CXmlNode::DeleteNode(root);
}

CSlideShow::~CSlideShow() {
  ClearSlides();
  m_timer.Reset();
  m_finished = false;
}

void CSlideShow::ClearSlides() {
  for (CSlide* slide : m_slides) delete slide;
  m_slides.clear();
}

void CSlideShow::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  vemo::XmlBindValue(serializer, "CommandAtEnd", &m_commandAtEnd);
  // The records are bound by value, while m_slides owns its slides by pointer, so both directions
  // go through this temporary list.
  std::list<CSlide> records;
  if (serializer->IsWriting()) {
    for (const CSlide* slide : m_slides) records.push_back(*slide);
    BindRecordList(serializer, "Slide", &records, &BindSlide);
    return;
  }
  if (!serializer->IsReading()) return;
  ClearSlides();
  m_timer.Reset();
  m_finished = false;
  BindRecordList(serializer, "Slide", &records, &BindSlide);
  for (const CSlide& record : records) {
    auto* slide = new CSlide;
    slide->fileName = record.fileName;
    slide->waitTime = record.waitTime;
    m_slides.push_back(slide);
  }
}

void CSlideShow::Update() {
  if (m_slides.empty()) {
    m_finished = true;
    return;
  }
  // The comparison is strict: a wait time of 2500 ends at the first update that reads 2501 or
  // more. At most one slide goes per update, and time run over is not taken off the next one.
  if (m_timer.GetMilliseconds() > m_slides.front()->waitTime) {
    delete m_slides.front();
    m_slides.pop_front();
    m_timer.Reset();
    if (m_slides.empty()) {
      // Set before the line runs, as no member may be touched after it; the line is passed as a
      // copy for the same reason.
      m_finished = true;
      // The line may replace this popup: nothing of it is used afterwards.
      RunConsoleCommand(std::string(m_commandAtEnd));
      return;
    }
  }
  CSlide* slide = m_slides.front();
  if (slide->loaded) return;
  // Set before the attempt, so a refused name is not tried again at every update.
  slide->loaded = true;
  // An empty name is no file: the slide shows nothing.
  if (slide->fileName.empty()) return;
  // The current language's own slide, when it has one.
  const std::string path =
      GetConfinedReadPath(vemo::CSpriteFactory::LocalFileName(slide->fileName));
  if (path.empty()) return;
  slide->sprite =
      vemo::CSmartPtr<vemo::CSprite>(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(path));
  slide->sprite->SetUseCamera(false);
}

bool CSlideShow::IsMoving() const {
  return false;
}

bool CSlideShow::IsCloseRequested() const {
  return m_finished;
}

void CSlideShow::RequestClose() {
  m_finished = true;
}

}  // namespace tazzle
