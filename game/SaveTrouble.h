#pragma once

#include <string>

namespace engine {
class KeyValueStore;
struct StoreFlushReport;
}  // namespace engine

// Tells the player when the save file cannot be written (the disk is full, the file
// system went read-only ...). The game plays on meanwhile: the store keeps every change
// in memory and the per-second tick flushes again, so nothing is lost once the disk
// recovers.
//
// A trouble lasts from a failed flush to the next one that succeeds. The player is
// told once per trouble, by a message dialog on the screen on show, and the reason is
// logged with the file's name. The notice waits for a screen that can carry it (none
// during a screen transition or on the credits roll, whose message dialog leads on to
// the timeline); if that screen goes away before the player closed the dialog, the next
// one shows it again. A trouble that ends and comes back later is told again.
namespace saveTrouble {

// The notice's text.
extern const char* const kNotice;
// Told once at launch: the save there could not be read, so this session is not saved.
extern const char* const kNotSavedNotice;
// Told once at launch: the save was damaged and moved aside ("%s": the folder it is in;
// its file name follows on the next line).
extern const char* const kDamagedNotice;

// Starts listening to store's flushes (the application object calls it at launch). A
// store that could not open its file at all counts as in trouble from the start. What
// the store found at launch is told too, once: a damaged save moved aside (and where
// it is kept), or a save that could not be read and so is not written this session.
void watch(engine::KeyValueStore& store);
// Stops listening and forgets the trouble (for tests, before their store or director
// is reset).
void unwatch();

// The listener's work, on the main thread: a flush's outcome. watch() has the store
// deliver every report here through the main-thread task queue.
void onFlush(const engine::StoreFlushReport& report);

// Whether a trouble is running now.
bool inTrouble();

}  // namespace saveTrouble
