#pragma once

// What the scripted conversation runs share: the script being written with the number
// of each reply, the few command sequences every run repeats, and readers of the
// replies' node trees and stored reply lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/headless/DirectoryTest.h"
#include "tests/headless/LumoraRun.h"

namespace headless::test {

using nlohmann::json;

// A command script, written command by command.
class Script {
  public:
    // Appends command; returns the number of its reply.
    std::size_t operator()(const std::string& command) {
        text_ += command + "\n";
        return count_++;
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::size_t count_ = 0;
};

// The fields of a packed record after its date: chara, class, branch, index, view flag
// (always 1 here) and post seconds.
inline std::string recordFields(int chara, int classId, int branch, int index, long long seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d%02d%02d%03d1%lld", chara, classId, branch, index,
                  seconds);
    return text;
}

// A stored record (the value of a get reply) without its date prefix "MM/DD".
inline std::string fieldsOf(const json& reply) {
    const std::string value = reply.value("value", "");
    return value.size() > 5 ? value.substr(5) : value;
}

// The children of a node of a tree reply (none for anything else).
inline const json& childrenOf(const json& node) {
    static const json none = json::array();
    const auto it = node.find("children");
    return it != node.end() && it->is_array() ? *it : none;
}

// The first node of tree, depth first, for which match is true; nullptr when none.
inline const json* findIn(const json& tree, const std::function<bool(const json&)>& match) {
    if (match(tree))
        return &tree;
    for (const json& child : childrenOf(tree)) {
        if (const json* found = findIn(child, match))
            return found;
    }
    return nullptr;
}

inline const json* named(const json& tree, const std::string& name) {
    return findIn(tree, [&](const json& n) { return n.value("name", "") == name; });
}

// The texts of the visible labels named name, depth first (the rows of a list in order).
inline std::vector<std::string> visibleTexts(const json& tree, const std::string& name) {
    std::vector<std::string> out;
    std::function<void(const json&)> walk = [&](const json& n) {
        if (!n.value("visible", true))
            return;
        if (n.value("name", "") == name && n.contains("text"))
            out.push_back(n["text"]);
        for (const json& child : childrenOf(n))
            walk(child);
    };
    walk(tree);
    return out;
}

// The labels of the trackEvent calls of an events reply.
inline std::vector<std::string> trackedLabels(const json& reply) {
    std::vector<std::string> out;
    for (const json& call : reply.value("events", json::array())) {
        if (call["name"] == "trackEvent")
            out.push_back(call["args"][2]);
    }
    return out;
}

// The sound-table ids of the effects an audio reply lists.
inline std::vector<int> effectIds(const json& reply) {
    std::vector<int> out;
    for (const json& effect : reply.value("effects_started", json::array())) {
        if (effect["id"].is_number())
            out.push_back(effect["id"]);
    }
    return out;
}

// Command sequences of the conversation screen. Each writes to a command sink: a Script,
// or anything else called with one command (an interactive session).
namespace steps {

// Taps the front-most dialog's close button and lets it fade.
template <class Commands>
void closeDialog(Commands& s) {
    s("tap btnClose");
    s("advance 0.5");
}

// From the splash, the conversation screen of follower 1 as the very first start opens
// it, with its profile card and the two tutorial pages closed; the reply bar is still
// closed.
template <class Commands>
void startTutorial(Commands& s) {
    s("wait-screen 0 5");
    s("switch-screen 7 1");
    s("wait-screen 7 5");
    for (int i = 0; i < 3; ++i)
        closeDialog(s);
}

// Opens the reply bar and picks the choice whose button shows text; returns what the sink
// returns for the pick (a Script: the number of its reply).
template <class Commands>
auto pick(Commands& s, const std::string& text) {
    s("tap btnOpen");
    s("advance 0.5");
    return s("tap-text " + text);
}

// A pick, then the time for its answer (which comes on the third tick, at most 3 s
// later) and for the gauge's bar.
template <class Commands>
void pickAndWait(Commands& s, const std::string& text) {
    pick(s, text);
    s("advance 3.5");
}

// The reply bar's choice button (0 to 2).
inline std::string choiceButton(int button) {
    return "Reply/spriteChoice/spriteBg/btnChoice0" + std::to_string(button);
}

// Picks the choice buttons in turn, each after opening the bar (the first when the bar is
// open already), and waits for each answer.
template <class Commands>
void pickButtons(Commands& s, const std::vector<int>& buttons, bool barOpen) {
    for (int button : buttons) {
        if (!barOpen) {
            s("tap btnOpen");
            s("advance 0.5");
        }
        barOpen = false;
        s("tap " + choiceButton(button));
        s("advance 3.5");
    }
}

// Follower f released and in the conversation list, its opening message (an answer of
// class 2, tmeet index 0) posted at seconds; what the release chain and a tap on the
// follower's first tmeet leave behind.
template <class Commands>
void listed(Commands& s, int f, long long seconds) {
    const std::string n = std::to_string(f);
    s("set follower_release" + n + " bool true");
    s("set follower_add_talklist" + n + " bool true");
    s("set reply_line_index" + n + " int 1");
    s("set reply_line" + n + "_0 string 06/01" + recordFields(f, 2, 0, 0, seconds));
}

}  // namespace steps

// A test with a directory of its own for the runs of the built game: their scripts,
// outputs and save store.
class ScriptTest : public DirectoryTest {
  protected:
    // Runs script; a later run of the same test finds the save store this one left.
    LumoraRun run(const Script& script, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--save-dir", (dir / "save").string()});
        return runLumora(dir, args, script.text());
    }
};

}  // namespace headless::test
