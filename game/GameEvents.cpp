/*
 * Turns three plain structs into string-keyed value maps and back, so that they can travel over
 * the engine's notification centre. Each announce packs its struct and posts it under that event's
 * name; the matching on-function registers an observer that unpacks the map and calls the typed
 * handler. The two sides share only the key strings, so a key renamed on one side alone raises no
 * error: the handler just gets the default.
 */
#include "game/GameEvents.h"

#include <utility>

#include "engine/base/Value.h"
#include "engine/core/NotificationCenter.h"

namespace gameEvents {

namespace {

engine::NotificationCenter& center() {
    return engine::NotificationCenter::getInstance();
}

// A missing key reads as 0, so a caller that must tell "absent" from a stored 0 has to check for
// the key itself.
int intOf(const engine::ValueMap& data, const char* key) {
    const auto it = data.find(key);
    return it != data.end() ? it->second.asInt() : 0;
}

bool boolOf(const engine::ValueMap& data, const char* key) {
    const auto it = data.find(key);
    return it != data.end() && it->second.asBool();
}

}  // namespace

void announce(const Answer& answer) {
    engine::ValueMap data;
    data["follower"] = answer.follower;
    data["line"] = answer.line;
    data["reply_id"] = answer.replyId;
    data["blocks"] = answer.blocks;
    data["offers_choices"] = answer.offersChoices;
    center().postNotification(kAnswer, engine::Value(std::move(data)));
}

void announce(const Post& post) {
    engine::ValueMap data;
    data["chara_id"] = post.charaId;
    data["by_follower"] = post.byFollower;
    center().postNotification(kPost, engine::Value(std::move(data)));
}

void announce(const Release& release) {
    engine::ValueMap data;
    data["follower"] = release.follower;
    center().postNotification(kRelease, engine::Value(std::move(data)));
}

void onAnswer(const void* owner, std::function<void(const Answer&)> handler) {
    // The lambda owns the handler, but whatever the handler captures must live until the owner's
    // observers are removed.
    center().addObserver(owner, kAnswer, [handler = std::move(handler)](const engine::Value& v) {
        const engine::ValueMap& data = v.asValueMap();
        Answer answer;
        answer.follower = intOf(data, "follower");
        const auto line = data.find("line");
        answer.line = line != data.end() ? line->second.asString() : "";
        // Absent must give -1 here, not intOf's 0, because 0 is a valid index into branch_tmeet.
        answer.replyId = data.count("reply_id") != 0 ? intOf(data, "reply_id") : -1;
        answer.blocks = boolOf(data, "blocks");
        answer.offersChoices = boolOf(data, "offers_choices");
        handler(answer);
    });
}

void onPost(const void* owner, std::function<void(const Post&)> handler) {
    center().addObserver(owner, kPost, [handler = std::move(handler)](const engine::Value& v) {
        const engine::ValueMap& data = v.asValueMap();
        handler(Post{intOf(data, "chara_id"), boolOf(data, "by_follower")});
    });
}

void onRelease(const void* owner, std::function<void(const Release&)> handler) {
    center().addObserver(owner, kRelease, [handler = std::move(handler)](const engine::Value& v) {
        handler(Release{intOf(v.asValueMap(), "follower")});
    });
}

}  // namespace gameEvents
