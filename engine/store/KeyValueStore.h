#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/StoreTypes.h"

namespace engine {

class SaveDatabase;

// The persistent key-value store that holds the game's progress (the save store).
//
// Values are typed (bool, 32-bit int, float, string) under string keys and live in one
// SQLite file (see SaveDatabase for its layout). The whole store is loaded into memory
// when it opens, so reads never touch the disk. Writes change the cache and mark the key
// dirty; flush() writes only the dirty keys, in one transaction. A failed flush keeps
// them dirty, so a later flush writes them: nothing is lost while the game goes on.
//
// Reading a key stored under another type converts (see StoreValue for the rules); a
// missing or deleted key gives the default.
//
// Every method may be called from any thread. Reads and writes take a short lock on
// the cache and never wait for the disk; flush() and checkpoint() are serialised with
// each other and hold the cache lock only to copy the dirty values and to mark them
// clean, so the main thread keeps reading and writing while a worker flushes.
//
// The store holds its file exclusively while it is open: one store per file. Another
// store on the same file, in this process or in a second copy of the game, finds it
// locked and runs in memory (see below) until the first one closes.
//
// A file whose content cannot be used (not a database, damaged, wrong schema) is moved
// aside as "<file>.corrupt-<unix time>" and a fresh store starts; openReport() says what
// happened so that the game can tell the player. Being unable to open, read or write a
// file says nothing about its content: such a file is never moved aside.
//
// A save file that is there but cannot be read (locked by another program, no
// permission, a sidecar that cannot be used, an I/O error) is never written either: what
// the store holds did not come from it, and writing it would put a fresh game over the
// player's. The store is then sealed (openReport().unreadable): it keeps everything in
// memory for its whole life, every flush fails at once without touching the disk, and
// the file stays as it was for the next store that can read it. retryOpen() tries again
// before anything was built on the empty store.
//
// When no file is there and none can be created (no directory, a regular file in the
// way), the store runs in memory and every flush tries to open the file again; once it
// can, a file found there meanwhile joins the cache (keys written meanwhile keep their
// newer values) and the pending writes go out. A sound file that can only be read (a
// read-only file, directory or file system) is read all the same, so that the game goes
// on from it in memory, and is written once it can be.
class KeyValueStore {
  public:
    static constexpr const char* kFileName = "save.db";

    // Opens (or creates) the store at path; its directory is created when missing.
    // Never throws for a bad or missing file: see openReport().
    explicit KeyValueStore(std::string path);
    // Flushes pending writes (a failure is logged), then closes the file.
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store of the game, opened on first use at defaultPath(). It is never
    // destroyed (so it cannot be used after its destruction at exit); the game flushes
    // and checkpoints it when it goes to the background and at quit.
    static KeyValueStore& getInstance();
    // Where getInstance() opens the store (e.g. from --save-dir or --save). Call before
    // the first getInstance(); later calls are ignored with a warning.
    static void setDefaultPath(std::string path);
    // The path set by setDefaultPath(), or else standardPath().
    static std::string defaultPath();
    // $XDG_DATA_HOME/lumora/save.db; $HOME/.local/share/lumora/save.db when
    // XDG_DATA_HOME is unset, empty or relative. Creates the lumora directory (0700).
    static std::string standardPath();

    bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
    int getIntegerForKey(std::string_view key, int defaultValue = 0) const;
    float getFloatForKey(std::string_view key, float defaultValue = 0.0f) const;
    std::string getStringForKey(std::string_view key, std::string_view defaultValue = {}) const;
    // Reads the string under key into out, reusing out's storage (for scans over many
    // keys); false, with out left empty, when the key is missing or not a string.
    bool copyStringForKey(std::string_view key, std::string& out) const;
    // The value as stored, with its type; nullopt when the key is missing.
    std::optional<StoreValue> getValueForKey(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    std::size_t keyCount() const;
    std::vector<std::string> allKeys() const;  // sorted bytewise

    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setFloatForKey(std::string_view key, float value);
    void setStringForKey(std::string_view key, std::string_view value);
    void deleteValueForKey(std::string_view key);

    // Writes every key changed since the last successful flush, in one transaction.
    // Returns false when that failed (the keys stay pending; lastError() says why) or
    // when no file is open and it still cannot be opened.
    bool flush();
    // Flushes, then moves the WAL into the database file and truncates it. For going to
    // the background and for quitting.
    bool checkpoint();
    // Keys changed (or deleted) and not yet written.
    std::size_t pendingWriteCount() const;

    // For a sealed store: forgets everything it holds and opens the file again, as a new
    // store would. True when the file is open now (the store is no longer sealed). For
    // the launch, before the game reads the store.
    bool retryOpen();
    // The store could not read the save file there and will never write it.
    bool isSealed() const;

    // Called with the outcome of every flush() or checkpoint() that fails, and of the
    // first one that writes the file again after failures (a flush with nothing to
    // write does not end them, unless it opened the file again), so that the
    // game can tell the player once per trouble and withdraw the notice. Runs on the
    // thread that flushed, after the store's locks are released: it may use the store.
    // Replaces the previous observer; an empty function removes it. Not called by the
    // destructor's last flush.
    using FlushObserver = std::function<void(const StoreFlushReport&)>;
    void setFlushObserver(FlushObserver observer);
    // Rows SQLite inserted, updated or deleted in the last successful flush (0 when it
    // had nothing to write), for diagnostics.
    std::size_t lastFlushRowCount() const;

    const std::string& path() const { return path_; }
    // Whether a file is open, so that flushes reach the disk.
    bool isPersistent() const;
    // The outcome of opening the file (updated when a flush had to open it later).
    StoreOpenReport openReport() const;
    // Why the last flush or checkpoint failed; empty once the file is written again.
    std::string lastError() const;

  private:
    // Lookup by std::string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    struct Entry {
        StoreValue value;
        std::uint64_t version = 0;  // write counter at the last change
        bool present = false;       // false: a deletion not yet written (a tombstone)
        bool queued = false;        // listed in dirty_
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using Node = Map::value_type;

    const Entry* findPresent(std::string_view key) const;
    Entry& touch(std::string_view key);
    bool connectLocked();
    bool flushLocked();
    void noteFailure(const std::string& error);
    void noteSuccess();
    bool failingNow() const;
    // What the observer hears of a flush that ended with ok, given whether the store was
    // failing before it: nullopt unless it failed or ended the failures. Counts the
    // flush.
    std::optional<StoreFlushReport> outcomeLocked(bool ok, bool wasFailing);
    void notify(const std::optional<StoreFlushReport>& report);

    const std::string path_;

    // Held for every use of the database: flush, checkpoint, (re)opening. Taken before
    // cacheMutex_ when both are needed.
    std::mutex dbMutex_;
    std::unique_ptr<SaveDatabase> database_;

    mutable std::mutex cacheMutex_;
    Map map_;
    // Entries changed since they were last handed to a flush. Nodes of an unordered_map
    // keep their address, and only a flush erases nodes (tombstones it wrote).
    std::vector<Node*> dirty_;
    std::uint64_t writeCounter_ = 0;
    std::size_t presentCount_ = 0;
    std::size_t lastFlushRows_ = 0;
    StoreOpenReport report_;
    std::string lastError_;
    bool failing_ = false;
    bool persistent_ = false;
    bool sealed_ = false;
    std::uint64_t flushCount_ = 0;

    std::mutex observerMutex_;
    std::shared_ptr<const FlushObserver> observer_;
};

}  // namespace engine
