/*
 * Drives animated sprites with hand-fed times and checks which frame rectangle each one shows and
 * when. A playing sprite stands in the updator's list, and Update(now) steps the sprites that are
 * due. A step shows the current frame and moves on to the next, whose length sets the time of the
 * following step. A looping animation goes round; one that does not loop stops on its last frame
 * and its sprite leaves the list. The updator is one shared object, so a sprite must also leave it
 * when destroyed. Further tests read and write the XML description.
 */
#include "vemo/gfx/animatedsprite.h"

#include <gtest/gtest.h>

#include <string>

#include "animationtesting.h"
#include "vemo/gfx/animation.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/framerect.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

using vemo::CAnimatedSprite;
using vemo::CAnimation;
using vemo::CAnimationUpdator;
using vemo::CFrameRect;
using vemo::CRect;
using vemo_test::CNotingSprite;

namespace {

const CRect<int> kCell0(0, 0, 100, 100);
const CRect<int> kCell1(100, 0, 100, 100);
const CRect<int> kCell2(200, 0, 100, 100);

class AnimatedSpriteTest : public ::testing::Test, public vemo_test::CAnimationFixture {
 protected:
  CAnimationUpdator* updator = CAnimationUpdator::GetSingletonPtr();

  // An animation of rectangle frames with the given lengths over the cells.
  static CAnimation* Cells(const std::string& name, bool loop, std::vector<unsigned int> lengths) {
    // The callers pass the result to AddAnimation and do not delete it. The cells are used in
    // turn, so a fourth frame would show kCell0 again.
    auto* animation = new CAnimation(name, loop);
    const CRect<int> cells[] = {kCell0, kCell1, kCell2};
    for (std::size_t i = 0; i < lengths.size(); ++i)
      animation->AddFrame(new CFrameRect(lengths[i], cells[i % 3]));
    return animation;
  }

  // Steps the updator every 16 ms over [from, to].
  void StepEvery16(unsigned int from, unsigned int to) {
    // The last step may fall short of `to`: from 1000 to 1840 it is 1832, since 1848 is past the
    // end.
    for (unsigned int now = from; now <= to; now += 16) updator->Update(now);
  }

  bool Scheduled(CAnimatedSprite* sprite) const {
    for (CAnimatedSprite* s : updator->GetSprites())
      if (s == sprite) return true;
    return false;
  }

  // Reads a sprite element from XML text.
  static void ReadInto(CAnimatedSprite* sprite, const std::string& xml) {
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(xml);
    // A failed ASSERT leaves only this helper; the calling test goes on with the sprite as it was.
    ASSERT_NE(root, nullptr);
    // The reader works on the tree, so the root is deleted only after Serialize has finished.
    vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, root);
    sprite->Serialize(&reader);
    vemo::CXmlNode::DeleteNode(root);
  }
};

TEST_F(AnimatedSpriteTest, ThreeFramesAt16MillisecondStepsShowEachRectangleUntilTheNextStep) {
  CNotingSprite sprite(Load("sheet.png"));
  sprite.AddAnimation(Cells("walk", true, {100, 200, 300}));
  sprite.PlayAnimation("walk");
  StepEvery16(1000, 1840);
  // Due times fall between steps. At 1000 frame 0 is shown, and frame 1's length of 200 makes 1200
  // the next time, met by the step at 1208. Frame 2 then adds 300: due 1508, shown at 1512. Frame
  // 0 adds 100: due 1612, shown at 1624. Each wait counts from the actual step, so lateness is not
  // made up.
  const std::vector<std::pair<unsigned int, CRect<int>>> expected = {
      {1000, kCell0}, {1208, kCell1}, {1512, kCell2}, {1624, kCell0}, {1832, kCell1}};
  EXPECT_EQ(sprite.applied, expected);
  // 1832 + 300, the length of frame 2, which is the next to be shown.
  EXPECT_EQ(sprite.GetNextUpdateTime(), 2132u);
  EXPECT_EQ(sprite.GetCurrentFrame(), 2);
}

TEST_F(AnimatedSpriteTest, NonLoopingAnimationStopsOnItsLastFrameAndEndsThatPass) {
  CNotingSprite once(Load("sheet.png"));
  once.AddAnimation(Cells("once", false, {50, 50}));
  CNotingSprite other(Load("sheet.png"));
  other.AddAnimation(Cells("loop", true, {50, 50}));
  once.PlayAnimation("once");
  other.PlayAnimation("loop");  // due at the same time, inserted behind `once`

  updator->Update(1000);  // both: frame 0, next due 1050
  ASSERT_EQ(once.applied.size(), 1u);
  ASSERT_EQ(other.applied.size(), 1u);
  updator->Update(1050);  // `once`: frame 1 over, moves past the end and stops
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_FALSE(Scheduled(&once));
  EXPECT_EQ(once.GetImageRect(), kCell1);
  EXPECT_EQ(once.GetCurrentFrame(), 1);
  EXPECT_EQ(other.applied.size(), 1u) << "the rest of the pass is skipped";
  // The skipped sprite was due at 1050 and gets its frame 16 ms late, while `once` is not stepped
  // again.
  updator->Update(1066);
  EXPECT_EQ(other.applied.size(), 2u);
  EXPECT_EQ(once.applied.size(), 2u);
}

TEST_F(AnimatedSpriteTest, PlayAnimationByName) {
  CNotingSprite sprite(Load("sheet.png"));
  sprite.AddAnimation(Cells("idle", true, {100, 100, 100}));
  // With zero lengths each frame is due at once, so the five steps from 1136 to 1200 are enough to
  // end it.
  sprite.AddAnimation(Cells("jump", false, {0, 0}));
  sprite.PlayAnimation("idle");
  StepEvery16(1000, 1120);  // steps at 1000 and 1104: now on frame 2
  ASSERT_EQ(sprite.GetCurrentFrame(), 2);

  sprite.PlayAnimation("idle");  // the current one: not restarted
  EXPECT_EQ(sprite.GetCurrentFrame(), 2);
  EXPECT_EQ(sprite.GetCurrentAnimation(), "idle");

  sprite.PlayAnimation("nothing");  // unknown: the current one starts over
  EXPECT_EQ(sprite.GetCurrentAnimation(), "idle");
  EXPECT_EQ(sprite.GetCurrentFrame(), 0);
  EXPECT_EQ(sprite.GetAnimationClock(), 0u);
  EXPECT_TRUE(Scheduled(&sprite));

  sprite.PlayAnimation("jump");  // a known one
  EXPECT_EQ(sprite.GetCurrentAnimation(), "jump");
  EXPECT_EQ(sprite.GetCurrentFrame(), 0);
  StepEvery16(1136, 1200);
  ASSERT_FALSE(sprite.IsPlaying()) << "jump has ended";

  sprite.PlayAnimation("jump");  // finished: starts again from frame 0
  EXPECT_TRUE(sprite.IsPlaying());
  EXPECT_TRUE(Scheduled(&sprite));
  EXPECT_EQ(sprite.GetCurrentFrame(), 0);
}

TEST_F(AnimatedSpriteTest, AnimationClockAdvancesByTheElapsedTimeTimesItsRate) {
  struct Case {
    float multiplier;
    // The first call takes over the time as it is, whatever the rate. Later ones add the 16 ms
    // divided by the multiplier, so 0.25 adds 64 each time.
    unsigned int clocks[4];  // after UpdateTime at 1000, 1016, 1032, 1048
  };
  const Case cases[] = {
      {1.0f, {1000, 1016, 1032, 1048}},
      {2.0f, {1000, 1008, 1016, 1024}},   // rate 0.5
      {0.5f, {1000, 1032, 1064, 1096}},   // rate 2
      {0.25f, {1000, 1064, 1128, 1192}},  // rate 4: no swinging, no wrapping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    CAnimatedSprite sprite;
    sprite.SetTimeMultiplier(c.multiplier);
    for (int i = 0; i < 4; ++i) {
      sprite.UpdateTime(1000u + 16u * static_cast<unsigned int>(i));
      EXPECT_EQ(sprite.GetAnimationClock(), c.clocks[i]);
    }
  }
}

TEST_F(AnimatedSpriteTest, SpritesDueTogetherAreSteppedInTheOrderTheyWereInserted) {
  CNotingSprite a(Load("sheet.png"));
  CNotingSprite b(Load("sheet.png"));
  CNotingSprite c(Load("sheet.png"));
  std::string order;
  // The insertion order b, c, a differs from the order of declaration, so the two cannot be
  // mistaken for each other in the result.
  for (CNotingSprite* s : {&b, &c, &a}) {
    s->AddAnimation(Cells("x", true, {40}));
    s->PlayAnimation("x");
  }
  updator->Update(1000);
  ASSERT_EQ(updator->GetSprites().size(), 3u);
  // The list is read after the pass, when all three are due again at 1040: stepping has kept their
  // order.
  for (CAnimatedSprite* s : updator->GetSprites()) order += s == &a ? "a" : s == &b ? "b" : "c";
  EXPECT_EQ(order, "bca");
}

TEST_F(AnimatedSpriteTest, DescriptionKeys) {
  const std::string animations =
      "<Animation name=\"spin\"><Frame type=\"frame_rect\"><Rect x=\"0\" y=\"0\" w=\"10\" "
      "h=\"10\"/>"
      "<FrameLength>100</FrameLength></Frame></Animation>"
      "<Animation name=\"empty\" loop=\"0\"/>";
  {
    SCOPED_TRACE("a current animation plays from frame 0, whatever Play and CurrentFrame say");
    CAnimatedSprite sprite;
    // The animation spin has one frame, so a CurrentFrame of 3 would lie outside it.
    ReadInto(&sprite,
             "<Sprite type=\"sprite_animated\"><CurrentAnimation>spin</CurrentAnimation>"
             "<CurrentFrame>3</CurrentFrame><Play>0</Play>" +
                 animations + "</Sprite>");
    EXPECT_EQ(sprite.GetCurrentAnimation(), "spin");
    EXPECT_EQ(sprite.GetCurrentFrame(), 0);
    EXPECT_TRUE(sprite.IsPlaying());
    EXPECT_TRUE(Scheduled(&sprite));
    EXPECT_EQ(sprite.GetAnimationCount(), 2);
  }
  {
    SCOPED_TRACE("no current animation: nothing plays until PlayAnimation");
    CAnimatedSprite sprite;
    ReadInto(&sprite,
             "<Sprite><MiniumUpdateTime>40</MiniumUpdateTime><TimeMultiply>2</TimeMultiply>" +
                 animations + "</Sprite>");
    EXPECT_EQ(sprite.GetCurrentAnimation(), "");
    EXPECT_FALSE(Scheduled(&sprite));
    EXPECT_EQ(sprite.GetMinimumUpdateTime(), 40u);
    // The description's TimeMultiply is the clock rate itself, whereas SetTimeMultiplier(2) in the
    // clock test halves the speed.
    EXPECT_FLOAT_EQ(sprite.GetClockRate(), 2.0f);
    sprite.PlayAnimation("spin");
    EXPECT_EQ(sprite.GetCurrentAnimation(), "spin");
  }
  {
    SCOPED_TRACE("an animation without frames is read with a warning and never becomes current");
    // Cleared so that complaints from the blocks above are not counted here.
    log.lines.clear();
    CAnimatedSprite sprite;
    ReadInto(&sprite,
             "<Sprite><CurrentAnimation>empty</CurrentAnimation>" + animations + "</Sprite>");
    EXPECT_EQ(Complaints(), 1);
    EXPECT_EQ(sprite.GetCurrentAnimation(), "");
    EXPECT_EQ(sprite.GetNextUpdateTime(), sprite.GetMinimumUpdateTime());
    updator->Update(5000);  // stepped with nothing to do
    EXPECT_EQ(sprite.GetCurrentAnimation(), "");
  }
}

TEST_F(AnimatedSpriteTest, WrittenDescriptionReadsBackTheSameAnimations) {
  CAnimatedSprite sprite;
  sprite.AddAnimation(Cells("a", true, {10, 20}));
  sprite.AddAnimation(Cells("b", false, {30}));
  vemo::CXmlNode* root = vemo::CXmlNode::CreateNode();
  root->SetName("Sprite");
  vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, root);
  sprite.Serialize(&writer);
  const std::string text = vemo::XmlTreeToString(root, true);
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_NE(text.find("type=\"sprite_animated\""), std::string::npos) << text;
  // This test sets no update time, so 250 is the value a sprite starts with. The key has the same
  // spelling as in the description read above; changing it on one side only would lose the value.
  EXPECT_NE(text.find("<MiniumUpdateTime>250</MiniumUpdateTime>"), std::string::npos) << text;

  CAnimatedSprite copy;
  ReadInto(&copy, text);
  ASSERT_EQ(copy.GetAnimationCount(), 2);
  // Nothing was played before writing, yet "a", the first animation added, comes back as the
  // current one.
  EXPECT_EQ(copy.GetCurrentAnimation(), "a");
  EXPECT_EQ(copy.GetFrameCount(), 2);
  copy.PlayAnimation("b");
  EXPECT_EQ(copy.GetFrameCount(), 1);
}

TEST_F(AnimatedSpriteTest, DestroyedSpriteLeavesTheUpdator) {
  auto* sprite = new CAnimatedSprite(Load("sheet.png"));
  sprite->AddAnimation(Cells("x", true, {10}));
  sprite->PlayAnimation("x");
  ASSERT_TRUE(Scheduled(sprite));
  delete sprite;
  EXPECT_TRUE(updator->GetSprites().empty());
  // This pass would step a deleted sprite if the list still held a pointer to it.
  updator->Update(2000);
}

}  // namespace
