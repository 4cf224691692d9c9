/*
 * Draws queued quads as immediate-mode triangle strips. Issue crops and splits a quad and hands
 * each piece to IssueWhole, which counts it and switches texturing or blending just where the
 * remembered state differs. That memory holds as long as other code leaves both states alone until
 * EndQuads has turned them off.
 */
#include "vemo/gfx/opengl/openglquadpainter.h"

#include <GL/glew.h>

#include <cmath>

#include "vemo/gfx/opengl/openglstatistics.h"

namespace vemo {
namespace impl {

using SVertex = IOpenGLDriver::SVertex;

void COpenGLQuadPainter::Issue(const SQueuedQuad& quad) {
  SQueuedQuad cropped;
  const SQueuedQuad* drawn = &quad;
  if (myInteriors.CropToVisible(quad, &cropped)) {
    // Corners 0 and 3 lie opposite each other, so a parallelogram in which they coincide has no
    // area.
    if (cropped.corners[0].x == cropped.corners[3].x &&
        cropped.corners[0].y == cropped.corners[3].y)
      return;
    drawn = &cropped;
  }
  SOpenGLQuadPieces pieces;
  if (!myInteriors.Split(*drawn, myView, &pieces)) {
    IssueWhole(*drawn);
    return;
  }
  for (int i = 0; i < pieces.count; ++i) IssueWhole(pieces.quads[i]);
}

double COpenGLQuadPainter::CutPixels(const SQueuedQuad& quad) const {
  if (myCut == nullptr)
    return QuadWindowPixels(quad.corners, myView.viewportWidth, myView.viewportHeight,
                            myView.internalWidth, myView.internalHeight);
  const SOpenGLPixelBox& box = *myCut;
  const float ux =
      static_cast<float>(myView.internalWidth) / static_cast<float>(myView.viewportWidth);
  const float uy =
      static_cast<float>(myView.internalHeight) / static_cast<float>(myView.viewportHeight);
  // The box is treated as a small viewport of its own at the same scale. With a 1600x1200
  // viewport, an internal size of 800x600 and a box from 200,300 to 600,900, the quad moves by dx
  // 100 and dy 150 and is measured in 400x600 pixels showing 200x300 units.
  const float dx = static_cast<float>(box.left) * ux;
  // Box rows count from the bottom and quad rows from the top, hence the distance from the
  // viewport's top edge.
  const float dy = static_cast<float>(myView.viewportHeight - box.top) * uy;
  SVertex moved[4];
  for (int i = 0; i < 4; ++i) moved[i] = SVertex{quad.corners[i].x - dx, quad.corners[i].y - dy};
  const int w = box.right - box.left;
  const int h = box.top - box.bottom;
  return QuadWindowPixels(moved, w, h, static_cast<int>(std::lround(w * ux)),
                          static_cast<int>(std::lround(h * uy)));
}

void COpenGLQuadPainter::IssueWhole(const SQueuedQuad& quad) {
  COpenGLStatistics::CountQuad(quad.blended, quad.blended ? CutPixels(quad) : 0.0);
  glBindTexture(GL_TEXTURE_2D, quad.name);
  if (!myTextureOn) glEnable(GL_TEXTURE_2D);
  myTextureOn = true;
  const EBlend blend = !quad.blended ? EBlend::kOff
                       : myIntoLayer ? EBlend::kIntoLayer
                                     : EBlend::kOver;
  if (blend != myBlend) {
    if (blend == EBlend::kOff) {
      glDisable(GL_BLEND);
    } else {
      if (myBlend == EBlend::kOff) glEnable(GL_BLEND);
      if (blend == EBlend::kIntoLayer) {
        // Alpha takes the factor GL_ONE so that cover adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
        // = 0.75, where GL_SRC_ALPHA would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
    myBlend = blend;
  }
  glColor4f(quad.colour[0], quad.colour[1], quad.colour[2], quad.colour[3]);
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(quad.corners[i].u, quad.corners[i].v);
    glVertex2f(quad.corners[i].x, quad.corners[i].y);
  }
  glEnd();
  if (!myKeepState) EndQuads();
}

void COpenGLQuadPainter::EndQuads() {
  if (myBlend != EBlend::kOff) glDisable(GL_BLEND);
  if (myTextureOn) glDisable(GL_TEXTURE_2D);
  myBlend = EBlend::kOff;
  myTextureOn = false;
}

}  // namespace impl
}  // namespace vemo
