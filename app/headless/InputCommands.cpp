/*
 * Carries out the commands that act as the player's finger, mouse wheel and keyboard. The tap
 * commands differ in how they choose their target, and share tapReply for the answer; drag drives
 * the touch dispatcher itself while it advances the session's frames. Text, composition and key
 * commands build a WindowEvent and pass it through feed to the focused edit box, and a key that no
 * box is there to take goes to the game's controls. A command that cannot be carried out throws
 * CommandError with the reason.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/headless/CommandHandlers.h"
#include "app/headless/NodeDump.h"
#include "app/headless/NodePath.h"
#include "app/headless/TouchProbe.h"
#include "engine/base/Utf8.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"

namespace headless::handlers {

namespace {

// The touch id that drag uses for its began, moved and ended calls; it must be the same in all
// three for them to count as one finger.
constexpr int kFinger = 0;
// The longest drag one command may take, so that a typo cannot stall the run.
constexpr double kMaxDragSeconds = 60;

// Gives JSON null when no widget took the touch, so a script can tell a tap that hit nothing from
// one that has a handler path.
json nullablePath(const std::string& path, const engine::ui::Widget* widget) {
    return widget ? json(path) : json(nullptr);
}

// A failed result leaves as an exception, so a reply built here has ok true. "node" is added only
// when the result has a node path.
json tapReply(const TapResult& result) {
    if (!result.ok)
        throw CommandError(result.error);
    json reply = {{"ok", true},
                  {"x", rounded(result.point.x)},
                  {"y", rounded(result.point.y)},
                  {"handler", nullablePath(result.handlerPath, result.handler)}};
    if (!result.nodePath.empty())
        reply["node"] = result.nodePath;
    return reply;
}

engine::Vec2 point(Args& args, const char* x, const char* y) {
    const double px = args.number(x);
    const double py = args.number(y);
    return {static_cast<float>(px), static_cast<float>(py)};
}

// touchBlocker gives an empty string when touches can get through; otherwise its text is the
// reason and becomes the command's error.
void requireTouches(Session& session) {
    const std::string blocker = touchBlocker(session.director());
    if (!blocker.empty())
        throw CommandError(blocker);
}

engine::ui::EditBox& focusedBox() {
    engine::ui::EditBox* box = engine::ui::EditBox::getFocused();
    if (!box)
        throw CommandError("no edit box has focus (tap one first)");
    return *box;
}

// Hands event to the focused box as the window's text handler does.
json feed(engine::WindowEvent event) {
    // The box is looked up once and the reference kept, because the event may take the focus away.
    // The reply is read after the event, so "focused" is false if that happened.
    engine::ui::EditBox& box = focusedBox();
    box.handleTextEvent(event);
    // The box outlives this frame even if its delegate removed it.
    return {{"ok", true},
            {"text", box.getText()},
            {"composition", box.getComposition()},
            {"focused", box.isEditing()}};
}

}  // namespace

json tap(Session& session, Args& args) {
    const std::string path = args.text("PATH");
    requireTouches(session);
    std::string error;
    engine::Node* node = findNode(inputRoot(session.director()), path, error);
    if (!node)
        throw CommandError(error);
    json reply = tapReply(tapNode(session.director(), *node));
    reply["type"] = typeName(*node);
    return reply;
}

json tapText(Session& session, Args& args) {
    const std::string text = args.text("TEXT");
    if (text.empty())
        throw CommandError("TEXT is empty");
    requireTouches(session);
    engine::Node* root = inputRoot(session.director());
    // The order is computed once for the whole tree. Of the matches that are not hidden, the one
    // drawn last wins: with visible matches numbered 7 and 9 and a hidden one numbered 12, the tap
    // goes to 9.
    const DrawOrder order(root);
    engine::Node* best = nullptr;
    for (engine::Node* node : nodesShowing(*root, text)) {
        if (!hiddenBy(node, root) && (!best || order.of(node) > order.of(best)))
            best = node;
    }
    if (!best)
        throw CommandError("no visible text contains \"" + text + "\"");
    json reply = tapReply(tapNode(session.director(), *best));
    reply["text"] = *shownText(*best);
    return reply;
}

// Does not call requireTouches itself; if tapPoint refuses the point, its error reaches the caller
// through tapReply.
json tapAt(Session& session, Args& args) {
    const engine::Vec2 at = point(args, "X", "Y");
    args.end();
    return tapReply(tapPoint(session.director(), at));
}

json drag(Session& session, Args& args) {
    const engine::Vec2 from = point(args, "X1", "Y1");
    const engine::Vec2 to = point(args, "X2", "Y2");
    const double seconds = args.number("SECONDS");
    args.end();
    // Both limits are allowed. A drag of 0 seconds still takes one step, and so one frame.
    if (seconds < 0 || seconds > kMaxDragSeconds)
        throw CommandError("SECONDS must be from 0 to 60");
    // All checks come before touchBegan, so a refused drag leaves no finger down and no time
    // passed.
    checkClockMove(session, seconds);
    requireTouches(session);
    engine::Director& director = session.director();
    if (!isOnWindow(director, from) || !isOnWindow(director, to))
        throw CommandError("a drag starts and ends inside the window");
    // The handler is looked up before the finger goes down, since the frames of the drag may move
    // or remove nodes.
    const std::vector<engine::ui::Widget*> claimants = claimantsAt(inputRoot(director), from);
    json reply = {{"ok", true}, {"handler", nullptr}};
    if (!claimants.empty())
        reply["handler"] = pathOf(inputRoot(director), claimants.front());

    // One step per frame while time goes on, as a finger moves.
    const auto steps = std::max<long long>(1, std::llround(seconds / session.frameInterval()));
    // The step count is the duration in frames, rounded, and at least 1: 0.5 seconds at an
    // interval of 1/60 second gives 30 steps.
    engine::TouchDispatcher& touches = director.getTouchDispatcher();
    touches.touchBegan(kFinger, from);
    // Each frame runs before its move, so the game sees the finger resting at the start for one
    // frame. With 4 steps t is 0.25, 0.5, 0.75 and 1, so the last move reaches the end point, and
    // touchEnded follows it with no frame in between.
    for (long long i = 1; i <= steps; ++i) {
        session.frame();
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touches.touchMoved(kFinger, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touches.touchEnded(kFinger, to);
    reply["frames"] = steps;
    addTime(session, reply);
    return reply;
}

json wheel(Session& session, Args& args) {
    const engine::Vec2 at = point(args, "X", "Y");
    const double notches = args.number("NOTCHES");
    args.end();
    requireTouches(session);
    session.director().getTouchDispatcher().mouseWheel(at, static_cast<float>(notches));
    return {{"ok", true}};
}

json text(Session&, Args& args) {
    engine::WindowEvent event;
    event.type = engine::WindowEventType::TextInput;
    event.text = args.text("STRING");
    return feed(event);
}

json compose(Session&, Args& args) {
    engine::WindowEvent event;
    event.type = engine::WindowEventType::TextEditing;
    event.text = args.optionalText("STRING");  // "" ends the composition
    // Puts the edit position at the end of the composition, counted by utf8::length rather than in
    // bytes.
    event.editStart = static_cast<int>(engine::utf8::length(event.text));
    return feed(event);
}

json key(Session& session, Args& args) {
    static const std::pair<const char*, engine::WindowKey> kKeys[] = {
        {"return", engine::WindowKey::Return}, {"backspace", engine::WindowKey::Backspace},
        {"escape", engine::WindowKey::Escape}, {"space", engine::WindowKey::Space},
        {"up", engine::WindowKey::Up},         {"down", engine::WindowKey::Down},
        {"left", engine::WindowKey::Left},     {"right", engine::WindowKey::Right},
        {"pageup", engine::WindowKey::PageUp}, {"pagedown", engine::WindowKey::PageDown},
        {"home", engine::WindowKey::Home},     {"end", engine::WindowKey::End},
        {"1", engine::WindowKey::Digit1},      {"2", engine::WindowKey::Digit2},
        {"3", engine::WindowKey::Digit3},      {"f11", engine::WindowKey::F11},
    };
    const std::string name = args.word("KEY");
    const std::string modifier = args.optionalText("MODIFIER");
    // A missing modifier arrives as an empty string and passes; another word than "alt" is refused
    // instead of being ignored.
    if (!modifier.empty() && modifier != "alt")
        throw CommandError("the only modifier is alt: " + modifier);
    engine::WindowEvent event;
    event.type = engine::WindowEventType::KeyDown;
    event.alt = modifier == "alt";
    bool known = false;
    for (const auto& [keyName, value] : kKeys) {
        if (name == keyName) {
            event.key = value;
            known = true;
        }
    }
    if (!known)
        throw CommandError("unknown KEY " + name + " (help lists the keys)");
    // Tested before the focused box is looked up, so this key is answered here and reaches neither
    // a box nor the game.
    if (engine::Application::isFullscreenKey(event))
        return {{"ok", true}, {"fullscreen", "the headless window has no full screen"}};
    if (engine::ui::EditBox* box = engine::ui::EditBox::getFocused()) {
        // Tells the box that a composition is open, so that it can treat the key differently from
        // one typed on plain text.
        event.composing = !box->getComposition().empty();
        return feed(event);
    }
    // The same way as the window's keys: no edit box wants it, so the game's controls.
    requireTouches(session);
    // "handled" false is still an ok reply: the key was delivered but nothing took it.
    const bool handled = engine::Application::dispatchKey(event);
    return {{"ok", true}, {"focused", false}, {"handled", handled}};
}

}  // namespace headless::handlers
