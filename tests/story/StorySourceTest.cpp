// The story source: what the compiler makes of the writers' names, and the errors it
// reports, each at file:line:column.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/BookLint.h"
#include "tests/story/StoryTestSupport.h"
#include "tools/book/StoryTool.h"

namespace {

using engine::Value;

// The order of the blocks in this source is what the index checks below count on, so moving,
// adding or removing a set, reply or special group shifts the expected numbers. It writes follower
// 1 alone, with one set marked release, one special group marked release, and one choice each for
// cool, warm, neutral, block, hot and plain endings.
const char* kFollower = R"(follower 1
name | ひなた
id | hinata
gauge 40
profile | カフェの店主
home_profile | カフェの店主です
normal_end | ありがとう、[NAME]さん
first_tmeet rt=2 | はじめまして

opening -> greet
| こんにちは

choices greet
- cool -> kind
  > やさしい返事
- warm -> curious instant
  > 気になる返事
  | 気になる返事の、送られた文
- end special=closing
  > おわり

reply kind -> chain
| ありがとう
reply curious -> later special=opened count=1
| えっと

choices later
- neutral -> kind
  > うなずく

# Written second, but the release chain puts it at index 3.
choices chain release
- block -> gone
  > ひどい返事
- hot -> kind
  > あおる返事
- end
  > さようなら

choices third
- cool -> kind
  > 三つめ

reply gone
| ブロックします

special hello release
- | リリース
special opened
- mob=passer | 見てた
- | ひらいた
special closing
- | おわり

mob passer
name | 通りすがり
id | passer
)";

// Reads the compiled result from two sides: the name lists, keyed by the follower's id (1), and
// the book's arrays, where the same follower sits at index 0. In a path such as branch[0][3][0]
// the indexes are follower, choice set, choice.
TEST(StorySource, NamesBecomeTheBooksIndexes) {
    const auto built = storytest::build(kFollower);
    const auto& c = built.compiled;
    // Sets in source order around the release set's fixed index 3.
    EXPECT_EQ(c.names.sets.at(1), (std::vector<std::string>{"greet", "later", "third", "chain"}));
    // The release group goes last; the others keep their order.
    EXPECT_EQ(c.names.specials.at(1), (std::vector<std::string>{"opened", "closing", "hello"}));
    // The opening takes reply index 0 although no reply block names it, so the written replies
    // count from 1: kind 1, curious 2, gone 3.
    EXPECT_EQ(c.names.replies.at(1),
              (std::vector<std::string>{"opening", "kind", "curious", "gone"}));

    // A copy, because storytest::at takes a non-const map while built is const.
    engine::ValueMap book = c.book;
    EXPECT_EQ(storytest::at(book, "branch_tmeet[0][0].branch_id").asInt(), 0);
    // Reply 1 (kind) leads to "chain", and the book must hold the set's final index, 3, not its
    // place in the source, which would give 2.
    EXPECT_EQ(storytest::at(book, "branch_tmeet[0][1].branch_id").asInt(), 3);
    const auto& cool = storytest::at(book, "branch[0][0][0]").asValueMap();
    EXPECT_EQ(cool.at("fire_flag").asInt(), 0);
    // "kind" is index 1 because the opening holds 0.
    EXPECT_EQ(cool.at("reply_id").asInt(), 1);
    EXPECT_EQ(cool.at("span").asInt(), 3);                   // a wait by default
    EXPECT_EQ(cool.at("tmeet").asString(), "やさしい返事");  // sent as the button says
    const auto& warm = storytest::at(book, "branch[0][0][1]").asValueMap();
    EXPECT_EQ(warm.at("tmeet").asString(), "気になる返事の、送られた文");
    EXPECT_EQ(warm.count("span"), 0u);  // instant
    const auto& ending = storytest::at(book, "branch[0][0][2]").asValueMap();
    EXPECT_TRUE(ending.at("end").asBool());
    EXPECT_EQ(ending.at("reply_id").asInt(), 0);  // never delivered
    // "closing" is the third group in the source, but with the release group "hello" moved to the
    // end it follows "opened" (0) and becomes 1.
    EXPECT_EQ(ending.at("special_id").asInt(), 1);
    EXPECT_EQ(ending.at("special_count").asInt(), 1);  // the whole group by default
    EXPECT_EQ(ending.count("fire_flag"), 0u);
    // storytest::at throws on a missing path, so this also checks that a neutral choice carries an
    // explicit end value of false.
    EXPECT_FALSE(storytest::at(book, "branch[0][1][0].end").asBool());  // neutral
    EXPECT_TRUE(storytest::at(book, "branch[0][3][0].block").asBool());
    // Reply 2 is "curious". Its group "opened" holds two tmeets, so the 1 here comes from the
    // written count=1 and not from the whole-group default.
    EXPECT_EQ(storytest::at(book, "branch_tmeet[0][2].special_count").asInt(), 1);
    // Crowd accounts take the free ids below the timeline's 11..19.
    EXPECT_EQ(storytest::at(book, "special_tmeet[0][0][0].mob_id").asInt(), 1);
    // The mob's id is 1 and its name sits at index 0: ids count from 1, the array from 0.
    EXPECT_EQ(storytest::at(book, "name_mob[0]").asString(), "通りすがり");
    EXPECT_EQ(storytest::at(book, "first_tmeet[0].rt").asInt(), 2);
    // The source writes a whole number, 40, yet the book must hold it as a real.
    EXPECT_EQ(storytest::at(book, "gauge[0]").getType(), Value::Type::Real);
}

// One row of the error table. The name doubles as the test's name in GoogleTest, so it has to be
// unique, not empty and made of ASCII letters and digits only.
struct SourceError {
    const char* name;
    const char* text;
    const char* expected;  // "test.story:line:column: error: ..." (a prefix of the line)
};

// Test names and failure messages show the case by its name.
void PrintTo(const SourceError& c, std::ostream* os) {
    *os << c.name;
}

// Each text is cut down to what its error needs, so a row may raise further errors too; "flower
// 1", for one, writes no follower at all. Lines and columns count from 1: in "opening -> nowhere"
// eleven characters come before the name, hence 2:12.
const SourceError kSourceErrors[] = {
    {"UnknownLine", "follower 1\nfrobnicate\n",
     "test.story:2:1: error: unknown line \"frobnicate\" in follower 1"},
    {"UnknownSection", "flower 1\n", "test.story:1:1: error: unknown line \"flower\""},
    {"FollowerOutOfRange", "follower 8\n", "test.story:1:1: error: follower needs its id, 1 to 7"},
    {"FollowerWrittenTwice", "follower 2\n\nfollower 2\n",
     "test.story:3:1: error: follower 2 is already written at test.story:1:1"},
    {"UnresolvedChoiceSet", "follower 1\nopening -> nowhere\n| やあ\n",
     "test.story:2:12: error: no choice set \"nowhere\" in follower 1"},
    {"UnresolvedReply", "follower 1\nchoices c\n- cool -> ghost\n  > ボタン\n",
     "test.story:3:11: error: no reply \"ghost\" in follower 1"},
    {"ReplyWrittenTwice", "follower 1\nreply a\n| 一\nreply a\n| 二\n",
     "test.story:4:7: error: reply a is already written"},
    {"TextThatBelongsToNothing", "  | 浮いた文\n",
     "test.story:1:3: error: this text line belongs to nothing"},
    {"ButtonOutsideAChoice", "follower 1\nreply a\n> ボタン\n",
     "test.story:3:1: error: this button text line belongs to nothing"},
    {"UnknownEffect", "follower 1\nchoices c\n- spicy -> a\n",
     "test.story:3:3: error: unknown effect \"spicy\""},
    {"ChoiceWithoutItsReply", "follower 1\nchoices c\n- cool\n  > ボタン\n",
     "test.story:3:1: error: a choice needs the reply it gets"},
    {"ChoiceWithoutItsButton", "follower 1\nreply a\n| あ\nchoices c\n- cool -> a\n",
     "test.story:5:1: error: needs its button text"},
    {"SpecialOnAChoiceThatDoesNotEnd",
     "follower 1\nreply a\n| あ\nspecial s\n- | 投稿\nchoices c\n- cool -> a special=s\n  > "
     "ボタン\n",
     "test.story:7:13: error: only an ending choice posts a special group"},
    {"ReleaseSetOfAFollowerWhoReleasesNobody", "follower 5\nchoices c release\n",
     "test.story:2:9: error: follower 5's conversation releases nobody"},
    {"DraftsOutsideTheMail", "follower 1\nchoices c drafts\n",
     "test.story:2:9: error: only the mail (follower 6) has drafts"},
    {"ReleaseSetWithTooFewSetsBeforeIt", "follower 3\nchoices a\nchoices b release\n",
     "test.story:3:9: error: this set must be choice set 10, so the follower needs at least 10 "
     "other choice sets (it has 1)"},
    {"UnknownMob", "follower 1\nspecial s\n- mob=ghost | 誰か\n",
     "test.story:3:3: error: no mob \"ghost\""},
    {"CountThatIsNotANumber", "follower 1\ntmeets 0\n- rt=lots | 投稿\n",
     "test.story:3:3: error: rt needs a whole number"},
    {"AttributeOfAnotherKind", "follower 1\ntmeets 0\n- url=https://a.example/ | 投稿\n",
     "test.story:3:3: error: \"url\" is not an attribute of an ordinary tmeet"},
    {"ReactionWithoutItsMob", "follower 1\nreactions\n- | 炎上\n",
     "test.story:3:1: error: a crowd reaction needs mob=NAME"},
    {"TimelineMobIdOutOfRange", "mob matome 20\n",
     "test.story:1:12: error: a timeline mob's id is 11 to 19"},
    {"MissingFollower", "", "test.story:1:1: error: follower 1 is not written"},
};

class StorySourceErrorTest : public ::testing::TestWithParam<SourceError> {};

// Passes when at least one diagnostic starts with the expected text, so additional errors and
// longer messages do not fail a row.
TEST_P(StorySourceErrorTest, ReportsFileLineAndColumn) {
    // No file name is passed, so build uses its default, "test.story", which is how each expected
    // line begins.
    const auto built = storytest::build(GetParam().text);
    EXPECT_FALSE(built.ok);
    const std::string expected = GetParam().expected;
    bool found = false;
    for (const auto& d : built.diagnostics) {
        // rfind with position 0 can only match at the very start, which makes this a starts-with
        // test.
        found = found || story::toString(d).rfind(expected, 0) == 0;
    }
    EXPECT_TRUE(found) << "expected: " << expected << "\ngot:\n"
                       << storytest::listDiagnostics(built.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Table, StorySourceErrorTest, ::testing::ValuesIn(kSourceErrors),
                         [](const auto& p) { return std::string(p.param.name); });

// A lint issue found in the compiled book is reported at the source line it came from.
TEST(StorySource, LintIssuesPointAtTheSourceLine) {
    // Also compared with the paths built in the loop below and expected at the head of the issue
    // line, so all of them must be put together in the same way.
    const std::string file = std::string(LUMORA_STORY_DIR) + "/01_hinata.story";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    // Must match the shipped story exactly, indentation included; if that button is reworded, the
    // ASSERT below stops the test and this text needs the new wording.
    const std::string line = "  > かわいい！ねこ？飲むのがもったいない";
    const std::size_t at = source.find(line);
    ASSERT_NE(at, std::string::npos);
    // Counts the line breaks before the match and adds 1, so a match on the first line gives 1.
    const int lineNumber =
        1 + static_cast<int>(
                std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    // The new text has no line break, so lineNumber stays right. Ninety letters at the 54.0 em
    // expected below come to 0.6 em each, well over the 22.7 em the button holds.
    source.replace(at, line.size(), "  > " + std::string(90, 'w'));

    story::Source parsed;
    std::vector<story::Diagnostic> diagnostics;
    // All the files go into the same parsed source, since the compile asserted below needs every
    // follower written.
    for (const char* name :
         {"00_world.story", "01_hinata.story", "02_milka.story", "03_kakaricho.story",
          "04_rei.story", "05_seiron.story", "06_nokoribi.story", "07_homu.story"}) {
        const std::string path = std::string(LUMORA_STORY_DIR) + "/" + name;
        if (path == file) {
            // Parses the changed text from memory under the shipped file's path, so positions name
            // the real file while nothing on disk is altered.
            story::parse(path, source, parsed, diagnostics);
        } else {
            ASSERT_TRUE(story::parseFiles({path}, parsed, diagnostics));
        }
    }
    story::Input input;
    // The compiled member starts out empty and has to be created before it is dereferenced for
    // compile.
    input.compiled.emplace();
    ASSERT_TRUE(story::compile(parsed, *input.compiled, diagnostics))
        << storytest::listDiagnostics(diagnostics);
    input.book = input.compiled->book;
    const auto issues = bookLint::lint(input.book);
    // An ASSERT, because issues.front() below needs a list that is not empty.
    ASSERT_EQ(bookLint::errorCount(issues), 1u) << storytest::listIssues(issues);
    // The issue names a book path, follower index 0, set 1, choice 0, and issueLine turns it back
    // into a source position. Column 5 is where the button text begins, after two spaces, the '>'
    // and one more space.
    EXPECT_EQ(story::issueLine(issues.front(), input),
              file + ":" + std::to_string(lineNumber) +
                  ":5: error: branch[0][1][0].choice: a line is 54.0 em wide, the choice button "
                  "holds 22.7 em (break the line)");
}

}  // namespace
