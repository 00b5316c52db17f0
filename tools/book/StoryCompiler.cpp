/*
 * Turns a parsed story source into the numbered lists of a book, replacing the names of mobs,
 * replies, choice sets, special groups and threads by their indexes. It works in two passes:
 * everything is numbered first, then the book is built, so a name can be used before the place
 * where it is written. Along the way book paths are tied to source locations, which locate later
 * uses to trace an issue back. Errors are added to a shared list and the work goes on, so one run
 * can show many problems; compile returns false if it added one.
 */
#include "tools/book/StoryCompiler.h"

#include <algorithm>
#include <set>

#include "game/BookRules.h"

namespace story {

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The paths built here and by dot have to match the form in which issues name a place, as locate
// compares them as text: index("tmeet[0]", 2) gives "tmeet[0][2]", and dot can add ".image" to
// that.
std::string index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

std::string dot(const std::string& path, const std::string& key) {
    return path + "." + key;
}

// Which attributes a tmeet record may carry where it sits.
enum class Kind { First, Ordinary, Mob, Ad, Special, End, Reaction, Detail, Reply };

class Compiler {
  public:
    // The source and the two outputs are held by reference, and the tables below keep pointers
    // into the source, so it must stay unchanged while the compiler lives.
    Compiler(const Source& source, Compiled& out, std::vector<Diagnostic>& diagnostics)
        : source_(source), out_(out), diagnostics_(diagnostics) {}

    bool run() {
        // The list may already hold errors from elsewhere; comparing the two counts makes the
        // result depend on those added by this run.
        const std::size_t before = errors();
        if (!source_.files.empty()) {
            // Used for errors that have no line of their own, such as a follower that is not
            // written at all: they point at the start of the first file.
            fallback_ = {source_.files.front(), 1, 1};
        }
        numberMobs();
        for (int f = 1; f <= bookRules::kFollowers; ++f) {
            auto it = source_.followers.find(f);
            if (it == source_.followers.end()) {
                error(fallback_, "follower " + std::to_string(f) + " is not written");
                continue;
            }
            numberFollower(it->second);
        }
        // Building starts when all numbers are given out, also after numbering errors, so that
        // mistakes in the texts show in the same run.
        buildFollowers();
        buildMobs();
        buildWorld();
        return errors() == before;
    }

  private:
    std::size_t errors() const {
        return static_cast<std::size_t>(
            std::count_if(diagnostics_.begin(), diagnostics_.end(),
                          [](const Diagnostic& d) { return !d.warning; }));
    }

    void error(const Location& where, std::string message) {
        diagnostics_.push_back({where.line == 0 ? fallback_ : where, std::move(message), false});
    }

    void map(const std::string& path, const Location& where) {
        // emplace keeps the first location a path gets, and later calls for the same path change
        // nothing. An unknown place is left out, so that locate moves on to the enclosing path.
        if (where.line > 0) {
            out_.where.emplace(path, where);
        }
    }

    // ---- numbering --------------------------------------------------------------------

    void numberMobs() {
        std::set<int> taken;
        for (const Mob& mob : source_.mobs) {
            if (mobs_.count(mob.name) != 0) {
                error(mob.where, "mob " + mob.name + " is already written");
                continue;
            }
            if (mob.id != 0) {
                if (!taken.insert(mob.id).second) {
                    error(mob.where, "another mob already has id " + std::to_string(mob.id));
                    continue;
                }
                mobs_[mob.name] = mob.id;
            }
        }
        int next = 1;
        for (const Mob& mob : source_.mobs) {
            if (mob.id != 0 || mobs_.count(mob.name) != 0) {
                continue;
            }
            // The timeline ids are passed over, as they have to be given by hand. With 1 and 11 to
            // 19 taken, the first mob without an id gets 2; the one after 10 gets 20.
            while (taken.count(next) != 0 ||
                   (next >= bookRules::kFirstTimelineMob && next <= bookRules::kLastTimelineMob)) {
                ++next;
            }
            taken.insert(next);
            mobs_[mob.name] = next;
        }
        std::string missing;
        for (int m = bookRules::kFirstTimelineMob; m <= bookRules::kLastTimelineMob; ++m) {
            if (taken.count(m) == 0) {
                missing += (missing.empty() ? "" : ", ") + std::to_string(m);
            }
        }
        if (!missing.empty()) {
            error(source_.mobs.empty() ? fallback_ : source_.mobs.front().where,
                  "no mob has timeline id " + missing + " (mobs 11 to 19 post on the timeline)");
        }
        for (const auto& [name, id] : mobs_) {
            out_.names.mobs[id] = name;
        }
    }

    struct Numbers {
        // Per follower, the index each name stands for; the position in the matching list of the
        // book is the same number.
        std::map<std::string, int> sets, replies, specials, threads;
    };

    void numberFollower(const Follower& f) {
        Numbers& n = numbers_[f.id];
        // Replies: the opening message is 0, the others follow in source order.
        auto& replyNames = out_.names.replies[f.id];
        replyNames.push_back("opening");
        // The name opening is taken from the start, so a reply called that is reported as already
        // written.
        n.replies["opening"] = 0;
        for (const Reply& r : f.replies) {
            // The length of replyNames is the next free index: the first reply after the opening
            // gets 1. A repeated name keeps its first number.
            if (!n.replies.emplace(r.name, static_cast<int>(replyNames.size())).second) {
                error(r.where, "reply " + r.name + " is already written");
                continue;
            }
            replyNames.push_back(r.name);
        }
        // Choice sets: the release chain's set and the drafts have fixed indexes.
        std::map<int, const ChoiceSet*> pinned;
        for (const ChoiceSet& s : f.sets) {
            if (!s.release && !s.drafts) {
                continue;
            }
            int at = -1;
            if (s.release && s.drafts) {
                error(s.where, "a choice set is either the release set or the drafts");
                continue;
            }
            if (s.release) {
                at = bookRules::chainSet(f.id);
                if (at < 0) {
                    error(s.where, "follower " + std::to_string(f.id) +
                                       "'s conversation releases nobody (only followers 1 to 4 "
                                       "have a release set)");
                    continue;
                }
            } else {
                if (f.id != bookRules::kMailFollower) {
                    error(s.where, "only the mail (follower 6) has drafts");
                    continue;
                }
                at = bookRules::kMailDraftSet;
            }
            if (pinned.count(at) != 0) {
                error(s.where, std::string("there is already a ") +
                                   (s.release ? "release" : "drafts") +
                                   " set: " + pinned[at]->name);
                continue;
            }
            pinned[at] = &s;
        }
        std::size_t nextFree = 0;
        std::vector<const ChoiceSet*> slots;
        for (const ChoiceSet& s : f.sets) {
            // Sets are told apart by address, not by name. A release or drafts set refused above
            // is not in pinned, so it takes an ordinary slot and references to its name still
            // resolve.
            if (std::any_of(pinned.begin(), pinned.end(),
                            [&](const auto& p) { return p.second == &s; })) {
                continue;
            }
            // Before an ordinary set is placed, pinned sets whose index has come up are put in.
            // With R pinned at 2 and ordinary sets A, B and C the slots become A, B, R, C.
            while (pinned.count(static_cast<int>(nextFree)) != 0) {
                slots.push_back(pinned[static_cast<int>(nextFree)]);
                ++nextFree;
            }
            slots.push_back(&s);
            ++nextFree;
        }
        // Places pinned sets that the ordinary ones did not reach. One pinned at 3 goes on the end
        // after three others; after two it would leave a hole and is an error. A smaller index
        // than the length means it is already in place.
        for (const auto& [at, s] : pinned) {
            if (static_cast<std::size_t>(at) == slots.size()) {
                slots.push_back(s);
            } else if (static_cast<std::size_t>(at) > slots.size()) {
                error(s->where, "this set must be choice set " + std::to_string(at) +
                                    ", so the follower needs at least " + std::to_string(at) +
                                    " other choice sets (it has " + std::to_string(slots.size()) +
                                    ")");
            }
        }
        auto& setNames = out_.names.sets[f.id];
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // The slot stays taken even when the name is a repeat, so the names, the sets and
            // their indexes keep step.
            if (!n.sets.emplace(slots[i]->name, static_cast<int>(i)).second) {
                error(slots[i]->where, "choice set " + slots[i]->name + " is already written");
            }
            setNames.push_back(slots[i]->name);
            sets_[f.id].push_back(slots[i]);
        }
        // Special groups: in source order, the release group last.
        const Group* release = nullptr;
        for (const Group& g : f.specials) {
            if (g.release) {
                if (release != nullptr) {
                    error(g.where, "there is already a release group: " + release->name);
                } else if (!bookRules::postsReleaseGroup(f.id)) {
                    error(g.where,
                          "follower " + std::to_string(f.id) + "'s release posts no special group");
                }
                // A group that this follower's release does not post is kept after its error, so
                // it still gets a number and references to it cause no further errors.
                release = &g;
                continue;
            }
            specials_[f.id].push_back(&g);
        }
        if (release != nullptr) {
            specials_[f.id].push_back(release);
        } else if (bookRules::postsReleaseGroup(f.id)) {
            error(f.where, "follower " + std::to_string(f.id) +
                               " needs a special group marked release: it is posted when the "
                               "follower appears");
        }
        auto& specialNames = out_.names.specials[f.id];
        for (const Group* g : specials_[f.id]) {
            if (!n.specials.emplace(g->name, static_cast<int>(specialNames.size())).second) {
                error(g->where, "special group " + g->name + " is already written");
            }
            specialNames.push_back(g->name);
        }
        auto& threadNames = out_.names.threads[f.id];
        for (const Group& g : f.threads) {
            if (!n.threads.emplace(g.name, static_cast<int>(threadNames.size())).second) {
                error(g.where, "thread " + g.name + " is already written");
            }
            threadNames.push_back(g.name);
        }
    }

    // ---- values -------------------------------------------------------------------------

    Value text(const Text& t, const std::string& path, const Location& owner, const char* what) {
        if (!t.present) {
            error(owner, std::string("needs its ") + what + " (a line \"| ...\")");
            return Value(std::string());
        }
        map(path, t.where);
        return Value(t.text);
    }

    // Accepts digits only, without a sign. Nine digits is the limit because 999999999 still fits a
    // 32-bit int, so stoi cannot overflow. An empty result means the error has already been
    // reported.
    std::optional<int> number(const Attribute& a) {
        if (!a.hasValue || a.value.empty() || a.value.size() > 9 ||
            !std::all_of(a.value.begin(), a.value.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            error(a.where, a.key + " needs a whole number: " + a.key + "=12");
            return std::nullopt;
        }
        return std::stoi(a.value);
    }

    // Gives -1 after reporting an unknown name, which callers must check before using it as an
    // index.
    int special(int f, const Attribute& a) {
        auto& specials = numbers_[f].specials;
        auto it = specials.find(a.value);
        if (!a.hasValue || it == specials.end()) {
            error(a.where, "no special group \"" + a.value + "\" in follower " + std::to_string(f));
            return -1;
        }
        return it->second;
    }

    int groupSize(int f, int special) {
        const auto& list = specials_[f];
        return special >= 0 && static_cast<std::size_t>(special) < list.size()
                   ? static_cast<int>(list[static_cast<std::size_t>(special)]->posts.size())
                   : 0;
    }

    // special=NAME [count=N] on a reply or an ending choice.
    void specialRef(int f, const std::vector<Attribute>& attributes, ValueMap& record,
                    const std::string& path) {
        // Both attributes are collected before either is used, since they may come in any order.
        // Without count= the whole group is meant: special= on a group of four posts gives a
        // special_count of 4, while count=2 gives 2. When count= is left out, special_count is
        // traced to the special= attribute.
        const Attribute* group = nullptr;
        const Attribute* count = nullptr;
        for (const Attribute& a : attributes) {
            if (a.key == "special") {
                group = &a;
            } else if (a.key == "count") {
                count = &a;
            }
        }
        if (group == nullptr) {
            if (count != nullptr) {
                error(count->where, "count= goes with special=");
            }
            return;
        }
        const int id = special(f, *group);
        if (id < 0) {
            return;
        }
        int k = groupSize(f, id);
        if (count != nullptr) {
            if (auto n = number(*count)) {
                k = *n;
            }
            map(dot(path, "special_count"), count->where);
        } else {
            map(dot(path, "special_count"), group->where);
        }
        record["special_id"] = Value(id);
        record["special_count"] = Value(k);
        map(dot(path, "special_id"), group->where);
    }

    // Checks each attribute against the kind of tmeet and reports those that do not belong, rather
    // than passing them over. f is the follower whose threads and special groups the names refer
    // to; ads and timeline mobs pass 0, as their kinds look up neither.
    Value post(const Post& p, const std::string& path, Kind kind, int f) {
        ValueMap record;
        map(path, p.where);
        record["tmeet"] = text(p.text, dot(path, "tmeet"), p.where, "text");
        for (const Attribute& a : p.attributes) {
            const std::string here = dot(path, a.key);
            if (a.key == "image") {
                if (!a.hasValue || a.value.empty()) {
                    error(a.where, "image needs a picture name: image=latte_art.jpg");
                    continue;
                }
                record["image"] = Value(a.value);
            } else if (a.key == "rt" || a.key == "fav") {
                if (auto n = number(a)) {
                    record[a.key] = Value(*n);
                }
            } else if (a.key == "rt_tmeet") {
                record["rt_tmeet"] = Value(true);
            } else if (a.key == "url" && kind == Kind::Ad) {
                record["url"] = Value(a.value);
            } else if (a.key == "mob" &&
                       (kind == Kind::Special || kind == Kind::Detail || kind == Kind::Reaction)) {
                // The book stores the mob's id under mob_id, not under the attribute's own name,
                // so the path is recorded by hand and the shared map call at the end of the loop
                // is skipped.
                auto it = mobs_.find(a.value);
                if (it == mobs_.end()) {
                    error(a.where, "no mob \"" + a.value + "\"");
                    continue;
                }
                record["mob_id"] = Value(it->second);
                map(dot(path, "mob_id"), a.where);
                continue;
            } else if (a.key == "detail" && kind == Kind::Special) {
                auto& threads = numbers_[f].threads;
                auto it = threads.find(a.value);
                if (it == threads.end()) {
                    error(a.where,
                          "no thread \"" + a.value + "\" in follower " + std::to_string(f));
                    continue;
                }
                record["detail_id"] = Value(it->second);
                map(dot(path, "detail_id"), a.where);
                continue;
            } else if (kind == Kind::Reply && (a.key == "special" || a.key == "count")) {
                continue;  // below
            } else {
                error(a.where, "\"" + a.key + "\" is not an attribute of " + kindWord(kind));
                continue;
            }
            map(here, a.where);
        }
        if (kind == Kind::Ad && record.count("url") == 0) {
            error(p.where, "a promotional tmeet needs url=https://...");
        }
        if (kind == Kind::Reaction && record.count("mob_id") == 0) {
            error(p.where, "a crowd reaction needs mob=NAME");
        }
        if (kind == Kind::Reply) {
            specialRef(f, p.attributes, record, path);
        }
        return Value(std::move(record));
    }

    static const char* kindWord(Kind kind) {
        switch (kind) {
            case Kind::First:
                return "a first tmeet";
            case Kind::Ordinary:
                return "an ordinary tmeet";
            case Kind::Mob:
                return "a mob's tmeet";
            case Kind::Ad:
                return "a promotional tmeet";
            case Kind::Special:
                return "a special tmeet";
            case Kind::End:
                return "an end tmeet";
            case Kind::Reaction:
                return "a crowd reaction";
            case Kind::Detail:
                return "a thread's tmeet";
            case Kind::Reply:
                return "a reply";
        }
        return "this";
    }

    Value posts(const std::deque<Post>& list, const std::string& path, Kind kind, int f) {
        ValueVector out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            out.push_back(post(list[i], index(path, i), kind, f));
        }
        return Value(std::move(out));
    }

    Value reply(const Reply& r, const std::string& path, int f) {
        Value v = post(r.post, path, Kind::Reply, f);
        map(path, r.where);
        // Without a following set the reply has no branch_id at all. The name is looked up in the
        // table from the numbering pass, so the set may be written further down than the reply.
        if (r.next.present()) {
            auto& sets = numbers_[f].sets;
            auto it = sets.find(r.next.name);
            if (it == sets.end()) {
                error(r.next.where,
                      "no choice set \"" + r.next.name + "\" in follower " + std::to_string(f));
            } else {
                v.asValueMap()["branch_id"] = Value(it->second);
                map(dot(path, "branch_id"), r.next.where);
            }
        }
        return v;
    }

    Value choice(const Choice& c, const std::string& path, int f) {
        ValueMap record;
        map(path, c.where);
        record["choice"] = text(c.button, dot(path, "choice"), c.where, "button text (\"> ...\")");
        // When no separate text is sent, the button's words are sent as they are. The path is then
        // tied to the button, since text is not called for it.
        record["tmeet"] =
            c.sent.present ? text(c.sent, dot(path, "tmeet"), c.where, "text") : record["choice"];
        if (!c.sent.present) {
            map(dot(path, "tmeet"), c.button.where);
        }
        const bool ends = c.effect == "end";
        if (c.reply.present()) {
            auto& replies = numbers_[f].replies;
            auto it = replies.find(c.reply.name);
            if (it == replies.end()) {
                error(c.reply.where,
                      "no reply \"" + c.reply.name + "\" in follower " + std::to_string(f));
            } else {
                record["reply_id"] = Value(it->second);
                map(dot(path, "reply_id"), c.reply.where);
            }
        } else if (ends) {
            record["reply_id"] = Value(0);  // an ending's answer is never delivered
            map(dot(path, "reply_id"), c.where);
        } else {
            error(c.where, "a choice needs the reply it gets: \"-> reply_name\"");
        }
        bool instant = false;
        for (const Attribute& a : c.attributes) {
            // Written as instant=yes it has a value and falls through to the unknown attribute
            // error.
            if (a.key == "instant" && !a.hasValue) {
                instant = true;
            } else if (a.key == "special" || a.key == "count") {
                if (!ends) {
                    error(a.where, "only an ending choice posts a special group");
                }
            } else {
                error(a.where, "\"" + a.key +
                                   "\" is not an attribute of a choice (special=, "
                                   "count=, instant)");
            }
        }
        // The effect decides which key the record gets: fire_flag 0, 1 or 2 for cool, warm and
        // hot, end for neutral (false) and for an ending (true), or block. An effect outside these
        // words sets none of them.
        if (c.effect == "cool" || c.effect == "warm" || c.effect == "hot") {
            record["fire_flag"] = Value(c.effect == "cool" ? 0 : (c.effect == "warm" ? 1 : 2));
        } else if (c.effect == "neutral") {
            record["end"] = Value(false);
        } else if (c.effect == "block") {
            record["block"] = Value(true);
        } else if (ends) {
            record["end"] = Value(true);
            specialRef(f, c.attributes, record, path);
        }
        // Each of the three paths leads to the effect word, also those whose key the record does
        // not have, so an issue about an absent key is still traced there.
        map(dot(path, "fire_flag"), c.effectWhere);
        map(dot(path, "block"), c.effectWhere);
        map(dot(path, "end"), c.effectWhere);
        if (!instant && !ends) {
            record["span"] = Value(3);
        }
        return Value(std::move(record));
    }

    // ---- the book -----------------------------------------------------------------------

    void buildFollowers() {
        // The lists run parallel: entry i of each belongs to follower i + 1. A key used below must
        // be named here too, because that is what gives its list room for each follower; otherwise
        // the indexed writes would run past the end.
        static const char* kLists[] = {
            "name",          "id",          "gauge",         "profile",     "home_profile",
            "normal_end",    "first_tmeet", "tmeet",         "branch",      "branch_tmeet",
            "special_tmeet", "end_tmeet",   "end_tmeet_mob", "detail_tmeet"};
        std::map<std::string, ValueVector> lists;
        for (const char* key : kLists) {
            lists[key].resize(static_cast<std::size_t>(bookRules::kFollowers));
        }
        for (const auto& [id, f] : source_.followers) {
            // Ids outside the range have no entry in the lists and were not numbered either.
            if (id < 1 || id > bookRules::kFollowers) {
                continue;
            }
            const std::size_t i = static_cast<std::size_t>(id - 1);
            const std::string fs = "[" + std::to_string(i) + "]";
            for (const char* key : kLists) {
                // Ties each list entry to the follower, so an issue about something not written
                // still leads to a place in the source.
                map(std::string(key) + fs, f.where);
            }
            lists["name"][i] = text(f.name, "name" + fs, f.where, "name");
            lists["id"][i] = text(f.handle, "id" + fs, f.where, "id");
            if (f.gauge) {
                lists["gauge"][i] = Value(static_cast<double>(*f.gauge));
                map("gauge" + fs, f.gaugeWhere);
            } else {
                error(f.where, "follower " + std::to_string(id) + " needs its starting gauge");
            }
            lists["profile"][i] = text(f.profile, "profile" + fs, f.where, "profile");
            lists["home_profile"][i] =
                text(f.homeProfile, "home_profile" + fs, f.where, "home_profile");
            lists["normal_end"][i] = text(f.normalEnd, "normal_end" + fs, f.where, "normal_end");
            if (f.firstTmeet) {
                lists["first_tmeet"][i] = post(*f.firstTmeet, "first_tmeet" + fs, Kind::First, id);
            } else {
                error(f.where, "follower " + std::to_string(id) + " needs its first_tmeet");
            }
            ValueVector groups;
            // Groups are keyed by number and may have gaps, but a book index must equal the
            // group's number. Groups 0 and 3 give four entries, with 1 and 2 empty.
            const int lastGroup = f.groups.empty() ? -1 : f.groups.rbegin()->first;
            for (int g = 0; g <= lastGroup; ++g) {
                auto it = f.groups.find(g);
                const std::string path = index("tmeet" + fs, static_cast<std::size_t>(g));
                if (it == f.groups.end()) {
                    groups.emplace_back(ValueVector{});
                    continue;
                }
                map(path, it->second.where);
                groups.push_back(posts(it->second.posts, path, Kind::Ordinary, id));
            }
            lists["tmeet"][i] = Value(std::move(groups));

            ValueVector replies;
            if (f.opening) {
                replies.push_back(reply(*f.opening, index("branch_tmeet" + fs, 0), id));
            } else {
                error(f.where, "follower " + std::to_string(id) +
                                   " needs its opening message (\"opening -> choices | ...\")");
                // Holds index 0 for the opening, so the replies after it stay at the numbers they
                // were given.
                replies.emplace_back(ValueMap{});
            }
            for (const Reply& r : f.replies) {
                replies.push_back(reply(r, index("branch_tmeet" + fs, replies.size()), id));
            }
            lists["branch_tmeet"][i] = Value(std::move(replies));

            ValueVector sets;
            // Goes by the slot order from numberFollower, not by the source order, because pinned
            // sets may have moved; the branch_id values refer to these slots.
            for (const ChoiceSet* s : sets_[id]) {
                const std::string path = index("branch" + fs, sets.size());
                map(path, s->where);
                ValueVector choices;
                for (const Choice& c : s->choices) {
                    choices.push_back(choice(c, index(path, choices.size()), id));
                }
                sets.emplace_back(std::move(choices));
            }
            lists["branch"][i] = Value(std::move(sets));

            ValueVector specials;
            // Here too the numbered order counts: the release group stands last wherever it was
            // written.
            for (const Group* g : specials_[id]) {
                const std::string path = index("special_tmeet" + fs, specials.size());
                map(path, g->where);
                specials.push_back(posts(g->posts, path, Kind::Special, id));
            }
            lists["special_tmeet"][i] = Value(std::move(specials));

            ValueVector threads;
            for (const Group& g : f.threads) {
                const std::string path = index("detail_tmeet" + fs, threads.size());
                map(path, g.where);
                threads.push_back(posts(g.posts, path, Kind::Detail, id));
            }
            lists["detail_tmeet"][i] = Value(std::move(threads));

            map("end_tmeet" + fs, f.endTmeets.where);
            lists["end_tmeet"][i] = posts(f.endTmeets.posts, "end_tmeet" + fs, Kind::End, id);
            map("end_tmeet_mob" + fs, f.reactions.where);
            lists["end_tmeet_mob"][i] =
                posts(f.reactions.posts, "end_tmeet_mob" + fs, Kind::Reaction, id);
        }
        for (auto& [key, list] : lists) {
            out_.book[key] = Value(std::move(list));
        }
    }

    void buildMobs() {
        // The name and id lists are indexed by mob id minus one and reach at least to the last
        // timeline mob. With 23 as the highest id they have 23 entries, and ids nobody has keep
        // empty strings.
        int highest = bookRules::kLastTimelineMob;
        for (const auto& [name, id] : mobs_) {
            highest = std::max(highest, id);
        }
        ValueVector names(static_cast<std::size_t>(highest), Value(std::string()));
        ValueVector ids(static_cast<std::size_t>(highest), Value(std::string()));
        // tmeet_mob covers timeline mobs alone and has its own index: id 11 is entry 0 and id 19
        // entry 8.
        ValueVector tmeets(static_cast<std::size_t>(bookRules::kLastTimelineMob -
                                                    bookRules::kFirstTimelineMob + 1),
                           Value(ValueVector{}));
        for (const Mob& mob : source_.mobs) {
            auto it = mobs_.find(mob.name);
            if (it == mobs_.end() || mob.where.line == 0) {
                continue;
            }
            const int id = it->second;
            const std::size_t i = static_cast<std::size_t>(id - 1);
            names[i] = text(mob.display, index("name_mob", i), mob.where, "name");
            ids[i] = text(mob.handle, index("id_mob", i), mob.where, "id");
            if (id >= bookRules::kFirstTimelineMob && id <= bookRules::kLastTimelineMob) {
                const std::size_t t = static_cast<std::size_t>(id - bookRules::kFirstTimelineMob);
                map(index("tmeet_mob", t), mob.where);
                tmeets[t] = posts(mob.posts, index("tmeet_mob", t), Kind::Mob, 0);
            } else if (!mob.posts.empty()) {
                error(mob.posts.front().where,
                      "only timeline mobs (ids 11 to 19) post on their own; " + mob.name +
                          " speaks in special, thread and reaction tmeets");
            }
        }
        // Gives paths of unowned entries something to fall back on: name_mob[21] is not recorded
        // if nobody has id 22, and locate then goes to name_mob.
        if (!source_.mobs.empty()) {
            map("name_mob", source_.mobs.front().where);
            map("id_mob", source_.mobs.front().where);
            map("tmeet_mob", source_.mobs.front().where);
        }
        out_.book["name_mob"] = Value(std::move(names));
        out_.book["id_mob"] = Value(std::move(ids));
        out_.book["tmeet_mob"] = Value(std::move(tmeets));
    }

    Value strings(const std::deque<Text>& list, const std::string& key, const Location& where) {
        ValueVector out;
        map(key, where);
        for (const Text& t : list) {
            out.push_back(text(t, index(key, out.size()), t.where, "text"));
        }
        return Value(std::move(out));
    }

    void buildWorld() {
        map("tmeet_ad", source_.ads.where);
        out_.book["tmeet_ad"] = posts(source_.ads.posts, "tmeet_ad", Kind::Ad, 0);
        out_.book["news"] = strings(source_.news, "news", source_.newsWhere);
        out_.book["hints"] = strings(source_.hints, "hints", source_.hintsWhere);
        // This text and the share, package and block_home ones belong to no follower or mob, so a
        // missing one is reported at the fallback location.
        out_.book["notice"] = text(source_.notice, "notice", fallback_, "notice (in book)");
        ValueMap dialog;
        // These keys have to be written; others in the source's dialog are not copied into the
        // book.
        for (const char* key : {"not_movie", "game_over00", "game_over01", "game_over02",
                                "game_over03", "game_over04", "end_roll_after"}) {
            auto it = source_.dialog.find(key);
            if (it == source_.dialog.end()) {
                error(fallback_, std::string("dialog ") + key + " is not written");
                continue;
            }
            dialog[key] = text(it->second, dot("dialog", key), it->second.where, key);
        }
        out_.book["dialog"] = Value(std::move(dialog));
        out_.book["share"] = Value(
            ValueMap{{"base", text(source_.share, "share.base", fallback_, "share (in book)")}});
        out_.book["app"] =
            Value(ValueMap{{"PACKAGE_NAME", text(source_.packageName, "app.PACKAGE_NAME", fallback_,
                                                 "package (in book)")}});
        out_.book["other_text"] =
            Value(ValueMap{{"block_home", text(source_.blockHome, "other_text.block_home",
                                               fallback_, "block_home (in book)")}});
    }

    const Source& source_;
    Compiled& out_;
    std::vector<Diagnostic>& diagnostics_;
    Location fallback_;
    std::map<std::string, int> mobs_;
    std::map<int, Numbers> numbers_;
    // Pointers into source_, in the order of the book's indexes.
    std::map<int, std::vector<const ChoiceSet*>> sets_;
    std::map<int, std::vector<const Group*>> specials_;
};

}  // namespace

bool compile(const Source& source, Compiled& out, std::vector<Diagnostic>& diagnostics) {
    // Results of an earlier call are dropped, while diagnostics is appended to, so messages from
    // parsing stay.
    out = Compiled{};
    return Compiler(source, out, diagnostics).run();
}

// Looks for the path itself, then for ever shorter ones, cutting at the last dot or bracket:
// branch[0][2][1].span becomes branch[0][2][1], then branch[0][2], and so on. The span key has no
// location of its own, so an issue about it leads to its choice. An empty location means that not
// even the first part is known.
Location locate(const Compiled& compiled, const std::string& path) {
    std::string p = path;
    while (!p.empty()) {
        auto it = compiled.where.find(p);
        if (it != compiled.where.end()) {
            return it->second;
        }
        const std::size_t cut = p.find_last_of(".[");
        if (cut == std::string::npos) {
            break;
        }
        p.erase(cut);
    }
    return {};
}

}  // namespace story
