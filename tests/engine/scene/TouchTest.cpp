/*
 * Sends touches and wheel events directly to the director's TouchDispatcher and checks which
 * listeners hear them, and in what order. Listeners are tied to plain boxes in a scene or given a
 * fixed priority, and each appends its name and event to a log owned by the test. They hold that
 * log by reference, so none may be called once the test body has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transition.h"

using namespace engine;

using TouchTest = SceneFixture;

namespace {

// A listener that logs its callbacks under a name, claims touches inside its node (or
// every touch when it has none) and swallows when asked.
std::shared_ptr<TouchListener> logger(std::vector<std::string>& log, const std::string& name,
                                      Node* node, bool swallow) {
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&log, name, node](const Touch& t) {
        bool inside = !node || node->hitTest(t.location);
        log.push_back(name + (inside ? ".began" : ".missed"));
        // The result claims the touch. A listener that answers false logs ".missed" and hears
        // nothing more of that touch.
        return inside;
    };
    l->onTouchMoved = [&log, name](const Touch&) { log.push_back(name + ".moved"); };
    l->onTouchEnded = [&log, name](const Touch&) { log.push_back(name + ".ended"); };
    l->onTouchCancelled = [&log, name](const Touch&) { log.push_back(name + ".cancelled"); };
    return l;
}

// The rectangle is in the parent's coordinates, so a nested box moves with its parent.
Node* box(Node* parent, Rect r, int z = 0) {
    Node* n = parent->addChild(Node::create(), z);
    n->setPosition(r.origin);
    n->setContentSize(r.size);
    return n;
}

}  // namespace

TEST_F(TouchTest, PrioritiesAndSwallowing) {
    Scene* scene = runScene();
    Node* back = box(scene, {0, 0, 640, 1136});
    Node* dialog = box(scene, {100, 100, 400, 400}, 15);
    // In scene coordinates the button covers x 150 to 250 and y 150 to 200, so (170, 170) lies on
    // the button, the dialog and the back alike.
    Node* button = box(dialog, {50, 50, 100, 50});
    TouchDispatcher& touches = director->getTouchDispatcher();
    std::vector<std::string> log;
    // Registered in a different order from the one expected: the child button is asked before its
    // dialog, and the dialog at z 15 before the back. Fixed priority -100 comes ahead of all scene
    // listeners and 10 after them.
    touches.addListenerWithSceneGraphPriority(logger(log, "back", back, false), back);
    touches.addListenerWithSceneGraphPriority(logger(log, "button", button, true), button);
    touches.addListenerWithSceneGraphPriority(logger(log, "dialog", dialog, true), dialog);
    touches.addListenerWithFixedPriority(logger(log, "base", nullptr, false), -100);
    touches.addListenerWithFixedPriority(logger(log, "late", nullptr, false), 10);

    // The button swallows the touch, so dialog, back and late never see it. The base was asked
    // earlier and claimed it too, so it keeps receiving the later events.
    touches.touchBegan(0, {170, 170});  // on the button
    touches.touchMoved(0, {171, 171});
    touches.touchEnded(0, {171, 171});
    EXPECT_EQ(log, (std::vector<std::string>{"base.began", "button.began", "base.moved",
                                             "button.moved", "base.ended", "button.ended"}));
    log.clear();
    touches.touchBegan(0, {400, 400});  // on the dialog, off the button
    touches.touchEnded(0, {400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"base.began", "button.missed", "dialog.began",
                                             "base.ended", "dialog.ended"}));
    log.clear();
    touches.touchBegan(0, {600, 1000});  // outside the dialog: reaches the back and the end
    touches.touchEnded(0, {600, 1000});
    EXPECT_EQ(
        log, (std::vector<std::string>{"base.began", "button.missed", "dialog.missed", "back.began",
                                       "late.began", "base.ended", "back.ended", "late.ended"}));
    log.clear();
    // The button is visible itself but sits in the hidden dialog, so it is left out as well and
    // logs not even a miss.
    dialog->setVisible(false);  // a hidden node's listeners do not take part
    touches.touchBegan(0, {170, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"base.began", "back.began", "late.began"}));
    touches.touchEnded(0, {170, 170});
}

TEST_F(TouchTest, SceneChangeCancelsTouchesAndTransitionsDropThem) {
    Scene* scene = runScene();
    Node* area = box(scene, {0, 0, 640, 1136});
    TouchDispatcher& touches = director->getTouchDispatcher();
    std::vector<std::string> log;
    touches.addListenerWithSceneGraphPriority(logger(log, "old", area, true), area);
    // This touch is left down on purpose, so that the scene change finds one in progress to
    // cancel.
    touches.touchBegan(0, {10, 10});

    auto next = Scene::create();
    Node* nextArea = box(next.get(), {0, 0, 640, 1136});
    // Registered before its scene runs, this listener must stay silent until the fade is over.
    touches.addListenerWithSceneGraphPriority(logger(log, "new", nextArea, true), nextArea);
    director->replaceScene(TransitionFade::create(0.5f, std::move(next)));
    // Six frames, well inside the half-second fade. The 30 frames further down bring the total to
    // 0.6 s, past its end.
    advance(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"old.began", "old.cancelled"}));
    touches.touchEnded(0, {10, 10});
    touches.touchBegan(1, {10, 10});
    touches.touchEnded(1, {10, 10});
    EXPECT_EQ(log.size(), 2u) << "nothing during the transition";
    advance(0.5f);
    EXPECT_EQ(touches.listenerCount(), 1u) << "the old scene's listener went with it";
    touches.touchBegan(2, {10, 10});
    EXPECT_EQ(log.back(), "new.began");
    touches.touchEnded(2, {10, 10});
}

TEST_F(TouchTest, WheelGoesToTheFrontMostNodeUnderThePointer) {
    Scene* scene = runScene();
    Node* list = box(scene, {0, 100, 640, 800});
    Node* popup = box(scene, {100, 300, 200, 200}, 5);
    TouchDispatcher& touches = director->getTouchDispatcher();
    std::vector<std::string> log;
    for (auto [node, name] : {std::pair{list, "list"}, std::pair{popup, "popup"}}) {
        auto l = TouchListener::create();
        // The handler does no hit test and would log any event it was given, so choosing the node
        // is left to the dispatcher.
        l->onMouseWheel = [&log, n = std::string(name)](Vec2, float dy) {
            log.push_back(n + (dy > 0 ? "+" : "-"));
            return true;
        };
        touches.addListenerWithSceneGraphPriority(l, node);
    }
    // The first point is inside both boxes and goes to the popup alone, the second is inside the
    // list only, and the third is above both and logs nothing.
    touches.mouseWheel({150, 350}, 1);
    touches.mouseWheel({500, 350}, -1);
    touches.mouseWheel({500, 1000}, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"popup+", "list-"}));
}
