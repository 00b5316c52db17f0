#include "game/Book.h"

#include "engine/base/Log.h"

namespace book {

const Follower* Book::follower(int id) const {
    return id >= 1 && id <= kFollowers ? &followers[static_cast<std::size_t>(id - 1)] : nullptr;
}

const ChoiceSet* Book::choiceSet(int f, int set) const {
    const Follower* fo = follower(f);
    return fo != nullptr ? item(fo->choiceSets, set) : nullptr;
}

const Choice* Book::choice(int f, int set, int index) const {
    const ChoiceSet* choices = choiceSet(f, set);
    return choices != nullptr ? item(*choices, index) : nullptr;
}

const Answer* Book::answer(int f, int reply) const {
    const Follower* fo = follower(f);
    return fo != nullptr ? item(fo->answers, reply) : nullptr;
}

const ChoiceSet* Book::setAfter(int f, int reply) const {
    const Answer* a = answer(f, reply);
    return a != nullptr && a->nextSet ? choiceSet(f, *a->nextSet) : nullptr;
}

const TmeetList* Book::specialGroup(int f, int group) const {
    const Follower* fo = follower(f);
    return fo != nullptr ? item(fo->specialGroups, group) : nullptr;
}

const TmeetList* Book::detailThread(int f, int thread) const {
    const Follower* fo = follower(f);
    return fo != nullptr ? item(fo->detailThreads, thread) : nullptr;
}

const TmeetList* Book::tmeetGroup(int f, int group) const {
    const Follower* fo = follower(f);
    return fo != nullptr ? item(fo->tmeetGroups, group) : nullptr;
}

const TmeetList* Book::mobTmeetList(int mob) const {
    return item(mobTmeets, mob - kFirstTimelineMob);
}

const std::string* Book::mobName(int mob) const {
    return item(mobNames, mob - 1);
}

const std::string* Book::mobHandle(int mob) const {
    return item(mobIds, mob - 1);
}

std::string pathOf(const char* list, std::initializer_list<int> indexes) {
    std::string path = list;
    for (int i : indexes) {
        path += "[" + std::to_string(i) + "]";
    }
    return path;
}

std::nullptr_t missing(const std::string& path, const char* consequence) {
    engine::logError("book", "%s has no %s: %s", kFileName, path.c_str(), consequence);
    return nullptr;
}

}  // namespace book
