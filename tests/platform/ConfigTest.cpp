/*
 * Checks how platform::Config gets its values: built-in defaults, then a "key = value" file, then
 * LUMORA_* environment variables, each overriding the one before. The fixture removes those
 * variables and points XDG_CONFIG_HOME at a temporary directory, so a test sees only the settings
 * it makes itself. Most tests write a file, pass its path to Config::load and look at the filled
 * Config or the error text. An empty path selects the default file, which may be absent, while a
 * file named outright must exist. A malformed file or variable makes the load fail with a message
 * saying where the problem is.
 */
#include "platform/Config.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/render/LogCapture.h"
#include "tests/platform/PlatformTestSupport.h"

namespace {

using platform::Config;
using platformtest::ScopedEnv;
using platformtest::writeFile;

// Isolates each test from the settings of the machine it runs on. A key added to Config needs its
// variable in the list below, or a value set in the developer's shell would override the test's
// file.
class ConfigTest : public platformtest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* name :
             {"LUMORA_AD_SERVER_URL", "LUMORA_AD_CREDENTIAL", "LUMORA_AD_REQUEST_TIMEOUT",
              "LUMORA_VIDEO_APP_ID", "LUMORA_VIDEO_READY", "LUMORA_SUPPORT_MAIL",
              "LUMORA_SOCIAL_PAGE_URL", "LUMORA_STORE_WEB_HOST", "LUMORA_ANALYTICS_FILE"}) {
            // The variables must be unset and not merely empty, because an empty variable still
            // overrides the file, as the environment test shows.
            env_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        }
        // The default path now lies in the temporary directory, so loading with an empty path
        // cannot pick up the user's real file.
        env_.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", dir_.string()));
    }

    // The file name is fixed, so a second call in the same test replaces the first file. Mode 0600
    // keeps the warning about a readable credential out of tests that are not about it.
    std::string confFile(const std::string& content) {
        std::string path = file("lumora.conf");
        writeFile(path, content);
        chmod(path.c_str(), 0600);
        return path;
    }

    // Holds the overrides until the fixture is destroyed, so that they last for the whole test
    // body.
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};

// The layout varies on purpose: spaces around keys and values, none around one "=", a comment
// after a tab, and a carriage return at the end of the last line. None of it may reach the values.
TEST_F(ConfigTest, ReadsEveryKeyAroundCommentsAndBlankLines) {
    const std::string path = confFile(
        "# Lumora settings\n"
        "\n"
        "ad_server_url = https://ads.example.org/\n"
        "  ad_credential=dXOdmcazLCVlf29zKA==  \n"
        "ad_request_timeout = 3\n"
        "video_app_id = 00112233445566778899AaBb\n"
        "\t# indented comment\n"
        "video_ready = false\n"
        "support_mail = help@example.net\n"
        "social_page_url = https://social.example.net/lumora#top\n"
        "store_web_host = shop.example.net:8443\n"
        "analytics_file = /var/tmp/events.jsonl\r\n");
    Config config;
    std::string error;
    ASSERT_TRUE(Config::load(path, config, error)) << error;
    EXPECT_EQ(config.adServerUrl, "https://ads.example.org");  // trailing "/" dropped
    // Only the first "=" separates key from value; the two at the end belong to the credential.
    EXPECT_EQ(config.adCredential, "dXOdmcazLCVlf29zKA==");
    EXPECT_EQ(config.adRequestTimeout, 3);
    EXPECT_EQ(config.videoAppId, "00112233445566778899AaBb");
    EXPECT_FALSE(config.videoReady);
    EXPECT_EQ(config.supportMail, "help@example.net");
    // A "#" opens a comment only at the start of a line; inside a value it is kept.
    EXPECT_EQ(config.socialPageUrl, "https://social.example.net/lumora#top");
    EXPECT_EQ(config.storeWebHost, "shop.example.net:8443");
    EXPECT_EQ(config.analyticsFile, "/var/tmp/events.jsonl");
}

TEST_F(ConfigTest, AByteOrderMarkOpensTheFile) {
    const std::string bom = "\xEF\xBB\xBF";
    // The default address, expected where a file sets none. It is not empty, so it cannot be
    // mistaken for the "" that marks a refused file.
    const std::string unset = Config().supportMail;
    struct Case {
        std::string content;
        std::string mail;  // "": refused
    };
    const Case cases[] = {
        {bom + "support_mail = help@example.net\n", "help@example.net"},
        {bom + "# settings\r\nsupport_mail = help@example.net\r\n", "help@example.net"},
        {bom + "\n", unset},
        {bom, unset},
        // Only at the very start: anywhere else it is part of the key.
        {"# settings\n" + bom + "support_mail = help@example.net\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Config config;
        std::string error;
        const bool loaded = Config::load(confFile(c.content), config, error);
        if (c.mail.empty()) {
            EXPECT_FALSE(loaded);
            // The misplaced mark stands before the key on the second line, hence ":2:".
            EXPECT_NE(error.find(":2: unknown key"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(loaded) << error;
            EXPECT_EQ(config.supportMail, c.mail);
        }
    }
}

TEST_F(ConfigTest, DefaultsHoldNoServerNoCredentialAndPlaceholders) {
    const Config defaults;
    EXPECT_EQ(defaults.adServerUrl, "");
    EXPECT_EQ(defaults.adCredential, "");
    // The default id has the length the parser demands of a configured one, 24 characters.
    EXPECT_EQ(defaults.videoAppId.size(), 24u);
    EXPECT_NE(defaults.supportMail.find("example."), std::string::npos);
    EXPECT_NE(defaults.socialPageUrl.find("example."), std::string::npos);
    EXPECT_NE(defaults.storeWebHost.find("example."), std::string::npos);

    // Missing default file: defaults. A comment-only file: defaults too.
    Config config;
    // Changed beforehand to show that a successful load starts from the defaults and does not keep
    // what the caller's Config held.
    config.supportMail = "changed@example.org";
    std::string error;
    // The empty path means the default file, and its absence is no error.
    ASSERT_TRUE(Config::load("", config, error)) << error;
    EXPECT_EQ(config.supportMail, defaults.supportMail);
    ASSERT_TRUE(Config::load(confFile("# nothing\n\n"), config, error)) << error;
    EXPECT_EQ(config.videoAppId, defaults.videoAppId);
}

// An absolute XDG_CONFIG_HOME is used as it is. A relative one is ignored, as the XDG base
// directory rules require, and the path falls back to .config under HOME.
TEST_F(ConfigTest, DefaultPathFollowsXdgConfigHome) {
    EXPECT_EQ(Config::defaultPath(), (dir_ / "lumora" / "lumora.conf").string());
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(Config::defaultPath(), "/home/someone/.config/lumora/lumora.conf");
}

TEST_F(ConfigTest, DefaultFileIsReadWhenPresent) {
    // The fixture creates no lumora directory, so it has to exist before the file can be written.
    std::filesystem::create_directories(dir_ / "lumora");
    writeFile(Config::defaultPath(), "support_mail = me@example.org\n");
    Config config;
    std::string error;
    ASSERT_TRUE(Config::load("", config, error)) << error;
    EXPECT_EQ(config.supportMail, "me@example.org");
}

TEST_F(ConfigTest, MalformedFilesNameFileLineAndProblem) {
    struct Case {
        const char* content;
        const char* where;    // ":<line>:"
        const char* problem;  // part of the message
    };
    const Case cases[] = {
        {"# ok\nfavourite_colour = red\n", ":2:", "unknown key \"favourite_colour\""},
        {"support_mail = a@b\njust some words\n", ":2:", "expected \"key = value\""},
        {"video_ready = yes\n", ":1:", "video_ready: expected true or false"},
        {"video_ready = True\n", ":1:", "expected true or false"},
        {"\n\nvideo_app_id = 1234\n", ":3:", "video_app_id: expected 24 hexadecimal"},
        {"video_app_id = 0123456789abcdef0123456g\n", ":1:", "hexadecimal"},
        {"ad_server_url = ftp://ads.example.org\n", ":1:", "ad_server_url: expected an http"},
        {"ad_server_url = https:///\n", ":1:", "ad_server_url: expected an http"},
        {"ad_credential = two words\n", ":1:", "ad_credential: the credential must not"},
        {"ad_request_timeout = 0\n", ":1:", "ad_request_timeout: expected a positive whole"},
        {"support_mail = nobody\n", ":1:", "support_mail: expected a mail address"},
        {"social_page_url =\n", ":1:", "social_page_url: expected an http"},
        {"store_web_host = https://shop.example.org\n", ":1:", "store_web_host: expected a host"},
        {"analytics_file = events.jsonl\n", ":1:", "analytics_file: expected an absolute path"},
        {"video_ready = true\nvideo_ready = false\n", ":2:", "\"video_ready\" is set twice"},
        {"= value\n", ":1:", "unknown key \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string path = confFile(c.content);
        Config config;
        // A value that is neither the default nor in any of the files, so the last check notices a
        // Config that was reset or partly filled before the error.
        config.supportMail = "kept@example.org";
        std::string error;
        EXPECT_FALSE(Config::load(path, config, error));
        // rfind from position 0 matches only at the start: the message must open with the path and
        // the line number.
        EXPECT_EQ(error.rfind(path + c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(config.supportMail, "kept@example.org");  // untouched on failure
    }
}

// Unlike the default file, a file asked for by name may not be missing, and a directory in its
// place is refused as well.
TEST_F(ConfigTest, NamedFileMustExistAndBeAFile) {
    Config config;
    std::string error;
    const std::string missing = file("absent.conf");
    EXPECT_FALSE(Config::load(missing, config, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    EXPECT_FALSE(Config::load(dir_.string(), config, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(ConfigTest, EnvironmentBeatsFileAndIsChecked) {
    const std::string path = confFile(
        "ad_server_url = https://file.example.org\n"
        "video_ready = true\n"
        "support_mail = file@example.org\n");
    // Set but empty differs from unset: the empty value wins over the file's server address.
    ScopedEnv server("LUMORA_AD_SERVER_URL", "");  // set but empty: no server
    ScopedEnv ready("LUMORA_VIDEO_READY", "false");
    ScopedEnv host("LUMORA_STORE_WEB_HOST", "env.example.org");
    Config config;
    std::string error;
    ASSERT_TRUE(Config::load(path, config, error)) << error;
    EXPECT_EQ(config.adServerUrl, "");
    EXPECT_FALSE(config.videoReady);
    EXPECT_EQ(config.storeWebHost, "env.example.org");
    // Its variable is unset, so the file's value stays.
    EXPECT_EQ(config.supportMail, "file@example.org");

    // Variables pass the same checks as file entries. The path and its content are unchanged and
    // loaded a moment ago, so this variable alone makes the load fail, and the message names it.
    ScopedEnv badId("LUMORA_VIDEO_APP_ID", "xyz");
    EXPECT_FALSE(Config::load(path, config, error));
    EXPECT_NE(error.find("LUMORA_VIDEO_APP_ID"), std::string::npos) << error;
    EXPECT_NE(error.find("hexadecimal"), std::string::npos) << error;
}

TEST_F(ConfigTest, ReadableCredentialFileWarnsWithoutTheCredential) {
    const char* secret = "c2AvgiS5EoKqC0KdnG==";
    const std::string path = confFile(std::string("ad_credential = ") + secret + "\n");
    Config config;
    std::string error;
    {
        // This block ends the first capture before the file's mode changes, so the warning
        // expected below lands in a fresh one.
        engine::test::LogCapture log;
        ASSERT_TRUE(Config::load(path, config, error)) << error;  // 0600: quiet
        EXPECT_TRUE(log.others.empty() && log.errors.empty());
    }
    chmod(path.c_str(), 0644);
    engine::test::LogCapture log;
    ASSERT_TRUE(Config::load(path, config, error)) << error;
    // Loose permissions only cause a warning; the credential is still loaded.
    EXPECT_EQ(config.adCredential, secret);
    ASSERT_EQ(log.others.size(), 1u);
    EXPECT_NE(log.others[0].find("chmod 600"), std::string::npos);
    // Logs may be read by others, so the warning must not repeat the credential itself.
    EXPECT_FALSE(log.saw(secret));

    // A readable file without a credential is nobody's concern.
    const std::string plain = confFile("support_mail = a@b\n");
    // The same mode that caused the warning above, so the silence expected here is due to the file
    // holding no credential.
    chmod(plain.c_str(), 0644);
    engine::test::LogCapture quiet;
    ASSERT_TRUE(Config::load(plain, config, error)) << error;
    EXPECT_TRUE(quiet.others.empty());
}

}  // namespace
