// SVG templates: parameters, fallbacks, nested part includes, and errors that name what
// is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/atlas/SvgTemplate.h"

namespace {

// Gives each test its own directory of small parts, which expand passes as the one place to look
// for includes. The parts cover a parameter without a fallback, an XML declaration, a part that
// includes itself and an empty file.
class SvgTemplate : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("svg_template_test_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left, so that old files can't be
        // picked up as parts.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        write("hair_bob.svg", "<path d='bob' fill='{{hair_col}}'/>");
        write("hair_long.svg", "<path d='long' fill='{{hair_col}}'/>");
        write("with_decl.svg", "<?xml version=\"1.0\"?><g>{{x|1}}</g>");
        write("loop.svg", "<g>{{>loop.svg}}</g>");
        write("empty.svg", "");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before anything reads it.
        std::ofstream(dir_ / name) << text;
    }
    // "face.svg" is just the name the text goes by in errors; no such file is written. out is set
    // on failure too, and files is filled if the caller passes a vector.
    bool expand(const std::string& text, const atlas::Params& params, std::string& out,
                std::string& error, std::vector<std::string>* files = nullptr) {
        atlas::Expansion e;
        const bool ok = atlas::expandTemplate(text, "face.svg", params, {dir_.string()}, e, error);
        out = e.text;
        if (files)
            *files = e.files;
        return ok;
    }

    std::filesystem::path dir_;
};

TEST_F(SvgTemplate, ExpandsEachKindOfToken) {
    struct Case {
        const char* what;
        std::string text;
        atlas::Params params;
        std::string expected;
    };
    // Results are expanded again. In the part chosen by a parameter, {{hair}} gives "long" first,
    // then hair_long.svg is read, and its own {{hair_col}} becomes #333. A title whose value is
    // {{name}} ends as the value of name.
    const std::vector<Case> cases = {
        {"plain text stays", "<svg/>", {}, "<svg/>"},
        {"parameter", "fill='{{c}}'", {{"c", "#fff"}}, "fill='#fff'"},
        {"two parameters", "{{a}}-{{b}}", {{"a", "1"}, {"b", "2"}}, "1-2"},
        {"fallback used", "{{c|#000}}", {}, "#000"},
        {"fallback unused", "{{c|#000}}", {{"c", "#123"}}, "#123"},
        {"empty fallback", "[{{c|}}]", {}, "[]"},
        {"fallback is a parameter", "{{c|{{d}}}}", {{"d", "x"}}, "x"},
        {"part chosen by a parameter",
         "{{>hair_{{hair}}.svg}}",
         {{"hair", "long"}, {"hair_col", "#333"}},
         "<path d='long' fill='#333'/>"},
        {"value holding a token", "{{title}}", {{"title", "{{name}}"}, {"name", "ほむ"}}, "ほむ"},
        {"part's XML declaration dropped", "{{>with_decl.svg}}", {}, "<g>1</g>"},
        {"empty part", "a{{>empty.svg}}b", {}, "ab"},
        {"stray closing braces kept", "a }} b {{c}}", {{"c", "1"}}, "a }} b 1"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        ASSERT_TRUE(expand(c.text, c.params, out, error)) << c.what << ": " << error;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST_F(SvgTemplate, ReportsEveryPartItRead) {
    std::string out, error;
    std::vector<std::string> files;
    ASSERT_TRUE(expand("{{>hair_bob.svg}}{{>hair_bob.svg}}{{>with_decl.svg}}",
                       {{"hair_col", "#000"}}, out, error, &files))
        << error;
    // Three includes of two different parts give two entries, in the order of first use. The
    // ASSERT guards the indexing below.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0].find("hair_bob.svg"), std::string::npos);
    EXPECT_NE(files[1].find("with_decl.svg"), std::string::npos);
}

TEST_F(SvgTemplate, ErrorsNameTheSourceAndTheProblem) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> mentions;
    };
    // No parameters are set for these cases. Even when the trouble sits inside a part, the error
    // has to name face.svg, the template that led there.
    const std::vector<Case> cases = {
        {"unset parameter", "<g fill='{{skin}}'/>", {"face.svg", "skin"}},
        {"unset parameter inside a part", "{{>hair_bob.svg}}", {"face.svg", "hair_col"}},
        {"missing part", "{{>hair_afro.svg}}", {"face.svg", "hair_afro.svg"}},
        {"part including itself", "{{>loop.svg}}", {"face.svg", "expanding"}},
        {"unclosed token", "<g>{{oops</g>", {"face.svg", "unclosed"}},
    };
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_FALSE(expand(c.text, {}, out, error)) << c.what;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(SvgTemplate, ReadsSetsAndRefusesMalformedLines) {
    write("sets.txt",
          "# palette\n[global]\nblue = #2099fe\n\n[follower01]\nname = ひなた＠こもれび珈琲\n"
          "hair = bun\n");
    std::map<std::string, atlas::Params> sets;
    std::string error;
    ASSERT_TRUE(atlas::readSets((dir_ / "sets.txt").string(), sets, error)) << error;
    // operator[] adds an empty set for a missing name, so a section that wasn't read shows up as a
    // failed comparison and not as a crash.
    EXPECT_EQ(sets["global"]["blue"], "#2099fe");
    EXPECT_EQ(sets["follower01"]["name"], "ひなた＠こもれび珈琲");
    EXPECT_EQ(sets["follower01"]["hair"], "bun");

    const std::vector<std::pair<std::string, std::string>> bad = {
        {"blue = #fff\n", ":1:"},
        {"[a]\nno equals sign\n", ":2:"},
        {"[a]\n = value\n", ":2:"},
        {"[unclosed\n", ":1:"},
    };
    for (const auto& [text, mention] : bad) {
        write("bad.txt", text);
        // Each bad file starts from an empty map, with nothing left from sets.txt or the case
        // before.
        sets.clear();
        EXPECT_FALSE(atlas::readSets((dir_ / "bad.txt").string(), sets, error)) << text;
        EXPECT_NE(error.find("bad.txt" + mention), std::string::npos) << error;
    }
}

}  // namespace
