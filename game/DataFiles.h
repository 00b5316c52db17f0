#pragma once

#include <string>
#include <vector>

// The files the game loads from its data folder (res/), by the names it asks for them
// with. The launch check (game/DataCheck.h) goes through them before the first screen,
// and the asset tests check the build against them.
namespace dataFiles {

// Every layout file a screen, bar or dialog builds from ("res/Header.csb").
const std::vector<std::string>& layouts();
// The atlas indexes every screen preloads, in order ("res/common.plist").
const std::vector<std::string>& preloadedAtlases();
// One sprite frame of each atlas page that the screens of a first start are sure to show
// soon, in the order they come: the loading screen, the opening, the profile set-up and
// its icons, the dialogs, and the pages the timeline, the conversations and the tabs
// share. Their pages are decoded ahead on the worker thread.
const std::vector<std::string>& decodedAheadFrames();
// Of those, one frame of each page every main screen shows (the timeline, the
// conversations, the tabs and their dialogs): their pages stay resident once drawn.
const std::vector<std::string>& keptResidentFrames();
// The font descriptors labels are drawn in.
const std::vector<std::string>& fonts();
// The particle files the opening and the credits add.
const std::vector<std::string>& particles();
// Pictures loaded on their own, outside the atlases.
const std::vector<std::string>& pictures();
// The page the user-report dialog shows.
inline constexpr const char* kPrivacyPage = "webview/privacy.html";
// The folder the scenario book's pictures ("image") are loaded from: "jpg/<name>".
inline constexpr const char* kBookPictureFolder = "jpg/";

}  // namespace dataFiles
