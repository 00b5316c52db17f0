#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The story source: the scenario book as writers keep it, in plain text files
// (assets/story/*.story), with names instead of indexes. docs/story-format.md describes
// the format; this is its parser. The parser only builds the model and reports what is
// malformed line by line; resolving names into indexes is the compiler's work.
namespace story {

struct Location {
    std::string file;
    int line = 0;
    int column = 0;
};

// "file:line:column"
std::string toString(const Location& where);

struct Diagnostic {
    Location where;
    std::string message;
    bool warning = false;
};

// "file:line:column: error: message"
std::string toString(const Diagnostic& diagnostic);

struct Text {
    std::string text;
    Location where;
    bool present = false;
};

// key=value or a bare flag on an item or element line.
struct Attribute {
    std::string key;
    std::string value;
    bool hasValue = false;
    Location where;
};

struct Name {
    std::string name;
    Location where;
    bool present() const { return !name.empty(); }
};

// A tmeet record: an item of a list, an ordinary tmeet, a first tmeet.
struct Post {
    Location where;
    Text text;
    std::vector<Attribute> attributes;
};

struct Reply {
    std::string name;  // "opening" for the opening message
    Location where;
    Name next;  // the choice set offered after it
    Post post;  // its text and record attributes (special=, count= among them)
};

struct Choice {
    Location where;
    std::string effect;  // cool, warm, hot, neutral, block, end
    Location effectWhere;
    Name reply;
    std::vector<Attribute> attributes;  // special=, count=, instant
    Text button;
    Text sent;
};

struct ChoiceSet {
    std::string name;
    Location where;
    bool release = false;  // the set of the release chain
    bool drafts = false;   // the mail's unsent drafts
    std::deque<Choice> choices;
};

// A special group or a detail thread.
struct Group {
    std::string name;
    Location where;
    bool release = false;
    std::deque<Post> posts;
};

struct List {
    Location where;  // the header line; file 0 when never written
    std::deque<Post> posts;
};

struct Follower {
    int id = 0;
    Location where;
    Text name, handle, profile, homeProfile, normalEnd;
    std::optional<int> gauge;
    Location gaugeWhere;
    std::optional<Post> firstTmeet;
    std::optional<Reply> opening;
    std::deque<Reply> replies;
    std::deque<ChoiceSet> sets;
    std::map<int, List> groups;  // ordinary tmeets by group
    std::deque<Group> specials;
    std::deque<Group> threads;
    List endTmeets;
    List reactions;
};

struct Mob {
    std::string name;
    Location where;
    int id = 0;  // 11..19 for timeline mobs; 0: a crowd account, numbered by the compiler
    Text display, handle;
    std::deque<Post> posts;
};

struct Source {
    std::vector<std::string> files;
    std::map<int, Follower> followers;
    std::deque<Mob> mobs;
    List ads;
    std::deque<Text> news, hints;
    Location newsWhere, hintsWhere;
    std::map<std::string, Text> dialog;  // not_movie, game_over00..04, end_roll_after
    Text notice, share, packageName, blockHome;
};

// Parses one file's text into the source, appending to what earlier files gave.
void parse(const std::string& file, const std::string& text, Source& source,
           std::vector<Diagnostic>& diagnostics);

// Reads and parses files in order. A directory stands for its *.story files, sorted by
// name. Returns false when a file cannot be read (reported as a diagnostic).
bool parseFiles(const std::vector<std::string>& paths, Source& source,
                std::vector<Diagnostic>& diagnostics);

}  // namespace story
