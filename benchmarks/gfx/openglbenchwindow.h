// The OpenGL window the display benchmarks draw into (run them under Xvfb
// with Mesa's software OpenGL): a 640 x 480 SDL window showing the 1024 x 768
// layout, the OpenGL graphics factory and screen surface installed, no
// background buffers, and the screen layer in immediate mode. `ok` is false
// when no window could be opened.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/opengl/gfxfactoryopengl.h"
#include "vemo/gfx/opengl/pixelscreenopengl.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/screenlayerimmediatemode.h"
#include "vemo/gfx/sprite.h"

namespace bench_support {

struct COpenGLBenchWindow {
  COpenGLBenchWindow() {
    ok = SDL_Init(SDL_INIT_VIDEO) == 0 &&
         SDL_SetVideoMode(640, 480, 0, SDL_OPENGL | SDL_ANYFORMAT) != nullptr;
    if (!ok) return;
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1024, 768, 0);
    Gfx::SetFactory(&factory);
    Gfx::ScreenSurface = &screen;
    vemo::CSprite::useBackgroundBuffers = false;
    vemo::IScreenLayer* strategy = new vemo::CScreenLayerImmediateMode;
    vemo::CScreenLayer::GetSingletonPtr()->SetImpl(&strategy);
  }
  bool ok = false;
  vemo::CGfxFactoryOpenGL factory;
  vemo::CPixelScreenOpenGL screen;
};

}  // namespace bench_support
