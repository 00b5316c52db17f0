/*
 * Answers the commands that report on the run: screen, node tree, texts, screenshots, host calls,
 * log, frame times and sound. The handlers gather state from the session and the game's shared
 * objects and turn it into JSON. Most of them leave the game as it is, but some reports use up
 * what they return: log takes the captured lines and audio clears the recorded calls, so the next
 * such command tells only what came since. What cannot be answered is thrown as CommandError.
 */
#include <cstdlib>

#include "app/headless/CommandHandlers.h"
#include "app/headless/NodeDump.h"
#include "app/headless/NodePath.h"
#include "app/headless/TouchProbe.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/GlyphAtlas.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"
#include "platform/RecordingHost.h"

namespace headless::handlers {

namespace {

// What the player sees: the video overlay while one is up, else the running scene.
engine::Node& shownRoot(Session& session) {
    // The null check lets the callers work with a reference; without a scene or overlay they end
    // in an error reply.
    engine::Node* root = inputRoot(session.director());
    if (!root)
        throw CommandError("no scene is running");
    return *root;
}

// The sound-table id whose file is at path (as Sounds resolves it), or null.
json soundId(const engine::ValueMap& table, const std::string& path) {
    // Table entries are file names while path is already resolved, so each entry is resolved
    // before comparing. Entries that are not strings are skipped. If several ids share a file, the
    // first one the map yields is reported.
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const auto& [id, file] : table) {
        if (file.getType() == engine::Value::Type::String &&
            files.fullPathForFilename(file.asString()) == path) {
            return std::atoi(id.c_str());
        }
    }
    return nullptr;
}

}  // namespace

json screen(Session& session, Args& args) {
    args.end();
    const GameManager& gm = *GameManager::getInstance();
    // The scene may be null: the dynamic_cast then gives null as well and "transition" is false.
    // The screen ids come from GameManager, not from the scene, so they are reported during a
    // transition too.
    engine::Scene* scene = session.director().getRunningScene();
    return {{"ok", true},
            {"screen", gm.currentScreenId},
            {"previous", gm.previousScreenId},
            {"follower", gm.currentFollowerId},
            {"ending_return", gm.endingReturnScreen},
            {"back_target", gm.headerBackTarget},
            {"class", ScreenId::className(gm.currentScreenId)},
            {"transition", dynamic_cast<engine::TransitionScene*>(scene) != nullptr},
            {"overlay", session.director().getOverlay() != nullptr},
            {"background", session.inBackground()}};
}

json tree(Session& session, Args& args) {
    engine::Node& scene = shownRoot(session);
    const std::string path = args.optionalText("PATH");
    if (path.empty())
        return {{"ok", true}, {"tree", describeTree(scene)}};
    std::string error;
    engine::Node* node = findNode(&scene, path, error);
    if (!node)
        throw CommandError(error);
    // The path in the reply is worked out from the node found, so it names the one chosen when the
    // given path, such as "@Label", matches several.
    return {{"ok", true}, {"path", pathOf(&scene, node)}, {"tree", describeTree(*node)}};
}

json find(Session& session, Args& args) {
    const std::string text = args.text("TEXT");
    // Every string contains the empty one, so an empty TEXT would match all nodes that show a
    // text.
    if (text.empty())
        throw CommandError("TEXT is empty");
    return {{"ok", true}, {"matches", findText(shownRoot(session), text)}};
}

json screenshot(Session& session, Args& args) {
    const std::string file = args.text("FILE");
    std::string written, error;
    // "written" is filled in by the session and is what the reply gives, rather than FILE as the
    // caller wrote it.
    if (!session.screenshot(file, written, error))
        throw CommandError(error);
    return {{"ok", true}, {"file", written}};
}

json notifications(Session& session, Args& args) {
    args.end();
    json list = json::array();
    for (const auto& [id, n] : session.host().notifications())
        list.push_back({{"id", n.id}, {"delay", n.delaySeconds}, {"text", n.text}});
    return {{"ok", true}, {"notifications", std::move(list)}};
}

json events(Session& session, Args& args) {
    args.end();
    json list = json::array();
    for (const platform::RecordingHost::Call& call : session.host().takeCalls())
        list.push_back({{"name", call.name}, {"args", call.args}});
    return {{"ok", true}, {"events", std::move(list)}};
}

json log(Session& session, Args& args) {
    args.end();
    // take() sets this before the reply is built. If 20500 lines came since the last take, the
    // reply holds the newest 20000 and dropped is 500.
    std::size_t dropped = 0;
    json lines = json::array();
    for (const LogCapture::Line& line : session.log().take(dropped)) {
        lines.push_back({{"level", LogCapture::levelName(line.level)},
                         {"tag", line.tag},
                         {"message", line.message}});
    }
    return {{"ok", true}, {"lines", std::move(lines)}, {"dropped", dropped}};
}

namespace {

// No atlas counts as 0 pages, so the figure can be asked for before one exists.
int glyphPages() {
    const engine::GlyphAtlas* atlas = engine::Label::getGlyphAtlas();
    return atlas != nullptr ? atlas->pageCount() : 0;
}

}  // namespace

json frameTimes(Session& session, Args& args) {
    const std::optional<std::string> what = args.optionalWord();
    args.end();
    // The word is checked before the window, so a mistyped word gets its own message even in a run
    // without one.
    if (what && *what != "reset")
        throw CommandError("frame-times takes nothing or \"reset\", not \"" + *what + "\"");
    if (!session.hasWindow())
        throw CommandError("frames are timed only in a run with --window");
    FrameTimes& times = session.frameTimes();
    // The reset answers at once with 0 frames and no summary, as there is nothing left to sum up.
    if (what) {
        times.clear();
        return {{"ok", true}, {"frames", 0}};
    }
    const FrameTimes::Summary s = times.summary();
    json slowest = json::array();
    for (const FrameTimes::Slow& f : s.slowest) {
        slowest.push_back({{"cpu_ms", f.cpuMs},
                           {"wall_ms", f.wallMs},
                           {"after", f.after},
                           {"frame_of_switch", f.sinceSwitch}});
    }
    // Mind which fields belong together: longest_wall_ms is the wall time of the frame with the
    // longest CPU time, while longest_wall_after goes with longest_wall_of_all_ms. For one frame
    // of 20 ms CPU and 25 ms wall and another of 5 and 90, longest_ms is 20, longest_wall_ms 25
    // and longest_wall_of_all_ms 90. Entry 0 of switches() is the start of the run and not a
    // switch, hence the 1 taken off: 4 entries are 3 switches.
    return {{"ok", true},
            {"frames", s.frames},
            {"first_ms", s.firstMs},
            {"median_ms", s.medianMs},
            {"p99_ms", s.p99Ms},
            {"longest_ms", s.longestMs},
            {"longest_wall_ms", s.longestWallMs},
            {"median_wall_ms", s.medianWallMs},
            {"p99_wall_ms", s.p99WallMs},
            {"longest_wall_of_all_ms", s.longestWallOfAllMs},
            {"longest_wall_after", s.longestWallAfter},
            {"longest_wall_frame_of_switch", s.longestWallSinceSwitch},
            {"longest_after", s.longestAfter},
            {"longest_frame_of_switch", s.longestSinceSwitch},
            {"switches", times.switches().size() - 1},
            {"peak_resident_kb", s.peakResidentKb},
            {"pictures_resident_kb", engine::TextureCache::getInstance().residentBytes() / 1024},
            {"glyph_pages", glyphPages()},
            {"peak_resident_after", s.peakResidentAfter},
            {"slowest", std::move(slowest)}};
}

json audio(Session& session, Args& args) {
    args.end();
    engine::SilentAudioEngine& audio = session.audio();
    engine::ValueMap table;
    std::string error;
    // The table is read before the recorded calls are touched, so if this fails they are still
    // there for the next audio command.
    if (!engine::FileUtils::getInstance().readValueMap(Sounds::kTableFile, table, error))
        throw CommandError(error);

    json musicStarted = json::array(), effectsStarted = json::array();
    // Only starts of music and effects are listed. Calls of other kinds are passed over, yet
    // cleared with the rest below.
    for (const engine::AudioCall& call : audio.calls()) {
        if (call.kind == engine::AudioCall::Kind::PlayMusic) {
            musicStarted.push_back(
                {{"path", call.path}, {"id", soundId(table, call.path)}, {"loop", call.loop}});
        } else if (call.kind == engine::AudioCall::Kind::PlayEffect) {
            effectsStarted.push_back({{"path", call.path},
                                      {"id", soundId(table, call.path)},
                                      {"loop", call.loop},
                                      {"handle", call.handle}});
        }
    }
    // Must come after the loop, which walks the very list this empties.
    audio.clearCalls();
    const std::string& path = audio.backgroundMusicPath();
    // This is the state at the moment of the command, unlike the lists of starts. With no music
    // path both path and id are null; an id that is null beside a path means the file is not in
    // the sound table.
    json music = {{"playing", audio.isBackgroundMusicPlaying()},
                  {"paused", audio.isBackgroundMusicPaused()},
                  {"path", path.empty() ? json(nullptr) : json(path)},
                  {"id", path.empty() ? json(nullptr) : soundId(table, path)},
                  {"loop", audio.isBackgroundMusicLooping()},
                  {"volume", audio.getBackgroundMusicVolume()}};
    // play_bgm_id is the value in the key-value store, 0 if unset, and is given apart from the
    // music's id so that a script can compare the two.
    return {{"ok", true},
            {"music", std::move(music)},
            {"play_bgm_id",
             engine::KeyValueStore::getInstance().getIntegerForKey(saveKey::kPlayBgmId, 0)},
            {"music_started", std::move(musicStarted)},
            {"effects_started", std::move(effectsStarted)}};
}

}  // namespace headless::handlers
