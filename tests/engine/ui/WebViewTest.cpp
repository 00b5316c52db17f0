/*
 * Checks how a web view loads local pages, asks before following a link, reports failures and lays
 * a page out as labels. The fixture writes two small pages to a temporary folder, adds it to the
 * search paths and hooks up callbacks that record the addresses asked about and those that failed.
 * A load is requested first and carried out in a later frame, so tests call frames() before they
 * look at the address, the parsed document or the labels.
 */
#include "engine/ui/WebView.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::test::LogLines;
using engine::ui::test::UiFixture;

namespace fs = std::filesystem;

namespace {

// One link is relative and leads to the second test page; the other leads outside the test folder.
const char* kPrivacy = R"(<html><head><title>Privacy</title></head><body>
<h1>プライバシーポリシー</h1>
<p><a href="other.html">ほかのページへ移動する</a></p>
<p>本文です。<a href="https://example.com/">外部サイト</a>は開きません。</p>
</body></html>)";
const char* kOther = "<title>Other</title><p>別のページ</p>";

// The check of the game's user-report dialog: only the privacy page itself.
bool privacyOnly(const std::string& url) {
    return url.size() >= 20 && url.find("webview/privacy.html") != std::string::npos;
}

class WebViewTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("lumora-webview-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "webview");
        write("webview/privacy.html", kPrivacy);
        write("webview/other.html", kOther);
        // Has to follow the base set-up, which replaces the search paths; the base tear-down
        // restores the saved ones.
        FileUtils::getInstance().addSearchPath(dir_.string());

        web = scene->addChild(WebView::create());
        web->setContentSize({400, 600});
        web->setPosition(120, 300);
        web->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            asked.push_back(url);
            // Reads allow at the time of the call, so a test can change the answer without setting
            // the callback again.
            return allow(url);
        });
        web->setOnDidFailLoading(
            [this](WebView*, const std::string& url) { failed.push_back(url); });
    }
    void TearDown() override {
        // The base class resets the director first, and the files are deleted after that.
        UiFixture::TearDown();
        std::error_code ec;
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode writes the bytes unchanged, including the zero byte one test needs.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string url(const std::string& name) const { return "file://" + (dir_ / name).string(); }

    // The labels the page is shown with.
    std::vector<Label*> labels() const {
        std::vector<Label*> out;
        // The container's children are pages and the labels sit one level below them; the cast
        // skips other kinds of node.
        for (Node* page : web->getInnerContainer()->getChildren()) {
            for (Node* n : page->getChildren()) {
                if (auto* l = dynamic_cast<Label*>(n))
                    out.push_back(l);
            }
        }
        return out;
    }
    // Needs the exact text of the whole label and gives null when there is none.
    Label* labelWithText(const std::string& text) const {
        for (Label* l : labels()) {
            if (l->getString() == text)
                return l;
        }
        return nullptr;
    }
    // A point on the first letter of a label.
    static Vec2 onFirstLetter(const Label* l) {
        // The point is 10 in from the left and 20 below the top in the label's own units; the
        // conversion then applies the page's scale and scroll position.
        return l->convertToWorldSpace({10, l->getContentSize().height - 20});
    }

    WebView* web = nullptr;
    std::function<bool(const std::string&)> allow = privacyOnly;
    std::vector<std::string> asked, failed;

  private:
    fs::path dir_;
};

}  // namespace

TEST_F(WebViewTest, FirstLoadGoesThroughTheCheck) {
    allow = [](const std::string&) { return false; };
    web->loadFile("webview/privacy.html");
    frames();
    EXPECT_EQ(asked, std::vector<std::string>{url("webview/privacy.html")});
    // A refused first load leaves the view as it was, with no address and no content.
    EXPECT_EQ(web->getUrl(), "");
    EXPECT_TRUE(web->getDocument().blocks.empty());
    EXPECT_TRUE(labels().empty());

    allow = privacyOnly;
    web->loadFile("webview/privacy.html");
    frames();
    EXPECT_EQ(web->getUrl(), url("webview/privacy.html"));
    EXPECT_EQ(web->getDocument().title, "Privacy");
    EXPECT_NE(labelWithText("プライバシーポリシー"), nullptr);
}

TEST_F(WebViewTest, CheckSetAfterLoadFileStillApplies) {
    auto other = WebView::create();
    WebView* late = scene->addChild(std::move(other));
    late->setContentSize({400, 600});
    // No callback is set yet at this point. The check still applies because the load waits for the
    // next frame, by which time it is there.
    late->loadFile("webview/privacy.html");
    bool checked = false;
    late->setOnShouldStartLoading([&](WebView*, const std::string&) {
        checked = true;
        return false;
    });
    frames();
    EXPECT_TRUE(checked);
    EXPECT_EQ(late->getUrl(), "");
}

TEST_F(WebViewTest, LinkTapIsCheckedAndRefusedOrFollowed) {
    web->loadFile("webview/privacy.html");
    frames();
    Label* link = labelWithText("ほかのページへ移動する");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->getLetter(0), nullptr);
    EXPECT_EQ(link->getLetter(0)->color, WebView::kLinkColor);
    // Forgets the question asked for the first page, so the list below holds just the one for the
    // link.
    asked.clear();

    tap(onFirstLetter(link));
    frames();
    // The relative link is resolved against the folder of the current page before the check sees
    // it.
    EXPECT_EQ(asked, std::vector<std::string>{url("webview/other.html")});
    EXPECT_EQ(web->getUrl(), url("webview/privacy.html")) << "a refused link changes nothing";
    EXPECT_EQ(web->getDocument().title, "Privacy");
    // The same label object is still there, so the refused link did not rebuild the page.
    EXPECT_EQ(labelWithText("ほかのページへ移動する"), link);

    // A drag that starts on the link scrolls instead of following it.
    asked.clear();
    drag(onFirstLetter(link), onFirstLetter(link) + Vec2(0, 100), 5);
    frames();
    EXPECT_TRUE(asked.empty());

    allow = [](const std::string&) { return true; };
    // Undoes any scrolling left over from the drag before the link is tapped.
    web->jumpToTop();
    tap(onFirstLetter(link));
    frames();
    EXPECT_EQ(web->getUrl(), url("webview/other.html"));
    EXPECT_EQ(web->getDocument().title, "Other");
    EXPECT_NE(labelWithText("別のページ"), nullptr);
}

TEST_F(WebViewTest, PageThatCannotBeReadIsReportedAndShowsNothing) {
    // The length is given because a plain C string would end at the zero byte: 3 + 1 + 1 + 1 + 4 =
    // 10.
    write("webview/binary.html", std::string("<p>a\0b</p>", 10));
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"webview/missing.html", "not found"},
        {"webview/binary.html", "not a text file"},
    };
    allow = [](const std::string&) { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A readable page goes first, so each failure has an address and labels to clear away.
        web->loadFile("webview/privacy.html");
        frames();
        ASSERT_FALSE(labels().empty());
        failed.clear();
        LogLines log;
        web->loadFile(c.file);
        frames();
        EXPECT_TRUE(log.has(LogLevel::Error, c.file));
        EXPECT_TRUE(log.has(LogLevel::Error, c.why));
        EXPECT_EQ(failed.size(), 1u);
        EXPECT_EQ(web->getUrl(), "");
        // Gives the old page one more frame to leave the container before its labels are looked
        // for.
        frames();
        EXPECT_TRUE(labels().empty());
    }
}

TEST_F(WebViewTest, PageIsFormattedAndScaledToTheViewWidth) {
    std::string html = "<h2>見出し</h2><p>";
    // Sixty sentences of 16 characters make 960, enough to wrap into many lines and exceed the
    // view's height.
    for (int i = 0; i < 60; ++i)
        html += "長い段落の文章がここに続きます。";
    html += "</p><ul><li>項目</li></ul>";
    allow = [](const std::string&) { return true; };
    for (bool fit : {true, false}) {
        SCOPED_TRACE(fit ? "scaled to fit" : "laid out at the view's width");
        web->setScalesPageToFit(fit);
        web->loadHTMLString(html);
        frames();
        Label* heading = labelWithText("見出し");
        // Labels come in page order, so the paragraph follows the heading.
        Label* body = labels().at(1);
        ASSERT_NE(heading, nullptr);
        EXPECT_GT(body->getStringNumLines(), 2);
        const float bodyScale = body->getNodeToWorldTransform().a;
        // The matrix entry a is the horizontal scale. Without fitting, the page's part is 1 and
        // the result 0.48; with it, the view's width over the page width is multiplied in.
        EXPECT_FLOAT_EQ(bodyScale, (fit ? 400.0f / WebView::kPageWidth : 1.0f) * 24 / 50);
        EXPECT_GT(heading->getNodeToWorldTransform().a, bodyScale);
        EXPECT_NE(heading->getFont(), body->getFont()) << "headings are bold";
        for (Label* l : labels()) {
            // Turns the label's own box into world coordinates, where the view reaches from x =
            // 120 to 120 + 400 = 520.
            const Rect box =
                l->getNodeToWorldTransform().applyToRect(Rect({0, 0}, l->getContentSize()));
            EXPECT_GE(box.getMinX(), 120);
            EXPECT_LE(box.getMaxX(), 520) << l->getString();
        }
        EXPECT_NE(labelWithText("\u2022"), nullptr) << "list items have bullets";
        EXPECT_GT(web->getInnerContainerSize().height, 600) << "the long page scrolls";
    }
}
