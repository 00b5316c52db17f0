/*
 * Looks up book records by the ids and indexes that saves and screens carry. Each lookup builds on
 * a coarser one, from follower to list to element, and passes a null from any step straight on, so
 * callers test only the final pointer. record() sends a packed record's class to the matching
 * lookup and pairs the result with a book path. The pointers refer into the book's own containers,
 * so they hold only while those stay unchanged.
 */
#include "game/Book.h"

#include "engine/base/Log.h"
#include "game/PackedRecord.h"

namespace book {

// The range test comes before the cast: id 7 gives followers[6], while 0 or a negative id never
// reaches the subtraction.
const Follower* Book::follower(int id) const {
    return id >= 1 && id <= bookRules::kFollowers ? &followers[static_cast<std::size_t>(id - 1)]
                                                  : nullptr;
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

// Two failures stay distinguishable: set is -1 when the answer is absent or names no next set, but
// keeps its number with null choices when that set is not in the book.
Offer Book::setAfter(int f, int reply) const {
    const Answer* a = answer(f, reply);
    if (a == nullptr || !a->nextSet) {
        return {};
    }
    return {*a->nextSet, choiceSet(f, *a->nextSet)};
}

const TmeetList* Book::specialGroup(int f, int group) const {
    const Follower* fo = follower(f);
    return fo != nullptr ? item(fo->specialGroups, group) : nullptr;
}

const Tmeet* Book::specialTmeet(int f, int group, int index) const {
    const TmeetList* list = specialGroup(f, group);
    return list != nullptr ? item(*list, index) : nullptr;
}

const TmeetList* Book::detailThread(int f, int thread) const {
    const Follower* fo = follower(f);
    return fo != nullptr ? item(fo->detailThreads, thread) : nullptr;
}

const TmeetList* Book::tmeetGroup(int f, int group) const {
    const Follower* fo = follower(f);
    return fo != nullptr ? item(fo->tmeetGroups, group) : nullptr;
}

// Mob 11 is entry 0 here but entry 10 in mobNames and mobIds; a lower id turns negative and item()
// rejects it.
const TmeetList* Book::mobTmeetList(int mob) const {
    return item(mobTmeets, mob - bookRules::kFirstTimelineMob);
}

const std::string* Book::mobName(int mob) const {
    return item(mobNames, mob - 1);
}

const std::string* Book::mobHandle(int mob) const {
    return item(mobIds, mob - 1);
}

// n is a follower id, a mob id or an ad number, depending on the class, so fo may be null for a
// valid mob or ad. The path is built even when the record is absent, so a message can name it.
RecordRef Book::record(int classId, int n, int b, int i) const {
    const Follower* fo = follower(n);
    auto in = [](const TmeetList* list, int index) {
        return list != nullptr ? item(*list, index) : nullptr;
    };
    switch (classId) {
        case record::kClassTmeet:
            return {in(tmeetGroup(n, b), i), pathOf("tmeet", {n - 1, b, i})};
        case record::kClassMobTmeet:
            return {in(mobTmeetList(n), i),
                    pathOf("tmeet_mob", {n - bookRules::kFirstTimelineMob, i})};
        case record::kClassBranchTmeet:
            // An Answer is itself a Tmeet, so its pointer converts directly; b is unused.
            return {answer(n, i), pathOf("branch_tmeet", {n - 1, i})};
        case record::kClassPlayerReply: {
            const Choice* c = choice(n, b, i);
            return {c != nullptr ? &c->sent : nullptr, pathOf("branch", {n - 1, b, i})};
        }
        case record::kClassSpecialTmeet:
            return {specialTmeet(n, b, i), pathOf("special_tmeet", {n - 1, b, i})};
        case record::kClassEndTmeet:
            return {fo != nullptr && fo->endTmeets ? item(*fo->endTmeets, i) : nullptr,
                    pathOf("end_tmeet", {n - 1, i})};
        case record::kClassEndTmeetMob:
            return {fo != nullptr ? item(fo->endMobTmeets, i) : nullptr,
                    pathOf("end_tmeet_mob", {n - 1, i})};
        case record::kClassFirstTmeet:
            return {fo != nullptr && fo->firstTmeet ? &*fo->firstTmeet : nullptr,
                    pathOf("first_tmeet", {n - 1})};
        case record::kClassDetailTmeet:
        case record::kClassDetailMob:
            return {in(detailThread(n, b), i), pathOf("detail_tmeet", {n - 1, b, i})};
        case record::kClassAdTmeet:
            return {item(ads, n - 1), pathOf("tmeet_ad", {n - 1})};
        default:
            return {};
    }
}

// Indexes are not checked: follower 0 yields "first_tmeet[-1]", which shows the bad id in the log.
std::string pathOf(const char* list, std::initializer_list<int> indexes) {
    std::string path = list;
    for (int i : indexes) {
        path += "[" + std::to_string(i) + "]";
    }
    return path;
}

void missing(const std::string& path, const char* consequence) {
    engine::logError("book", "%s has no %s: %s", kFileName, path.c_str(), consequence);
}

}  // namespace book
