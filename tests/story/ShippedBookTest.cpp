// The book that ships: its source compiles, the lint finds nothing, the file the build
// wrote is the same book, and the game's start-up check accepts it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/FileUtils.h"
#include "game/BookLint.h"
#include "game/BookRules.h"
#include "game/ScenarioBook.h"
#include "tests/story/StoryTestSupport.h"
#include "tools/book/BookWriter.h"

namespace {

TEST(StoryShippedBook, LintFindsNothingInTheSource) {
    bookLint::Options options;
    options.pictures = &storytest::shippedPictures();
    const auto issues = bookLint::lint(storytest::shipped().book, options);
    EXPECT_TRUE(issues.empty()) << storytest::listIssues(issues);
}

TEST(StoryShippedBook, BuiltFileIsTheSameBookAndLintsClean) {
    engine::ValueMap built;
    std::string error;
    ASSERT_TRUE(story::readBook(LUMORA_BOOK_FILE, built, error)) << error;
    // Equal values, types included: integers stay integers and the gauge stays real
    // through libplist.
    EXPECT_TRUE(engine::Value(built) == engine::Value(storytest::shipped().book));
    EXPECT_EQ(built.at("gauge").asValueVector()[0].getType(), engine::Value::Type::Real);
    EXPECT_EQ(built.at("branch")
                  .asValueVector()[0]
                  .asValueVector()[0]
                  .asValueVector()[0]
                  .asValueMap()
                  .at("reply_id")
                  .getType(),
              engine::Value::Type::Integer);
    const auto issues = bookLint::lint(built);
    EXPECT_TRUE(issues.empty()) << storytest::listIssues(issues);
}

TEST(StoryShippedBook, GameStartupCheckAcceptsTheBuiltBook) {
    auto& files = engine::FileUtils::getInstance();
    const std::string savedRoot = files.getResourceRoot();
    const auto savedPaths = files.getSearchPaths();
    files.setResourceRoot(
        std::filesystem::path(LUMORA_BOOK_FILE).parent_path().parent_path().string());
    files.setSearchPaths({""});
    files.addSearchPath("res");
    std::string message;
    const std::shared_ptr<const engine::ValueMap> book = bookLint::loadChecked(message);
    // What the screens take later is what was checked, not another read of the file.
    const bool shared = book == scenarioBook::shared();
    files.setResourceRoot(savedRoot);
    files.setSearchPaths(savedPaths);
    ASSERT_NE(book, nullptr) << message;
    EXPECT_EQ(book->at("name").asValueVector().size(), 7u);
    EXPECT_TRUE(shared);
}

// The writers' names land where the game's fixed rules expect them.
TEST(StoryShippedBook, ReleaseAndDraftSetsSitAtTheirIndexes) {
    const auto& names = storytest::shipped().names;
    EXPECT_EQ(names.sets.at(1).at(3), "regulars");
    EXPECT_EQ(names.sets.at(2).at(2), "numbers");
    EXPECT_EQ(names.sets.at(3).at(10), "boss");
    EXPECT_EQ(names.sets.at(4).at(6), "students");
    EXPECT_EQ(names.sets.at(6).at(9), "drafts");
    // The group marked release in the source is the last one, which the release posts.
    story::Source source;
    std::vector<story::Diagnostic> diagnostics;
    ASSERT_TRUE(story::parseFiles({LUMORA_STORY_DIR}, source, diagnostics));
    for (int f = 1; f <= 6; ++f) {
        std::string release;
        for (const auto& group : source.followers.at(f).specials) {
            if (group.release) {
                release = group.name;
            }
        }
        EXPECT_EQ(names.specials.at(f).back(), release) << "follower " << f;
    }
}

}  // namespace
