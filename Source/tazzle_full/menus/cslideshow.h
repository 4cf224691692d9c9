// CSlideShow: a sequence of sprites, each shown for its time, read from a
// "SlideShow" file, and a console line run after the last one (the credits:
// "data/gfx/credits.xml"). It is a popup that never moves and draws nothing
// of its own: its slides are sprites of the screen layer, drawn without the
// camera. The handler's updates step it; the first slide's time counts from
// the reading of the file, each later one's from the end of the one before.
//
// File (any root name is read; written as "SlideShow"):
//   <SlideShow>
//     <CommandAtEnd>Game::OpenPopUp(popup_options)</CommandAtEnd>
//     <Slide filename="data/gfx/credits_01.xml" wait_time="2500"/>
//   </SlideShow>
//
// What a caller must know:
//  - The file name, and every slide's, passes the confined-name check (a
//    data file of the game or of $HOME/.Tazzle/data/); a refused or unreadable
//    file shows nothing and ends at the first update without a line of its
//    own; a refused slide shows nothing for its time.
//  - A template of the format is written to $HOME/.Tazzle/temp/slideshow.xml
//    at every opening; nothing reads it.
//  - The line at the end runs inside the show's update; Esc ends the show
//    without it.
// Main thread only.
#pragma once

#include <list>
#include <string>

#include "tazzle_full/menus/ipopupwindow.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CSlideShow : public IPopUpWindow {
 public:
  class CSlide {
   public:
    std::string fileName;
    unsigned int waitTime = 0;
    vemo::CSmartPtr<vemo::CSprite> sprite;
    // Whether the sprite was asked for (a refused name gives none).
    bool loaded = false;
  };

  explicit CSlideShow(const std::string& fileName);
  ~CSlideShow() override;

  void Update() override;
  bool IsMoving() const override;
  bool IsCloseRequested() const override;
  void RequestClose() override;

  void Serialize(vemo::CXmlSerializer* serializer);

  const std::list<CSlide*>& GetSlides() const { return m_slides; }
  const std::string& GetCommandAtEnd() const { return m_commandAtEnd; }
  vemo::CTimer& GetTimer() { return m_timer; }

 private:
  void ClearSlides();

  bool m_finished = false;
  std::list<CSlide*> m_slides;
  vemo::CTimer m_timer;
  std::string m_commandAtEnd;
};

}  // namespace tazzle
