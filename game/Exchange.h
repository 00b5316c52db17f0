#pragma once

#include <string>

#include "game/Book.h"

namespace engine {
class KeyValueStore;
}

// The rules of one exchange of a conversation, over the save store and the book only:
// what the player's pick stores and what it leads to. The screens show the result
// (the row, the flying effect, the dialogs, the switch to an ending); nothing here
// builds a node, so the rules can be called and tested on their own.
namespace exchange {

// What a choice does, from its book record.
enum class Move {
    Cool,   // fire_flag 0: the gauge falls by 5
    Warm,   // fire_flag 1: it rises by 2
    Oil,    // fire_flag 2: it rises by 5
    Block,  // the follower blocks the player
    End,    // the conversation ends: the gauge decides how
    None,   // block or end written but false: only the answer follows
};

// Where the pick leaves the conversation.
enum class Outcome {
    Goes,         // on to the answer
    Blocked,      // the follower has blocked the player (the answer leads to game over)
    Cleared,      // followers 1 to 5: the normal end
    MailClosed,   // follower 6's mail cleared: no more mail, the credits are due
    TrueEnding,   // follower 7 cleared
    Flamed,       // followers 1 to 5: the flaming ending
    FlamedQuiet,  // follower 7 flamed: shown as a normal end, with no ending of its own
};

struct Pick {
    Move move = Move::None;
    Outcome outcome = Outcome::Goes;
    int fireFlag = -1;      // the choice's fire_flag, -1 when it has none
    std::string replyLine;  // the packed record stored as the player's reply
    float gaugeBefore = 0;
    float gaugeAfter = 0;      // as stored, with the reply line
    bool answerDue = false;    // the follower answers after the wait
    int releasedFollower = 0;  // the follower the pick released (0: none)
    bool mailDue = false;      // it was the last of the five flamings: follower 6 comes next
};

// The answer's wait after a pick, whatever the book's span says.
inline constexpr int kAnswerWaitSeconds = 3;

// Moves a choice record makes (block and end before the fire flag, as the book reads).
Move moveOf(const book::Choice& choice);

// Stores the gauge move of a fire flag for follower (clamped to 0..100; the caller
// flushes) and returns the new gauge.
float storeGaugeMove(engine::KeyValueStore& store, int follower, int fireFlag);

// The player picks choice `index` of choice set `set` of follower `follower`; `choice`
// is that record of the book. Stores the reply line with its gauge move, the release
// it causes, the outcome's flags and tmeets and the answer's wait, flushing once for
// the reply and its gauge so that they reach the save together. An ending is decided
// by the gauge as stored: below 60 clears, 60 or more flames.
Pick pick(engine::KeyValueStore& store, const book::Book& book, int follower, int set, int index,
          const book::Choice& choice, const std::string& date, long long now);

// A follower's answer to the player's last reply.
struct Answer {
    bool delivered = false;      // false: there was no reply of the player's to answer
    std::string line;            // the follower's reply line stored
    int replyId = -1;            // branch_tmeet[f-1][replyId]
    bool blocks = false;         // the answered choice blocked the player: game over follows
    bool offersChoices = false;  // the answer leads to its next choice set
};

// Delivers follower's answer: stores its reply line and posts its special tmeets
// (flushing once). The answered choice and the answer come from the book; when either
// is missing, nothing is stored and the book path is logged.
Answer deliverAnswer(engine::KeyValueStore& store, const book::Book& book, int follower,
                     const std::string& date, long long now);

// The choice set offered after an answer: its index in branch[f-1] and its records.
// The choice set that follows follower's answer branch_tmeet[f-1][replyId] (its
// branch_id). Without choices, with the book path logged, when the book lacks the
// answer, its branch_id or the set it names.
book::Offer choicesAfter(const book::Book& book, int follower, int replyId);

// What undoing the last exchange left (the rewarded video's re-send).
struct Undo {
    bool undone = false;   // false: nothing to undo (only the opening message is there)
    int kept = 0;          // reply lines left
    int lastReplyId = -1;  // the answer the conversation now stands at
};

// Takes back the player's last reply and its answer, if it came: the reply-line count
// goes down by one or two, the follower unblocks, and the answer's special tmeets are
// withdrawn from the timeline (the newest of each within the newest 30 visible
// entries).
Undo undoLastExchange(engine::KeyValueStore& store, const book::Book& book, int follower);

// Restarts follower's conversation from its opening message (a retry): the outcome
// flags and the block are cleared, the gauge goes back to the book's, every reply line
// but the first goes, and the restart time hides what was posted before it.
void restart(engine::KeyValueStore& store, const book::Book& book, int follower, long long now);

// Whether entry is a post of a follower whose conversation stands flamed, which the
// lists leave out (a special tmeet shown as a mob's is not the follower's own).
bool isLumora(const engine::KeyValueStore& store, const book::Book& book, const std::string& entry);

}  // namespace exchange
