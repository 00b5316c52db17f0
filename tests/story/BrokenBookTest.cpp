// Broken books: each case breaks one thing in a copy of the shipped book and expects the
// lint to report an error at the book path of what it broke.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/BookLint.h"
#include "tests/story/StoryTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using storytest::at;

// Cases number followers from 1 while the book's lists start at 0, so follower 1 gives "[0]" and
// follower 7 gives "[6]". Nothing checks the range: 0 would give "[-1]".
std::string fi(int follower) {
    return "[" + std::to_string(follower - 1) + "]";
}

// Returns a reference into the case's own copy of the book, so a caller that changes an element
// through it, as DraftsNeverOffered does, changes the book that is linted.
ValueVector& list(ValueMap& book, const std::string& path) {
    return at(book, path).asValueVector();
}

// The path of the first reply of a follower that has the key.
std::string replyWith(ValueMap& book, int follower, const char* key) {
    const std::string base = "branch_tmeet" + fi(follower);
    auto& replies = list(book, base);
    for (std::size_t r = 0; r < replies.size(); ++r) {
        if (replies[r].asValueMap().count(key) != 0) {
            return base + "[" + std::to_string(r) + "]";
        }
    }
    // Throwing makes GoogleTest fail the case at once. Returning an empty path instead would let
    // the caller build a path such as ".special_id" and edit the wrong place.
    throw std::logic_error("no reply with " + std::string(key));
}

// The path of the first special tmeet of a follower that has the key.
std::string specialWith(ValueMap& book, int follower, const char* key) {
    // Special tmeets lie one level deeper than replies: follower, group, record. The path
    // therefore ends in two indexes after the follower's, for example "special_tmeet[0][2][1]" for
    // follower 1, group 2, second record.
    const std::string base = "special_tmeet" + fi(follower);
    auto& groups = list(book, base);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto& records = groups[g].asValueVector();
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].asValueMap().count(key) != 0) {
                return base + "[" + std::to_string(g) + "][" + std::to_string(i) + "]";
            }
        }
    }
    throw std::logic_error("no special tmeet with " + std::string(key));
}

// Applies fn to every choice record of a follower.
void eachChoice(ValueMap& book, int follower, const std::function<void(ValueMap&)>& fn) {
    // The records are handed over by reference, so fn may rewrite or erase keys in place. It never
    // sees the list around them, which keeps the iteration valid whatever it does to a record.
    for (auto& set : list(book, "branch" + fi(follower))) {
        for (auto& choice : set.asValueVector()) {
            fn(choice.asValueMap());
        }
    }
}

// One row of the table. breakIt does two jobs in one call, editing the book and returning where
// the error belongs, so a path found by searching the book is used for both and cannot drift
// apart.
struct BrokenBook {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    // Breaks the book and returns the path the error must name.
    std::function<std::string(ValueMap&)> breakIt;
    // Searched for as a substring, while the path must match exactly. It should be specific enough
    // to tell this rule from another one that reports at the same path.
    const char* message;  // a fragment of the error's message
};

// Test names and failure messages show the case by its name.
void PrintTo(const BrokenBook& c, std::ostream* os) {
    *os << c.name;
}

// Fixed paths here are tied to the shipped story and may need to follow it when sets or replies
// move. All indexes count from 0: "branch[2][5][1]" is follower 3, set 5, second choice. When a
// case removes a required key, it still returns that key's path; when it removes a list element,
// it returns the list that is now too short.
const BrokenBook kBrokenBooks[] = {
    // ---- references -------------------------------------------------------------------
    {"ReplyIdBeyondTheReplies",
     [](ValueMap& b) {
         at(b, "branch[2][5][1].reply_id") = Value(999);
         return "branch[2][5][1].reply_id";
     },
     "reply 999 does not exist"},
    {"BranchIdBeyondTheChoiceSets",
     [](ValueMap& b) {
         at(b, "branch_tmeet[0][1].branch_id") = Value(77);
         return "branch_tmeet[0][1].branch_id";
     },
     "choice set 77 does not exist"},
    {"SpecialIdBeyondTheGroups",
     [](ValueMap& b) {
         const std::string r = replyWith(b, 1, "special_id");
         at(b, r + ".special_id") = Value(40);
         return r + ".special_id";
     },
     "special group 40 does not exist"},
    {"SpecialCountAboveTheGroupSize",
     [](ValueMap& b) {
         const std::string r = replyWith(b, 2, "special_id");
         // special_id is left as it was, so the group still exists and the count alone is at
         // fault.
         at(b, r + ".special_count") = Value(99);
         return r + ".special_count";
     },
     "99 tmeets of special group"},
    {"DetailIdBeyondTheThreads",
     [](ValueMap& b) {
         const std::string t = specialWith(b, 1, "detail_id");
         at(b, t + ".detail_id") = Value(30);
         return t + ".detail_id";
     },
     "detail thread 30 does not exist"},
    {"MobIdWithoutAName",
     [](ValueMap& b) {
         const std::string t = specialWith(b, 1, "mob_id");
         at(b, t + ".mob_id") = Value(55);
         return t + ".mob_id";
     },
     "mob 55 has no name_mob/id_mob entry"},
    {"ReactionWithoutItsMob",
     [](ValueMap& b) {
         storytest::erase(b, "end_tmeet_mob[0][0].mob_id");
         return "end_tmeet_mob[0][0].mob_id";
     },
     "posted by a mob"},
    // ---- structure ----------------------------------------------------------------------
    {"TwoChoicesInASet",
     [](ValueMap& b) {
         storytest::erase(b, "branch[0][0][2]");
         return "branch[0][0]";
     },
     "holds 2 choices"},
    {"SixEntriesInAPerFollowerList",
     [](ValueMap& b) {
         // Index 6 belongs to follower 7. Dropping the last entry leaves the other six at their
         // own indexes, so only the length is wrong.
         storytest::erase(b, "normal_end[6]");
         return "normal_end";
     },
     "one for each of the 7 followers"},
    {"MissingRootKey",
     [](ValueMap& b) {
         b.erase("notice");
         return "notice";
     },
     "missing"},
    {"FireFlagOutsideItsRange",
     [](ValueMap& b) {
         // The first value above the range, so an upper bound that is off by one would be caught.
         at(b, "branch[1][0][0].fire_flag") = Value(3);
         return "branch[1][0][0].fire_flag";
     },
     "must be 0, 1 or 2"},
    {"CountOfTheWrongType",
     [](ValueMap& b) {
         // The text reads as a number, yet the type is what counts: a string is reported and not
         // converted.
         at(b, "first_tmeet[1].rt") = Value("12");
         return "first_tmeet[1].rt";
     },
     "is not an integer (found a string)"},
    {"GaugeThatIsNotAWholeNumber",
     [](ValueMap& b) {
         // The gauge is stored as a real, so 30.5 has the right type and only its fraction breaks
         // the rule.
         at(b, "gauge[0]") = Value(30.5);
         return "gauge[0]";
     },
     "whole number"},
    {"DetailIdOnAnOrdinaryTmeet",
     [](ValueMap& b) {
         // The key's presence is the fault here, whatever number it holds.
         at(b, "tmeet[0][0][0].detail_id") = Value(0);
         return "tmeet[0][0][0].detail_id";
     },
     "only special tmeets open a reply thread"},
    {"MailWithoutItsFirstMessage",
     [](ValueMap& b) {
         at(b, "branch_tmeet[5]") = Value(ValueVector{});
         return "branch_tmeet[5]";
     },
     "opening message"},
    {"NoReleaseGroup",
     [](ValueMap& b) {
         at(b, "special_tmeet[2]") = Value(ValueVector{});
         return "special_tmeet[2]";
     },
     "release posts the last special group"},
    // ---- lists the game draws from -------------------------------------------------------
    {"MissingTmeetGroup",
     [](ValueMap& b) {
         storytest::erase(b, "tmeet[0][2]");
         return "tmeet[0]";
     },
     "missing group 2"},
    {"EmptyEndTmeets",
     [](ValueMap& b) {
         // The follower's list stays in place but holds nothing, so the outer list keeps its
         // length and the error falls on this entry. EmptyMobTmeets works the same way.
         at(b, "end_tmeet[5]") = Value(ValueVector{});
         return "end_tmeet[5]";
     },
     "is empty"},
    {"EmptyMobTmeets",
     [](ValueMap& b) {
         at(b, "tmeet_mob[3]") = Value(ValueVector{});
         return "tmeet_mob[3]";
     },
     "is empty"},
    // ---- format strings ---------------------------------------------------------------
    {"NoticeWithASecondDirective",
     [](ValueMap& b) {
         // The "%s" is the directive the notice may have; the message has to quote the extra one
         // after it.
         b["notice"] = Value("%sから%d件の返信");
         return "notice";
     },
     "the directive \"%d\""},
    {"BlockHomeWithoutItsPlaceholder",
     [](ValueMap& b) {
         at(b, "other_text.block_home") = Value("ブロックされています");
         return "other_text.block_home";
     },
     "exactly one \"%s\", found 0"},
    {"GameOverTwoWithTwoPlaceholders",
     [](ValueMap& b) {
         at(b, "dialog.game_over02") = Value("%sさんと%sさん");
         return "dialog.game_over02";
     },
     "exactly one \"%s\", found 2"},
    // ---- flow --------------------------------------------------------------------------
    {"BlockThatIsFalse",
     [](ValueMap& b) {
         at(b, "branch[1][0][0].block") = Value(false);
         return "branch[1][0][0].block";
     },
     "block is false"},
    {"AnswerThatLeadsNowhere",
     [](ValueMap& b) {
         // Without branch_id the answer offers no further choices. The error names the whole
         // reply, not the key.
         storytest::erase(b, "branch_tmeet[0][1].branch_id");
         return "branch_tmeet[0][1]";
     },
     "dead end"},
    {"ConversationThatLoops",
     [](ValueMap& b) {
         // The answer to the first choice of follower 7's second-to-last set leads back
         // to its first set.
         const std::size_t last = list(b, "branch[6]").size() - 2;
         // With 12 sets, last is 10 and the path is "branch[6][10][0]".
         std::string choice = "branch[6][" + std::to_string(last) + "][0]";
         const int reply = at(b, choice + ".reply_id").asInt();
         // The edit is made in the reply, but the error is expected at the choice that leads to
         // it, since that is the step which closes the loop.
         at(b, "branch_tmeet[6][" + std::to_string(reply) + "].branch_id") = Value(0);
         return choice;
     },
     "go round forever"},
    {"ReleaseSetThatCanBeSkipped",
     [](ValueMap& b) {
         // One answer before follower 1's set 3 jumps past it.
         const int reply = at(b, "branch[0][1][0].reply_id").asInt();
         at(b, "branch_tmeet[0][" + std::to_string(reply) + "].branch_id") = Value(2);
         return "branch[0][3]";
     },
     "can end without it"},
    {"DraftsNeverOffered",
     [](ValueMap& b) {
         // Every answer that leads to the drafts leads past them instead, to the set
         // the drafts' own answer offers.
         const int drafted = storytest::at(b, "branch[5][9][0].reply_id").asInt();
         const int past =
             storytest::at(b, "branch_tmeet[5][" + std::to_string(drafted) + "].branch_id").asInt();
         for (auto& reply : list(b, "branch_tmeet[5]")) {
             auto& r = reply.asValueMap();
             // The count comes first because at() throws on a reply that has no branch_id. Replies
             // leading to other sets than 9 keep their target.
             if (r.count("branch_id") != 0 && r.at("branch_id").asInt() == 9) {
                 r["branch_id"] = Value(past);
             }
         }
         return "branch[5][9]";
     },
     "never offered"},
    {"NoBlockToReach",
     [](ValueMap& b) {
         // Each block is turned into an ending, so the choice still finishes the conversation and
         // the only thing lost is the way to be blocked. The error covers the follower's whole
         // branch, as no single choice is to blame.
         eachChoice(b, 3, [](ValueMap& c) {
             if (c.count("block") != 0) {
                 c.erase("block");
                 c["end"] = Value(true);
             }
         });
         return "branch[2]";
     },
     "blocks them"},
    {"NoFlamingToReach",
     [](ValueMap& b) {
         // Every flag becomes 0, the cooling one, so no run of picks can heat the gauge. Choices
         // without a flag are left alone.
         eachChoice(b, 2, [](ValueMap& c) {
             if (c.count("fire_flag") != 0) {
                 c["fire_flag"] = Value(0);
             }
         });
         return "branch[1]";
     },
     "no sequence of choices flames follower 2"},
    {"ConversationTooShort",
     [](ValueMap& b) {
         const int last = static_cast<int>(list(b, "branch[3]").size()) - 1;
         // Reply 0 opens the conversation. Sending it straight to the last set (index 11 of 12,
         // say) leaves one reply to give.
         at(b, "branch_tmeet[3][0].branch_id") = Value(last);
         return "branch[3]";
     },
     "the longest conversation is 1 replies"},
    {"AdLinkingOffTheExampleDomains",
     [](ValueMap& b) {
         // The host contains the word "example" but lies outside the reserved domains, so a lint
         // that merely looked for the word would miss it.
         at(b, "tmeet_ad[0].url") = Value("https://shop.example.co.jp/");
         return "tmeet_ad[0].url";
     },
     "not a reserved example domain"},
    {"AdWithoutALink",
     [](ValueMap& b) {
         storytest::erase(b, "tmeet_ad[1].url");
         return "tmeet_ad[1].url";
     },
     "opens its link"},
    // ---- texts and boxes ------------------------------------------------------------------
    {"ButtonLineUnderTheHintIcon",
     [](ValueMap& b) {
         std::string text;
         // The text is built in a loop because the character takes several bytes in UTF-8, and
         // std::string's fill constructor can repeat only a single char.
         for (int i = 0; i < 60; ++i) {
             text += "あ";
         }
         at(b, "branch[0][0][0].choice") = Value(text);
         return "branch[0][0][0].choice";
     },
     "the choice button holds 22.7 em"},
    {"ProfileLineWiderThanTheCard",
     [](ValueMap& b) {
         std::string text;
         for (int i = 0; i < 30; ++i) {
             text += "あ";
         }
         at(b, "profile[1]") = Value(text);
         return "profile[1]";
     },
     "profile card"},
    {"CharacterTheTypefaceLacks",
     [](ValueMap& b) {
         at(b, "first_tmeet[0].tmeet") = Value("今日のラテ\u2615");
         return "first_tmeet[0].tmeet";
     },
     "no glyph"},
    {"IdPlaceholderInAButton",
     [](ValueMap& b) {
         at(b, "branch[0][0][1].choice") = Value("[ID]さん、よろしく");
         return "branch[0][0][1].choice";
     },
     "[ID] is not replaced in choice buttons"},
    {"NamePlaceholderInAMail",
     [](ValueMap& b) {
         at(b, "branch_tmeet[5][1].tmeet") = Value("[NAME]、見てたよ");
         return "branch_tmeet[5][1].tmeet";
     },
     "[NAME] is not replaced in mail bubbles"},
    {"MisspeltPlaceholder",
     [](ValueMap& b) {
         at(b, "normal_end[0]") = Value("[NAEM]さん、ありがとう");
         return "normal_end[0]";
     },
     "unknown placeholder [NAEM]"},
    {"PictureMissingFromTheList",
     [](ValueMap& b) {
         at(b, "tmeet[0][0][0].image") = Value("unknown.jpg");
         return "tmeet[0][0][0].image";
     },
     "not in the picture list"},
};

class StoryBrokenBookTest : public ::testing::TestWithParam<BrokenBook> {};

TEST_P(StoryBrokenBookTest, LintNamesThePathOfTheFault) {
    // Has to be a copy: the shipped book is shared between tests, and a reference would carry one
    // case's damage into the next.
    ValueMap book = storytest::shipped().book;
    const std::string path = GetParam().breakIt(book);
    bookLint::Options options;
    // PictureMissingFromTheList depends on this list being given. Options holds just a pointer to
    // it.
    options.pictures = &storytest::shippedPictures();
    const auto issues = bookLint::lint(book, options);
    // One break may set off several rules, so other issues are tolerated. A single issue must
    // match on all three counts, though: an error, at exactly this path, with the fragment in its
    // message.
    const bool found = std::any_of(issues.begin(), issues.end(), [&](const bookLint::Issue& i) {
        return i.severity == bookLint::Severity::Error && i.path == path &&
               i.message.find(GetParam().message) != std::string::npos;
    });
    EXPECT_TRUE(found) << "expected an error at " << path << " saying \"" << GetParam().message
                       << "\"; got:\n"
                       << storytest::listIssues(issues);
}

INSTANTIATE_TEST_SUITE_P(Table, StoryBrokenBookTest, ::testing::ValuesIn(kBrokenBooks),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
