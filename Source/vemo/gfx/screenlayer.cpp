/*
 * Forwards the layer calls to the strategy in myImpl. The constructor installs the null strategy
 * and SetImpl ignores a null one, so the forwarding methods use the pointer without a test until
 * the destructor clears it.
 */
#include "vemo/gfx/screenlayer.h"

#include "vemo/gfx/screenlayernull.h"

namespace vemo {

CScreenLayer::CScreenLayer() : myImpl(new CScreenLayerNull) {}

CScreenLayer::~CScreenLayer() {
  // The member is cleared first, so GetImpl answers null while the strategy's destructor runs.
  IScreenLayer* impl = myImpl;
  myImpl = nullptr;
  delete impl;
}

void CScreenLayer::SetImpl(IScreenLayer** impl) {
  if (impl == nullptr || *impl == nullptr) return;
  IScreenLayer* next = *impl;
  *impl = nullptr;
  // Without this test, installing the current strategy again would delete it and leave myImpl
  // dangling.
  if (next == myImpl) return;
  IScreenLayer* previous = myImpl;
  // Switched before the delete, so a call that reaches this layer from the old strategy's
  // destructor goes to the new one.
  myImpl = next;
  delete previous;
}

int CScreenLayer::GetSpriteType() const { return kSpriteScreenLayer; }
bool CScreenLayer::IsEmpty() const { return myImpl->IsEmpty(); }
bool CScreenLayer::Redraw(CSprite* target) { return myImpl->Redraw(target); }
void CScreenLayer::Update() { myImpl->Update(); }
void CScreenLayer::MarkDirty() { myImpl->MarkDirty(); }
void CScreenLayer::AddSprite(CSprite* sprite) { myImpl->AddSprite(sprite); }
void CScreenLayer::RemoveSprite(CSprite* sprite) { myImpl->RemoveSprite(sprite); }
void CScreenLayer::SortSprites() { myImpl->SortSprites(); }
void CScreenLayer::InvalidateSprite(CSprite* sprite) { myImpl->InvalidateSprite(sprite); }
void CScreenLayer::InvalidateFromZ(int z) { myImpl->InvalidateFromZ(z); }
void CScreenLayer::SetTarget(CSprite* target) { myImpl->SetTarget(target); }
CSprite* CScreenLayer::GetTarget() { return myImpl->GetTarget(); }
void CScreenLayer::HideSprite(CSprite* sprite) { myImpl->HideSprite(sprite); }
void CScreenLayer::ShowSprite(CSprite* sprite) { myImpl->ShowSprite(sprite); }
bool CScreenLayer::DrawAll(CSprite* target) { return myImpl->DrawAll(target); }
void CScreenLayer::InvalidateAll() { myImpl->InvalidateAll(); }

}  // namespace vemo
