// The draggable adapters of a level's things and object files: what a point
// picks, how each kind moves, the "Draggable" files they are written to and
// read from, failed exports, and the rope highlight.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/recordingpixel.h"
#include "tazzle_full/level/cdraggableinterface.h"
#include "tazzle_full/level/ceditorselection.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/collectable.h"
#include "tazzle_full/level/cropes.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/level/physicstesting.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle_test {
namespace {

namespace fs = std::filesystem;
using tazzle::CDraggableBodies;
using tazzle::CForceObject;
using tazzle::CUserPin;
using tazzle::CWallPin;
using tazzle::GetBridge;
using tazzle::IDraggableInterface;
using Vec = vemo::CVector2<float>;
using Draggable = std::unique_ptr<IDraggableInterface>;

// One world unit is 32 pixels, so a move of 10 pixels is 10 / 32 = 0.3125 units.
constexpr float kPixel = 1.0f / 32.0f;

Vec Screen(float x, float y) {
  return tazzle::DraggableWorldToScreen(x, y);
}

// A level without gravity whose pictures are recording images, so things stay where a test puts
// them and can be picked by their position.
class Draggables : public PhysicsFixture {
 protected:
  Draggables() {
    // The shipped pictures, as recording images.
    fs::create_directories("data/gfx");
    // The files are copied under the relative path the game uses, into the working folder. Each
    // PNG is also registered with the recording factory at 56 x 14 pixels, whatever its real size.
    for (const auto& entry :
         fs::directory_iterator(std::string(TAZZLE_GAME_DIR_FOR_TESTS) + "/data/gfx")) {
      if (!entry.is_regular_file()) continue;
      const std::string name = "data/gfx/" + entry.path().filename().string();
      fs::copy_file(entry.path(), name, fs::copy_options::overwrite_existing);
      if (entry.path().extension() == ".png") gfx.factory.AddImage(name, 56, 14);
    }
    NoGravity();
  }
  // The task lives in the base class and gfx in this one, so without the reset gfx would be
  // destroyed first, while the task's sprites still exist.
  ~Draggables() override { task.reset(); }

  // The task returns a raw pointer that the caller owns; the wrapper deletes it. It is null when
  // nothing lies at the point. The adapter refers to the thing in the level, so deleting it leaves
  // the thing there.
  Draggable At(float x, float y, bool allBodies = true) {
    return Draggable(task->GetDraggableAt({x, y}, allBodies));
  }
  // The pin is handed to the task, so a test must not delete the pointer it gets back.
  CWallPin* WallPin(float x, float y) {
    auto* pin = new CWallPin();
    pin->SetPosition({x, y});
    task->AddWallPin(pin);
    return pin;
  }
  // Pushed straight into the level's list, without a call on the task. The arrow starts at (x, y)
  // and runs dx units along x, so one at -8 with dx 4 can be picked at -5.
  CForceObject* Arrow(float x, float y, float dx) {
    auto* arrow = new CForceObject();
    arrow->SetPosition({x, y});
    arrow->SetDirection({dx, 0.0f});
    Impl()->forceObjects.push_back(arrow);
    return arrow;
  }
  // A straight horizontal rope gets one piece for each unit of length in these tests: from -12 to
  // -8 gives 4 pieces, from 0 to 3 gives 3.
  void Rope(float x0, float x1, float y, bool removeable) {
    task->CreateRope({0.0f, 0.0f}, 0.0f, {{x0, y}, {x1, y}}, {}, false, removeable,
                     vemo::CColor<unsigned char>(9, 8, 7, 255));
  }
  // Matches a part of the bridge's name: "da_rope" finds the pieces of all ropes, a rope's full
  // name those of that rope. The order is that of the task's body list, so two calls without a
  // change between them can be compared by index.
  std::vector<rbBody*> Named(const std::string& part) const {
    std::vector<rbBody*> found;
    for (rbBody* body : task->GetBodies())
      if (tazzle::NameContains(GetBridge(body), part.c_str())) found.push_back(body);
    return found;
  }
  // A file that cannot be opened gives an empty text, so a test that looks for missing words
  // should first know that the file was written.
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  vemo_test::CRecordingGfx gfx;
};

TEST_F(Draggables, ExportedWallPinIsOneWallPinAndImportsAtAPoint) {
  WallPin(1.0f, 1.0f);
  Draggable pin = At(1.0f, 1.0f);
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->GetType(), IDraggableInterface::kWallPin);
  ASSERT_TRUE(task->ExportObject(pin.get(), "pin.xml"));

  // Reads the file on its own, without the import code, so that an error made alike in writing and
  // reading would show. The caller frees the tree.
  vemo::CXmlNode* root = vemo::XmlParseFileToTree("pin.xml");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Draggable");
  ASSERT_TRUE(root->HasAttribute("type"));
  EXPECT_EQ(root->GetAttribute("type")->ToString(), "1");
  ASSERT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(root->GetChild(0)->GetName(), "WallPin");
  vemo::CXmlNode::DeleteNode(root);

  // The import point replaces the position stored in the file: the pin was saved at (1, 1) and
  // appears at (2.5, -1).
  task->ImportObject("pin.xml", {2.5f, -1.0f});
  ASSERT_EQ(Impl()->wallPins.size(), 2u);
  const CWallPin* imported = Impl()->wallPins[1];
  EXPECT_FLOAT_EQ(imported->position.x, 2.5f);
  EXPECT_FLOAT_EQ(imported->position.y, -1.0f);
  // An imported pin must not be left in the middle of a drag, though placing it moves it.
  EXPECT_FALSE(imported->dragging);
  EXPECT_FLOAT_EQ(Impl()->wallPins[0]->position.x, 1.0f);
}

// One thing of every kind in one level: each is picked at its point, moved
// 10 pixels to the right, written to a file and read back at a new point.
TEST_F(Draggables, EveryKindPicksMovesAndComesBackThroughAFile) {
  // The things stand 6 units apart on one line with the rope well below them, and the copies go to
  // y = 8, so no pick can hit a neighbour.
  WallPin(-12.0f, -5.0f);
  task->AddCollectable({-6.0f, -5.0f});
  rbBody* box = Box(0.0f, -5.0f, 1.0f, 1.0f);
  Arrow(6.0f, -5.0f, 3.0f);
  ASSERT_TRUE(task->AddUserPin({12.0f, -5.0f}, {}, true));
  Rope(-12.0f, -8.0f, 4.0f, true);
  // Taken before anything is copied, while only one rope exists; later it tells the original's
  // pieces from the copy's.
  const std::string ropeName = GetBridge(Named("da_rope")[0])->name;
  ASSERT_EQ(Named(ropeName).size(), 4u);

  // Count and position are functions because each is called before and after a step. The position
  // is looked up afresh, since an import can make the lists grow and move their elements.
  struct Case {
    const char* name;
    int type;
    rbVec2 pick;
    rbVec2 target;
    std::function<int()> count;
    // The position of the thing the case made first.
    std::function<rbVec2()> position;
  };
  auto* impl = Impl();
  // The arrow is picked at 7, one unit along from its start at 6, while its target is the point
  // where the start should land. The body count leaves out rope pieces but includes the ground
  // body, which does no harm as only differences are compared.
  const Case cases[] = {
      {"wall pin",
       IDraggableInterface::kWallPin,
       {-12.0f, -5.0f},
       {-12.0f, 8.0f},
       [&] { return static_cast<int>(impl->wallPins.size()); },
       [&] { return impl->wallPins[0]->position; }},
      {"star",
       IDraggableInterface::kCollectable,
       {-6.0f, -5.0f},
       {-6.0f, 8.0f},
       [&] { return static_cast<int>(impl->collectables.size()); },
       [&] { return rbVec2(impl->collectables[0].position.x, impl->collectables[0].position.y); }},
      {"body",
       IDraggableInterface::kBody,
       {0.0f, -5.0f},
       {0.0f, 8.0f},
       [&] { return BodyCount() - static_cast<int>(Named("da_rope").size()); },
       [&] { return box->m_position; }},
      {"arrow",
       IDraggableInterface::kForceObject,
       {7.0f, -5.0f},
       {6.0f, 8.0f},
       [&] { return static_cast<int>(impl->forceObjects.size()); },
       [&] { return impl->forceObjects[0]->position; }},
      {"user pin",
       IDraggableInterface::kUserPin,
       {12.0f, -5.0f},
       {12.0f, 8.0f},
       [&] { return static_cast<int>(impl->userPins->pins.size()); },
       [&] { return impl->userPins->pins[0]->worldPoint; }},
      {"rope",
       IDraggableInterface::kRope,
       {-9.5f, 4.0f},
       {-10.0f, 8.0f},
       [&] { return static_cast<int>(Named("da_rope").size()); },
       [&] { return Named(ropeName).front()->m_position; }},
  };
  // The cases share one level: moved things and copies stay for the later cases, so counts are
  // compared with the one just before the import.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draggable picked = At(c.pick.x, c.pick.y);
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->GetType(), c.type);

    const rbVec2 before = c.position();
    // The offset is in screen pixels while the positions are in world units, hence the factor
    // kPixel below. EndDrag() closes the move before the position is read.
    picked->MoveBy({10.0f, 0.0f});
    picked->EndDrag();
    const rbVec2 after = c.position();
    EXPECT_NEAR(after.x - before.x, 10.0f * kPixel, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);

    const std::string file = std::string(c.name) + ".xml";
    // The export happens after the move, so the file holds the moved position, and the import has
    // to work out its offset from there.
    ASSERT_TRUE(task->ExportObject(picked.get(), file));
    const int count = c.count();
    task->ImportObject(file, c.target);
    // A rope is counted by its pieces, so its copy adds 4 where the other kinds add 1.
    EXPECT_EQ(c.count(), count + (c.type == IDraggableInterface::kRope ? 4 : 1));

    // The copy lies at the import point (to whole pixels for pins and
    // ropes); a rope's middle piece, in rope order, lies there.
    Draggable copy = At(c.target.x, c.target.y);
    // The copy is found by picking at the target, which already fails if it landed elsewhere.
    // IsSameAs() then makes sure that this is a new thing and not the original.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), c.type);
    EXPECT_FALSE(copy->IsSameAs(picked.get()));
    const Vec expected = Screen(c.target.x, c.target.y);
    Vec got = copy->GetScreenPosition();
    // The adapter's own list need not be in rope order, so the record is built from one piece.
    // With 4 pieces the middle one is index 4 / 2 = 2.
    if (c.type == IDraggableInterface::kRope) {
      tazzle::CRopeRecord record;
      tazzle::GetRopeOf(&record, static_cast<CDraggableBodies*>(copy.get())->bodies[0]);
      ASSERT_EQ(record.bodies.size(), 4u);
      got = Screen(record.bodies[2]->m_position.x, record.bodies[2]->m_position.y);
    }
    // One pixel of tolerance covers the kinds that are placed on whole pixels.
    EXPECT_NEAR(got.x, expected.x, 1.0f);
    EXPECT_NEAR(got.y, expected.y, 1.0f);
  }
  // A copied rope is a rope of its own, named anew and still removeable.
  std::vector<std::string> names;
  // The pieces whose name differs from the remembered one are the copy's, as the level holds no
  // other rope.
  for (rbBody* piece : Named("da_rope"))
    if (GetBridge(piece)->name != ropeName) names.push_back(GetBridge(piece)->name);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0].rfind("removeable_da_rope_", 0), 0u);
  // A star's index must match its place in the list, also for one that came from a file.
  EXPECT_EQ(impl->collectables.back().index, static_cast<int>(impl->collectables.size()) - 1);
}

TEST_F(Draggables, WhatAPointPicks) {
  Box(0.0f, 0.0f, 2.0f, 2.0f);  // a drawn body
  WallPin(0.5f, 0.5f);          // on it
  task->AddTheBall({6.0f, 0.0f});
  Arrow(-8.0f, 0.0f, 4.0f);
  // The arrow runs from -8 to -4, so this pin at -7 lies on it and the pick has to choose between
  // the two.
  ASSERT_TRUE(task->AddUserPin({-7.0f, 0.0f}, {}, true));  // over the arrow
  task->AddCollectable({0.0f, 8.0f});
  // The star stays in the list and is only marked, so the pick has to look at the mark.
  Impl()->collectables.back().collected = true;
  Rope(-6.0f, -1.0f, 5.0f, false);
  const std::vector<rbBody*> pieces = Named("da_rope");
  ASSERT_EQ(pieces.size(), 5u);

  // Where things overlap, a pin wins over the body or arrow beneath it. With allBodies false, as
  // in play, the drawn body cannot be picked but the ball can.
  struct Case {
    const char* name;
    rbVec2 point;
    bool allBodies;
    int type;  // 0: nothing
  } cases[] = {
      {"wall pin over a body", {0.5f, 0.5f}, true, IDraggableInterface::kWallPin},
      {"user pin over an arrow", {-7.0f, 0.0f}, true, IDraggableInterface::kUserPin},
      {"arrow", {-5.0f, 0.0f}, true, IDraggableInterface::kForceObject},
      {"drawn body in play", {-0.5f, -0.5f}, false, 0},
      {"drawn body in the editor", {-0.5f, -0.5f}, true, IDraggableInterface::kBody},
      {"ball in play", {6.0f, 0.0f}, false, IDraggableInterface::kBody},
      {"collected star", {0.0f, 8.0f}, true, 0},
      {"empty place", {20.0f, -20.0f}, true, 0},
      {"rope piece", {-5.5f, 5.0f}, true, IDraggableInterface::kRope},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draggable picked = At(c.point.x, c.point.y, c.allBodies);
    if (c.type == 0) {
      EXPECT_EQ(picked, nullptr);
      continue;
    }
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetType(), c.type);
    // Two picks at one point give two adapter objects, so IsSameAs() has to compare the things
    // behind them and not the adapters' addresses.
    EXPECT_TRUE(picked->IsSameAs(At(c.point.x, c.point.y, c.allBodies).get()));
  }

  // A rope is picked whole: every piece, its middle piece as its position,
  // its handle from its last piece.
  Draggable rope = At(-5.5f, 5.0f);
  const auto* bodies = dynamic_cast<const CDraggableBodies*>(rope.get());
  ASSERT_NE(bodies, nullptr);
  ASSERT_EQ(bodies->bodies.size(), 5u);
  // With five pieces the middle one is index 5 / 2 = 2.
  const rbBody* middle = bodies->bodies[2];
  EXPECT_EQ(rope->GetScreenPosition(), Screen(middle->m_position.x, middle->m_position.y));
  const rbBody* last = bodies->bodies.back();
  const Vec handle = rope->GetRotationHandle();
  const Vec lastAt = Screen(last->m_position.x, last->m_position.y);
  // Screen y grows downwards, so a handle to the right of the last piece and above it has a larger
  // x and a smaller y.
  EXPECT_GT(handle.x, lastAt.x);  // out along the last piece's diagonal
  EXPECT_LT(handle.y, lastAt.y);
  EXPECT_TRUE(rope->CanRotate());
}

TEST_F(Draggables, TurnsDragsAndStaleStars) {
  rbBody* body = Box(0.0f, 0.0f, 2.0f, 1.0f);
  Draggable picked = At(0.0f, 0.0f);
  ASSERT_NE(picked, nullptr);
  // A quarter turn about the body's own centre must change the rotation and leave the position
  // alone.
  picked->RotateAround(picked->GetScreenPosition(), 1.5707964f);
  EXPECT_NEAR(body->m_rotation, 1.5707964f, 1e-5f);
  EXPECT_NEAR(body->m_position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(body->m_position.y, 0.0f, 1e-4f);

  // A rope dragged by 10.7 pixels moves by whole pixels.
  Rope(-6.0f, -3.0f, 5.0f, false);
  Draggable rope = At(-4.5f, 5.0f);
  ASSERT_NE(rope, nullptr);
  std::vector<rbVec2> before;
  // The positions are kept in the order of Named(), and the loop after the drag walks the same
  // order, so index i means the same piece in both.
  for (rbBody* piece : Named("da_rope")) before.push_back(piece->m_position);
  const Vec at = rope->GetScreenPosition();
  // The fraction is cut off and not rounded: 10.7 pixels move each piece by 10 / 32 = 0.3125
  // units, where rounding would give 11 pixels.
  rope->DragTo({at.x + 10.7f, at.y});
  size_t i = 0;
  for (rbBody* piece : Named("da_rope")) {
    EXPECT_NEAR(piece->m_position.x - before[i].x, 10.0f * kPixel, 1e-5f);
    ++i;
  }

  // A star adapter whose star left the list says so and changes nothing.
  task->AddCollectable({5.0f, 5.0f});
  Draggable star = At(5.0f, 5.0f);
  ASSERT_NE(star, nullptr);
  // Takes the star away while the adapter still refers to it, so the calls below must find out for
  // themselves that it is gone.
  Impl()->collectables.clear();
  // Messages from the earlier steps would spoil the exact counts below.
  log.Clear();
  // With no star to ask, the position falls back to (0, 0).
  EXPECT_EQ(star->GetScreenPosition(), Vec(0.0f, 0.0f));
  star->DragTo({100.0f, 100.0f});
  star->EndDrag();
  EXPECT_EQ(
      log.Count("CDraggableCollectable::GetScreenPosition() - myDragPos isn't legal anymore."), 1);
  EXPECT_EQ(log.Count("CDraggableCollectable::DragTo() - myDragPos isn't legal anymore."), 1);
  EXPECT_TRUE(Impl()->collectables.empty());
}

TEST_F(Draggables, FilesThatDescribeNothingMakeNothing) {
  // The types 0 and 8 lie just outside the known kinds and "pin" is no number. The other cases
  // have a valid type, but its content is missing or makes no thing.
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"no type", "<Draggable><WallPin/></Draggable>"},
      {"type 0", "<Draggable type=\"0\"><WallPin/></Draggable>"},
      {"type 8", "<Draggable type=\"8\"><WallPin/></Draggable>"},
      {"type text", "<Draggable type=\"pin\"><WallPin/></Draggable>"},
      {"body without Body", "<Draggable type=\"3\"/>"},
      {"body without shapes",
       "<Draggable type=\"3\"><Body><Position x=\"1\" y=\"1\"/></Body>"
       "</Draggable>"},
      {"rope without pieces", "<Draggable type=\"7\"><RopeBodies/></Draggable>"},
      {"not XML", "this is no object"},
  };
  tazzle::CDraggableInterfaceFactory factory(tazzle::MakeDraggableContext(task.get()));
  EXPECT_EQ(factory.CreateFromXml(nullptr), nullptr);
  // The ground body is there from the start, so the count is compared with this value and not with
  // 0.
  const int bodies = BodyCount();  // the ground body
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the import reads it.
    std::ofstream("object.xml") << c.text;
    task->ImportObject("object.xml", {1.0f, 1.0f});
    EXPECT_EQ(BodyCount(), bodies);
    EXPECT_TRUE(Impl()->wallPins.empty());
  }
  task->ImportObject("missing.xml", {1.0f, 1.0f});
  EXPECT_TRUE(Impl()->wallPins.empty());

  // A file of selections inside selections is not followed for ever.
  std::string deep;
  // The innermost element is a valid wall pin. A reader that followed all 200 levels would make
  // it, so an empty pin list shows that the reading stopped earlier.
  for (int i = 0; i < 200; ++i) deep += "<Draggable type=\"6\">";
  deep += "<Draggable type=\"1\"><WallPin><Position x=\"1\" y=\"1\"/></WallPin></Draggable>";
  for (int i = 0; i < 200; ++i) deep += "</Draggable>";
  std::ofstream("deep.xml") << deep;
  task->ImportObject("deep.xml", {1.0f, 1.0f});
  EXPECT_TRUE(Impl()->wallPins.empty());
}

TEST_F(Draggables, ExportThatCannotWriteReturnsFalseAndLeavesNothing) {
  WallPin(1.0f, 1.0f);
  Draggable pin = At(1.0f, 1.0f);
  ASSERT_NE(pin, nullptr);
  // A folder bearing the target's name cannot be replaced by a file, so the export fails at its
  // target although the folder around it can be written to.
  fs::create_directories("out/taken.xml");
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"a folder in the way", "out/taken.xml"}, {"a missing folder", "missing/pin.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    EXPECT_FALSE(task->ExportObject(pin.get(), c.file));
    EXPECT_FALSE(log.OfType(vemo::CLog::MESSAGE_ERROR).empty());
  }
  // No temporary file is left beside the target, and the folder is whole.
  int entries = 0;
  // Exactly one entry, the folder itself, means that no partly written file was left beside it.
  for (const auto& entry : fs::directory_iterator("out")) {
    EXPECT_EQ(entry.path().filename(), "taken.xml");
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(fs::is_directory("out/taken.xml"));
  // The export does not make the folders its path names.
  EXPECT_FALSE(fs::exists("missing"));
  log.Clear();
  // Without a thing to export the call logs one error and must not create the file.
  EXPECT_FALSE(task->ExportObject(nullptr, "nothing.xml"));
  EXPECT_EQ(log.OfType(vemo::CLog::MESSAGE_ERROR).size(), 1u);
  EXPECT_FALSE(fs::exists("nothing.xml"));

  // A successful export replaces an earlier file whole.
  std::ofstream("old.xml") << "an earlier text that is longer than the object file will be, "
                              "so that any rest of it would show"
                           << std::string(4000, 'x');
  ASSERT_TRUE(task->ExportObject(pin.get(), "old.xml"));
  EXPECT_EQ(ReadFile("old.xml").find("earlier"), std::string::npos);
  // The object file may hold an "x" of its own, as an attribute's name for instance, so the test
  // looks for a run of eleven, which only the 4000 old ones could supply.
  EXPECT_EQ(ReadFile("old.xml").find('x' + std::string(10, 'x')), std::string::npos);
}

TEST_F(Draggables, RopeHighlightKeepsThePiecesPictures) {
  Rope(0.0f, 3.0f, 0.0f, false);
  Draggable rope = At(1.5f, 0.0f);
  ASSERT_NE(rope, nullptr);
  // Plain pointers, kept to check that the highlight leaves the same sprite objects in place and
  // does not swap them for equal ones.
  std::vector<vemo::CSprite*> pictures;
  for (rbBody* piece : Named("da_rope")) {
    pictures.push_back(GetBridge(piece)->GetFirstSprite().Get());
    ASSERT_NE(pictures.back(), nullptr);
  }
  ASSERT_EQ(pictures.size(), 3u);

  // Switching on and off twice shows that overlays do not pile up: the sprite count goes 2, 1, 2,
  // 1.
  for (bool on : {true, false, true, false}) {
    SCOPED_TRACE(on);
    rope->SetHighlight(on);
    size_t i = 0;
    for (rbBody* piece : Named("da_rope")) {
      const tazzle::CTazzleGraphicsBridge* bridge = GetBridge(piece);
      EXPECT_EQ(bridge->GetFirstSprite().Get(), pictures[i]);
      EXPECT_EQ(bridge->GetFirstSprite()->GetName().rfind("data/gfx/rope_piece_0", 0), 0u);
      if (on) {
        ASSERT_NE(bridge->overlay.Get(), nullptr);
        EXPECT_EQ(bridge->overlay->GetName(), "data/gfx/rope_highlight.png");
        EXPECT_EQ(bridge->sprites.size(), 2u);
      } else {
        EXPECT_EQ(bridge->overlay.Get(), nullptr);
        EXPECT_EQ(bridge->sprites.size(), 1u);
      }
      ++i;
    }
  }
}

TEST_F(Draggables, SelectionTravelsAsOneFile) {
  WallPin(1.0f, 1.0f);
  task->AddCollectable({4.0f, 1.0f});
  tazzle::CEditorSelection selection(task.get(), nullptr);
  // The adapters are passed on as raw pointers, since the selection keeps them from here on.
  selection.AddDraggable(task->GetDraggableAt({1.0f, 1.0f}, true));
  selection.AddDraggable(task->GetDraggableAt({4.0f, 1.0f}, true));
  selection.AddDraggable(task->GetDraggableAt({1.0f, 1.0f}, true));  // already there
  selection.AddDraggable(nullptr);
  // Four calls leave two members: the second adapter for the pin counts as already there, and null
  // is ignored.
  ASSERT_EQ(selection.draggables.size(), 2u);
  // A selection does not equal even itself, so IsSameAs() cannot be used to find one.
  EXPECT_FALSE(selection.IsSameAs(&selection));
  // The first member added, the pin at (1, 1), stands for the position of the whole group.
  EXPECT_EQ(selection.GetScreenPosition(), Screen(1.0f, 1.0f));
  ASSERT_TRUE(task->ExportObject(&selection, "group.xml"));

  // Read back at a new point: both things again, as far apart as before.
  task->ImportObject("group.xml", {1.0f, 6.0f});
  // The first member lands on the import point (1, 6) and the star keeps its offset of (3, 0),
  // which puts it at (4, 6).
  ASSERT_EQ(Impl()->wallPins.size(), 2u);
  ASSERT_EQ(Impl()->collectables.size(), 2u);
  EXPECT_NEAR(Impl()->wallPins[1]->position.x, 1.0f, kPixel);
  EXPECT_NEAR(Impl()->wallPins[1]->position.y, 6.0f, kPixel);
  EXPECT_NEAR(Impl()->collectables[1].position.x, 4.0f, kPixel);
  EXPECT_NEAR(Impl()->collectables[1].position.y, 6.0f, kPixel);

  // Dragging the group moves every member by the same offset.
  selection.DragTo(Screen(1.0f, -2.0f));
  selection.EndDrag();
  // The drag takes the first member from y = 1 to y = -2, an offset of -3 that the star, also at y
  // = 1, has to follow. The copies at y = 6 are not in the selection.
  EXPECT_NEAR(Impl()->wallPins[0]->position.y, -2.0f, kPixel);
  EXPECT_NEAR(Impl()->collectables[0].position.y, -2.0f, kPixel);
  // Releasing empties the selection's list of adapters without touching the things they stood for.
  selection.ReleaseDraggable(true);
  EXPECT_TRUE(selection.draggables.empty());
  EXPECT_EQ(Impl()->wallPins.size(), 2u);  // the things stay in the level
}

}  // namespace
}  // namespace tazzle_test
