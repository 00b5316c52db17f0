#pragma once

// The handlers of the command table, by concern: time, lifecycle and the save store
// (Commands.cpp), input (InputCommands.cpp), reports of the game's state
// (ReportCommands.cpp).
#include <nlohmann/json.hpp>

#include "app/headless/CommandArgs.h"
#include "app/headless/Session.h"

namespace headless::handlers {

using json = nlohmann::ordered_json;

json tap(Session& session, Args& args);
json tapText(Session& session, Args& args);
json tapAt(Session& session, Args& args);
json drag(Session& session, Args& args);
json wheel(Session& session, Args& args);
json text(Session& session, Args& args);
json compose(Session& session, Args& args);
json key(Session& session, Args& args);

json screen(Session& session, Args& args);
json tree(Session& session, Args& args);
json find(Session& session, Args& args);
json screenshot(Session& session, Args& args);
json notifications(Session& session, Args& args);
json events(Session& session, Args& args);
json log(Session& session, Args& args);
json audio(Session& session, Args& args);
json frameTimes(Session& session, Args& args);

// Throws when moving the clock by seconds would leave the times the save store can
// hold (it keeps them as 32-bit seconds), which would store wrapped times.
void checkClockMove(Session& session, double seconds);

// The current screen id and the frames and Unix time now, added to replies that let
// time pass.
void addTime(Session& session, json& reply);

}  // namespace headless::handlers
