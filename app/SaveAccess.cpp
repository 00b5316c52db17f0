/*
 * Settles whether the game may start on its save, and tells the player when it may not. openSave
 * takes the lock on the save directory first and looks at the store only afterwards, so a second
 * copy is turned away before it gets the store. What comes back is the lock together with either
 * permission to proceed or an exit code. A sealed store, one whose save is there but unreadable,
 * goes to the player in a window and is played without saving otherwise.
 */
#include "app/SaveAccess.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/MessageBox.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr const char* kTitle = "Lumora";

// Stderr gets the message in both modes; the box is added only in a window.
void tellSecondCopy(bool windowed, const std::string& directory) {
    std::fprintf(stderr,
                 "lumora: Lumora is already running with the save in %s; "
                 "quit that copy first\n",
                 directory.c_str());
    if (windowed) {
        engine::showMessageBox(kTitle,
                               "Lumora はこのセーブデータですでに起動しています。\n"
                               "起動中の Lumora をお使いください。\n\n"
                               "保存先: " +
                                   directory);
    }
}

// Asks until the save can be read or the player chooses; false: quit.
bool askAboutUnreadableSave(engine::KeyValueStore& store) {
    // Each failed retry leaves the store sealed, so the question comes up again with the error
    // read afresh from openReport().
    while (store.isSealed()) {
        const std::string text =
            "セーブデータを読み込めませんでした。\n"
            "データは消さずにそのまま残してあります。\n"
            "ほかのプログラムが使っていないか、読み取りの権限があるかを確かめてから、"
            "もう一度お試しください。\n\n" +
            store.openReport().error;
        const int choice =
            engine::askMessageBox(kTitle, text, {"もう一度試す", "保存せずに遊ぶ", "終了"});
        // Answers follow the order of the labels: 0 tries again, 1 plays without saving, and 2
        // falls through to the return below as false, which quits.
        if (choice == 0) {
            store.retryOpen();
            continue;
        }
        // The message box cannot be shown: play on as headless does.
        return choice == 1 || choice == engine::kMessageBoxNotShown;
    }
    // Reached once the store is no longer sealed, as after a retry that worked.
    return true;
}

}  // namespace

SaveAccess openSave(bool windowed) {
    SaveAccess access;
    const std::string path = engine::KeyValueStore::defaultPath();
    const std::string directory = std::filesystem::path(path).parent_path().string();
    engine::SaveDirectoryLock::Outcome outcome{};
    std::string error;
    access.lock = engine::SaveDirectoryLock::acquire(directory, outcome, error);
    if (outcome == engine::SaveDirectoryLock::Outcome::Taken) {
        tellSecondCopy(windowed, directory);
        // proceed is still false here, so this code ends the program.
        access.exitCode = 2;
        return access;
    }
    if (outcome == engine::SaveDirectoryLock::Outcome::Unknown) {
        // The store meets the same trouble and says what it means for the save.
        engine::logWarning("main", "%s", error.c_str());
    }

    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const engine::StoreOpenReport report = store.openReport();
    if (report.recovered) {
        engine::logWarning("main", "save file was damaged (%s); kept as %s, started anew",
                           report.problem.c_str(), report.keptAs.c_str());
    }
    if (store.isSealed()) {
        if (windowed && !askAboutUnreadableSave(store)) {
            access.exitCode = 0;
            return access;
        }
        // Asked a second time because a retry in the message box may have opened the save; the
        // notice is for a store that is still sealed.
        if (store.isSealed()) {
            std::fprintf(stderr,
                         "lumora: %s.\nlumora: playing without saving; the save file is left "
                         "as it is\n",
                         store.openReport().error.c_str());
        }
    } else if (!report.available) {
        engine::logWarning("main", "save file unavailable (%s); progress is kept in memory",
                           report.error.c_str());
    }
    access.proceed = true;
    return access;
}
