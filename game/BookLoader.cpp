/*
 * Turns a loosely typed scenario book, a map of engine values, into the typed Book record and
 * collects each problem with its path. load() resets the record, checks the types of the
 * per-follower lists, then reads the followers and finally the shared lists and texts. A Reader
 * does the work: small typed getters return an empty result on a bad value, and the record
 * builders above them put a default in its place. Reading therefore goes on after a fault, so one
 * pass gathers problems from the whole book. Callers must look at the returned faults, since the
 * record is filled in either way.
 */
#include "game/BookLoader.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace book {

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Type = Value::Type;

// Extends a book path by a 0-based index: at("branch[2][5]", 1) gives "branch[2][5][1]", and dot()
// can then add ".reply_id".
std::string at(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

std::string dot(const std::string& path, const char* key) {
    return path + "." + key;
}

// Returns nullptr only for an absent key. A key that is present with a null value is found, so the
// typed getters report it as a wrong type even where the field is optional. The pointer leads into
// the map and lasts no longer than the map's entry.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Holds the fault list by reference, so that list must outlive the reader. The getters share one
// convention: a null pointer means the value is absent and gives an empty result silently, while a
// value of the wrong type gives an empty result and a fault.
class Reader {
  public:
    explicit Reader(std::vector<Fault>& faults) : faults_(faults) {}

    void fault(const std::string& path, std::string message) {
        faults_.push_back({path, std::move(message)});
    }

    // Compares the exact type with no conversion, so a real 3.0 where an integer belongs is
    // reported as "is not an integer (found a real number)".
    bool is(const Value& v, Type type, const std::string& path) {
        if (v.getType() == type) {
            return true;
        }
        fault(path,
              std::string("is not ") + typeWord(type) + " (found " + typeWord(v.getType()) + ")");
        return false;
    }

    // The returned pointer leads into the source value, so it is good only while the book lives
    // unchanged.
    const ValueVector* list(const Value* v, const std::string& path) {
        return v != nullptr && is(*v, Type::Vector, path) ? &v->asValueVector() : nullptr;
    }

    const ValueMap* map(const Value* v, const std::string& path) {
        return v != nullptr && is(*v, Type::Map, path) ? &v->asValueMap() : nullptr;
    }

    std::optional<std::string> text(const Value* v, const std::string& path) {
        if (v == nullptr || !is(*v, Type::String, path)) {
            return std::nullopt;
        }
        return v->asString();
    }

    std::optional<int> integer(const Value* v, const std::string& path) {
        if (v == nullptr || !is(*v, Type::Integer, path)) {
            return std::nullopt;
        }
        const std::int64_t n = v->asInt64();
        // The range is checked on the 64-bit value before narrowing. With a 32-bit int, 2147483648
        // is reported and dropped, where a bare cast would yield a different number.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            fault(path, "is out of range (" + std::to_string(n) + ")");
            return std::nullopt;
        }
        return static_cast<int>(n);
    }

    std::optional<bool> flag(const Value* v, const std::string& path) {
        if (v == nullptr || !is(*v, Type::Bool, path)) {
            return std::nullopt;
        }
        return v->asBool();
    }

    // A field the record cannot go without.
    const Value* required(const ValueMap& record, const char* key, const std::string& path,
                          const char* why = nullptr) {
        // Returns nullptr after reporting the missing field. The getter wrapped around this call
        // stays silent on nullptr, so one missing field gives one fault and not two.
        const Value* v = find(record, key);
        if (v == nullptr) {
            fault(dot(path, key),
                  why != nullptr ? std::string("is missing: ") + why : std::string("is missing"));
        }
        return v;
    }

    std::vector<std::string> texts(const Value* v, const std::string& path) {
        std::vector<std::string> out;
        if (const ValueVector* l = list(v, path)) {
            for (std::size_t i = 0; i < l->size(); ++i) {
                // An unreadable entry becomes an empty string and is not skipped, so the entries
                // after it keep the index they have in the book.
                out.push_back(text(&(*l)[i], at(path, i)).value_or(""));
            }
        }
        return out;
    }

    // The fields every tmeet record has; false when v is not a map.
    bool tmeetFields(const Value& v, const std::string& path, Tmeet& out) {
        // Only the text is required here; each other field may be absent without a fault. A false
        // return means out was left untouched and v must not be read as a map.
        const ValueMap* r = map(&v, path);
        if (r == nullptr) {
            return false;
        }
        out.text = text(required(*r, "tmeet", path), dot(path, "tmeet")).value_or("");
        out.image = text(find(*r, "image"), dot(path, "image"));
        out.url = text(find(*r, "url"), dot(path, "url"));
        out.rt = integer(find(*r, "rt"), dot(path, "rt"));
        out.fav = integer(find(*r, "fav"), dot(path, "fav"));
        out.retweet = flag(find(*r, "rt_tmeet"), dot(path, "rt_tmeet")).value_or(false);
        out.detailId = integer(find(*r, "detail_id"), dot(path, "detail_id"));
        out.mobId = integer(find(*r, "mob_id"), dot(path, "mob_id"));
        return true;
    }

    Tmeet tmeet(const Value& v, const std::string& path) {
        Tmeet out;
        tmeetFields(v, path, out);
        return out;
    }

    TmeetList tmeets(const Value* v, const std::string& path) {
        TmeetList out;
        if (const ValueVector* l = list(v, path)) {
            for (std::size_t i = 0; i < l->size(); ++i) {
                // A faulty record still takes its place, filled with defaults, which keeps list
                // positions equal to those in the book.
                out.push_back(tmeet((*l)[i], at(path, i)));
            }
        }
        return out;
    }

    std::vector<TmeetList> tmeetLists(const Value* v, const std::string& path) {
        std::vector<TmeetList> out;
        if (const ValueVector* l = list(v, path)) {
            for (std::size_t i = 0; i < l->size(); ++i) {
                out.push_back(tmeets(&(*l)[i], at(path, i)));
            }
        }
        return out;
    }

    // The two fields count only as a pair. Without a readable special_id the result is empty and
    // special_count is not looked at; with special_id but no readable count, the fault is recorded
    // and the result is empty too.
    std::optional<SpecialPost> special(const ValueMap& r, const std::string& path) {
        const std::optional<int> group = integer(find(r, "special_id"), dot(path, "special_id"));
        if (!group) {
            return std::nullopt;
        }
        const std::optional<int> count =
            integer(required(r, "special_count", path, "required with special_id"),
                    dot(path, "special_count"));
        return count ? std::optional<SpecialPost>(SpecialPost{*group, *count}) : std::nullopt;
    }

    Answer answer(const Value& v, const std::string& path) {
        Answer out;
        if (tmeetFields(v, path, out)) {
            // Reading v as a map again is sound here because tmeetFields returned true only after
            // checking its type.
            const ValueMap& r = v.asValueMap();
            out.nextSet = integer(find(r, "branch_id"), dot(path, "branch_id"));
            out.special = special(r, path);
        }
        return out;
    }

    // A choice that is not a map comes back with defaults, so it still fills its slot in the set.
    Choice choice(const Value& v, const std::string& path) {
        Choice out;
        const ValueMap* r = map(&v, path);
        if (r == nullptr) {
            return out;
        }
        out.label = text(required(*r, "choice", path), dot(path, "choice")).value_or("");
        out.sent.text = text(required(*r, "tmeet", path), dot(path, "tmeet")).value_or("");
        // An unreadable or missing reply_id becomes -1, which is no valid list index; code that
        // uses replyId as one must test for it when faults were reported.
        out.replyId = integer(required(*r, "reply_id", path), dot(path, "reply_id")).value_or(-1);
        out.block = flag(find(*r, "block"), dot(path, "block"));
        out.end = flag(find(*r, "end"), dot(path, "end"));
        const Value* fire = find(*r, "fire_flag");
        // The test is whether block or end was read, not whether it is true: "block" set to false
        // also lifts the need for fire_flag. A block of the wrong type reads as absent, so without
        // end or fire_flag the choice gets two faults, one for each field.
        if (fire == nullptr && !out.block && !out.end) {
            fault(dot(path, "fire_flag"), "is missing: required unless block or end is present");
        }
        out.fireFlag = integer(fire, dot(path, "fire_flag"));
        out.special = special(*r, path);
        out.span = integer(find(*r, "span"), dot(path, "span"));
        return out;
    }

    // The follower entry f (0-based) of a per-follower list, or nullptr.
    const Value* entry(const ValueMap& root, const char* key, std::size_t f) {
        const Value* v = find(root, key);
        if (v == nullptr || v->getType() != Type::Vector) {
            return nullptr;  // reported once, by the root pass
        }
        const ValueVector& l = v->asValueVector();
        // A list shorter than the follower count gives nullptr, which the getters take as absent,
        // so the loader records no fault for the missing entry.
        return f < l.size() ? &l[f] : nullptr;
    }

    // Gathers one follower from parallel lists in the root map: for f = 2 the name comes from
    // "name[2]" and the choices from "branch[2]". Fields with no entry keep the defaults they had
    // in out.
    void follower(const ValueMap& root, std::size_t f, Follower& out) {
        const std::string fs = "[" + std::to_string(f) + "]";
        auto textOf = [&](const char* key) { return text(entry(root, key, f), key + fs); };
        out.name = textOf("name");
        out.id = textOf("id");
        out.profile = textOf("profile");
        out.homeProfile = textOf("home_profile");
        out.normalEnd = textOf("normal_end");
        if (const Value* g = entry(root, "gauge", f)) {
            // Unlike the integer fields, the gauge is not held to one exact type: whatever
            // isNumber() accepts is converted to double. That is why it bypasses is() and words
            // its own fault.
            if (g->isNumber()) {
                out.gauge = g->asDouble();
            } else {
                fault("gauge" + fs,
                      std::string("is not a number (found ") + typeWord(g->getType()) + ")");
            }
        }
        if (const Value* first = entry(root, "first_tmeet", f)) {
            out.firstTmeet = tmeet(*first, "first_tmeet" + fs);
        }
        out.tmeetGroups = tmeetLists(entry(root, "tmeet", f), "tmeet" + fs);
        if (const ValueVector* sets = list(entry(root, "branch", f), "branch" + fs)) {
            for (std::size_t s = 0; s < sets->size(); ++s) {
                const std::string setPath = "branch" + fs + "[" + std::to_string(s) + "]";
                ChoiceSet set;
                if (const ValueVector* choices = list(&(*sets)[s], setPath)) {
                    for (std::size_t c = 0; c < choices->size(); ++c) {
                        set.push_back(choice((*choices)[c], at(setPath, c)));
                    }
                }
                // Pushed even when the set was not an array, as an empty set, so that later sets
                // keep their index.
                out.choiceSets.push_back(std::move(set));
            }
        }
        if (const ValueVector* replies =
                list(entry(root, "branch_tmeet", f), "branch_tmeet" + fs)) {
            for (std::size_t r = 0; r < replies->size(); ++r) {
                out.answers.push_back(answer((*replies)[r], at("branch_tmeet" + fs, r)));
            }
        }
        out.specialGroups = tmeetLists(entry(root, "special_tmeet", f), "special_tmeet" + fs);
        // The guard keeps an absent entry apart from an empty one: endTmeets is assigned only when
        // the book has an entry for this follower, even if that entry then reads as an empty list.
        if (const Value* ends = entry(root, "end_tmeet", f)) {
            out.endTmeets = tmeets(ends, "end_tmeet" + fs);
        }
        out.endMobTmeets = tmeets(entry(root, "end_tmeet_mob", f), "end_tmeet_mob" + fs);
        out.detailThreads = tmeetLists(entry(root, "detail_tmeet", f), "detail_tmeet" + fs);
    }

    void dialogs(const ValueMap* d, Dialogs& out) {
        if (d == nullptr) {
            return;
        }
        out.notMovie = text(find(*d, "not_movie"), "dialog.not_movie");
        out.endRollAfter = text(find(*d, "end_roll_after"), "dialog.end_roll_after");
        // The number of keys follows the size of gameOver, and the index is padded to two digits:
        // game_over00, game_over01 and so on. Nine letters, the digits and the final zero must fit
        // the 16 bytes of key.
        for (std::size_t kind = 0; kind < out.gameOver.size(); ++kind) {
            char key[16];
            std::snprintf(key, sizeof key, "game_over%02d", static_cast<int>(kind));
            out.gameOver[kind] = text(find(*d, key), dot("dialog", key));
        }
    }

    // The text under key of the root map `mapKey`.
    std::optional<std::string> mapText(const ValueMap& root, const char* mapKey, const char* key) {
        // Each call checks the type of the root map anew, so asking twice for the same mapKey
        // would report a wrong type twice. load() asks once for each.
        const ValueMap* m = map(find(root, mapKey), mapKey);
        return m != nullptr ? text(find(*m, key), dot(mapKey, key)) : std::nullopt;
    }

  private:
    std::vector<Fault>& faults_;
};

}  // namespace

std::vector<Fault> load(const ValueMap& source, Book& out) {
    std::vector<Fault> faults;
    Reader read(faults);
    // Clears whatever an earlier load left, since fields that are absent from the book are not
    // assigned below and would keep old values.
    out = Book{};
    // Per-follower lists: a list of another type is reported here, once.
    for (const char* key : {"name", "id", "gauge", "profile", "home_profile", "normal_end",
                            "first_tmeet", "tmeet", "branch", "branch_tmeet", "special_tmeet",
                            "end_tmeet", "end_tmeet_mob", "detail_tmeet"}) {
        // Called only for the fault it may record. It runs before the follower loop because
        // entry() passes over a list of the wrong type in silence. An absent list is not a fault
        // here.
        read.list(find(source, key), key);
    }
    // The bound is the record's own follower count, not the length of the book's lists, so surplus
    // entries in a list are left unread.
    for (std::size_t f = 0; f < out.followers.size(); ++f) {
        read.follower(source, f, out.followers[f]);
    }
    out.mobNames = read.texts(find(source, "name_mob"), "name_mob");
    out.mobIds = read.texts(find(source, "id_mob"), "id_mob");
    out.mobTmeets = read.tmeetLists(find(source, "tmeet_mob"), "tmeet_mob");
    out.ads = read.tmeets(find(source, "tmeet_ad"), "tmeet_ad");
    out.news = read.texts(find(source, "news"), "news");
    out.hints = read.texts(find(source, "hints"), "hints");
    out.notice = read.text(find(source, "notice"), "notice");
    read.dialogs(read.map(find(source, "dialog"), "dialog"), out.dialogs);
    out.shareBase = read.mapText(source, "share", "base");
    out.packageName = read.mapText(source, "app", "PACKAGE_NAME");
    out.blockHome = read.mapText(source, "other_text", "block_home");
    return faults;
}

// The words carry their article so that they fit both halves of "is not an array (found a
// string)".
const char* typeWord(engine::Value::Type type) {
    switch (type) {
        case Type::Null:
            return "nothing";
        case Type::Bool:
            return "a boolean";
        case Type::Integer:
            return "an integer";
        case Type::Real:
            return "a real number";
        case Type::String:
            return "a string";
        case Type::Vector:
            return "an array";
        case Type::Map:
            return "a dictionary";
    }
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // when a new type is not handled.
    return "?";
}

std::string describe(const Fault& fault, const std::string& file) {
    return file + ": " + fault.path + " " + fault.message;
}

// The list must not be empty, as front() is taken unchecked. Only the first fault is spelled out:
// three faults give its text followed by " (and 2 more)".
std::string describe(const std::vector<Fault>& faults, const std::string& file) {
    std::string out = describe(faults.front(), file);
    if (faults.size() > 1) {
        out += " (and " + std::to_string(faults.size() - 1) + " more)";
    }
    return out;
}

}  // namespace book
