// The profile editor keeps what the player typed: what its fields show when 決定 is
// pressed is saved, a refused id stays in its field, and the name's limit shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/headless/DirectoryTest.h"
#include "tests/headless/LumoraRun.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNameField = "ProfileLayer/bg/@EditBox[0]";
constexpr const char* kIdField = "ProfileLayer/bg/@EditBox[1]";

class ProfileEditor : public SessionTest {
  protected:
    // The opening's profile page, with the name field emptied and focused.
    void openOpeningEditor() {
        ASSERT_EQ((*this)("wait-screen 2 20")["ok"], true);
        (*this)("advance 12");
        ASSERT_EQ((*this)("tap OpScene/btnOk")["ok"], true) << game->transcript();
        (*this)("advance 0.5");
        ASSERT_EQ((*this)(std::string("tap ") + kNameField)["ok"], true) << game->transcript();
        for (int i = 0; i < 3; ++i)
            (*this)("key backspace");
    }
};

TEST_F(ProfileEditor, TheNameStillBeingComposedOrConfirmedOnceIsSaved) {
    struct Case {
        const char* name;
        std::vector<std::string> typing;
        const char* saved;
    };
    const Case cases[] = {
        // 決定 pressed while the input method still composes the name.
        {"composing", {"compose みどり"}, "みどり"},
        // One Enter only confirms the input method's text; 決定 follows at once.
        {"one enter", {"compose みどり", "key return", "text 緑"}, "緑"},
        // Past the limit the counter turns red first; the save keeps seven characters.
        {"too long", {"text 東京", "compose 特許許可聞く"}, "東京特許許可聞"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = std::make_unique<LumoraSession>(
            dir, std::vector<std::string>{"--save-dir", (dir / c.name).string()});
        openOpeningEditor();
        for (const std::string& line : c.typing)
            ASSERT_EQ((*this)(line)["ok"], true) << game->transcript();
        (*this)("advance 0.1");
        if (std::string(c.name) == "too long") {
            const nlohmann::json counter = (*this)("tree ProfileLayer/bg/labelNameCount");
            EXPECT_EQ(counter["tree"]["text"], "8/7") << counter;
        }
        ASSERT_EQ((*this)("tap ProfileLayer/bg/btnOk")["ok"], true) << game->transcript();
        (*this)("advance 0.5");
        EXPECT_EQ((*this)("get user_name")["value"], c.saved);
    }
}

TEST_F(ProfileEditor, ARefusedIdStaysInItsFieldWithTheMessageAndNothingIsSaved) {
    openOpeningEditor();
    ASSERT_EQ((*this)("text ゆき")["ok"], true);
    ASSERT_EQ((*this)(std::string("tap ") + kIdField)["ok"], true);
    ASSERT_EQ((*this)("text 日")["ok"], true);
    // Return on the id field refuses it and keeps it.
    EXPECT_EQ((*this)("key return")["text"], "homu_homu日");
    (*this)("advance 0.5");
    EXPECT_EQ((*this)("find IDは半角英数字")["matches"].size(), 1u);
    ASSERT_EQ((*this)("tap-text OK")["ok"], true) << game->transcript();
    (*this)("advance 0.5");
    // 決定 refuses it again and leaves the editor open with what was typed.
    ASSERT_EQ((*this)("tap ProfileLayer/bg/btnOk")["ok"], true) << game->transcript();
    (*this)("advance 0.5");
    EXPECT_EQ((*this)(std::string("tree ") + kIdField)["tree"]["text"], "homu_homu日");
    EXPECT_EQ((*this)(std::string("tree ") + kNameField)["tree"]["text"], "ゆき");
    EXPECT_EQ((*this)("get user_name")["value"], "zoz") << "nothing saved yet";
}

TEST_F(ProfileEditor, FromMyPageItClosesWithoutSaving) {
    for (const char* line :
         {"set tutorial_end bool true", "set user_name string ゆき", "switch-screen 13",
          "wait-screen 13 5", "advance 0.5", "tap btnProfile", "advance 0.5"})
        ASSERT_EQ((*this)(line)["ok"], true) << line << "\n" << game->transcript();
    ASSERT_EQ((*this)(std::string("tap ") + kNameField)["ok"], true);
    ASSERT_EQ((*this)("text あ")["ok"], true);
    ASSERT_EQ((*this)("tap ProfileLayer/bg/btnClose")["ok"], true) << game->transcript();
    (*this)("advance 0.5");
    EXPECT_EQ((*this)("find プロフィール設定")["matches"].size(), 0u) << "the editor is gone";
    EXPECT_EQ((*this)("get user_name")["value"], "ゆき");
}

}  // namespace
}  // namespace headless::test
