/*
 * Exercises timed actions on scene nodes by stepping frames and reading node state between steps.
 * Each test attaches composed actions to nodes, then calls advance, which runs 60 frames per
 * simulated second, so 0.25 s is 15 frames. The order of advance calls and expectations is
 * therefore the timeline under test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

using ActionTest = SceneFixture;

TEST_F(ActionTest, SequenceOfMoveDelayAndCallEndsOnTime) {
    Scene* scene = runScene();
    Node* node = scene->addChild(Node::create());
    // Keeping a list of frame offsets instead of a flag makes a repeated call fail the size check
    // too.
    std::vector<std::uint64_t> calledAt;
    const std::uint64_t start = director->getTotalFrames();
    node->runAction(Sequence::create(
        MoveTo::create(0.5f, {100, 0}), DelayTime::create(0.25f),
        CallFunc::create([&] { calledAt.push_back(director->getTotalFrames() - start); }),
        MoveBy::create(0.25f, {0, 40})));
    advance(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    advance(0.25f);
    EXPECT_NEAR(node->getPositionX(), 100, 0.01);
    advance(0.25f);
    ASSERT_EQ(calledAt.size(), 1u);
    // During the 45th frame the counter still reads 44 past the start, because it rises only after
    // the actions have run.
    EXPECT_EQ(calledAt[0], 44u)
        << "the call comes on the frame at 0.75 s (frame 45, counted from 0)";
    EXPECT_NEAR(node->getPositionY(), 0, 0.01);
    advance(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 40));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnRepeatAndEase) {
    Scene* scene = runScene();
    Node* a = scene->addChild(Node::create());
    a->runAction(Spawn::create(FadeTo::create(1.0f, 0), ScaleTo::create(0.5f, 2.0f)));
    Node* b = scene->addChild(Node::create());
    int calls = 0;
    b->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++calls; })), 3));
    Node* c = scene->addChild(Node::create());
    c->runAction(EaseIn::create(MoveTo::create(1.0f, {100, 0}), 2.0f));
    Node* d = scene->addChild(Node::create());
    d->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
    // At 0.5 s the fade is halfway from 255 to 0 (127.5), and the 0.2 s rounds have called at 0.2
    // and 0.4, with the third due at 0.6.
    advance(0.5f);
    EXPECT_NEAR(a->getScale(), 2.0f, 1e-4);
    EXPECT_NEAR(a->getOpacity(), 128, 1);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(c->getPositionX(), 25, 0.5) << "t squared at half time";
    EXPECT_NEAR(d->getPositionX(), 10, 0.01);
    advance(0.5f);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(c->getPositionX(), 100, 0.01);
    // This brings the total to 3.25 s. The back-and-forth of d takes 1 s, so it is 0.25 s into its
    // fourth outward move: 10 * 0.25 / 0.5 = 5.
    advance(2.25f);
    EXPECT_EQ(calls, 3) << "repeat stops after its count";
    EXPECT_NEAR(d->getPositionX(), 5, 0.05) << "forever keeps going";
    EXPECT_EQ(d->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ActionsNeverTouchANodeAfterItsCleanup) {
    Scene* scene = runScene();
    Node* node = scene->addChild(Node::create());
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { ++after; }),
                                     MoveTo::create(1.0f, {5, 5})));
    Node* other = scene->addChild(Node::create());
    int stops = 0;
    other->runAction(Sequence::create(CallFunc::create([&] {
                                          ++stops;
                                          other->stopAllActions();
                                      }),
                                      CallFunc::create([&] { ++stops; })));
    // A weak token shows whether the node was destroyed without touching the raw pointer, which
    // dangles after RemoveSelf.
    std::weak_ptr<const void> alive = node->lifeToken();
    advance(0.5f);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(after, 0);
    EXPECT_EQ(stops, 1) << "a sequence stopped by its own call does not go on";
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, ActionsOnANodeOutsideTheSceneWaitUntilItEnters) {
    Scene* scene = runScene();
    auto loose = Node::create();
    loose->runAction(MoveTo::create(0.5f, {50, 0}));
    advance(0.5f);
    EXPECT_EQ(loose->getPositionX(), 0) << "paused while not running";
    // The half second spent outside the scene must not count, so the move needs its full 0.5 s
    // from here.
    Node* joined = scene->addChild(std::move(loose));
    advance(0.5f);
    EXPECT_EQ(joined->getPositionX(), 50);
}
