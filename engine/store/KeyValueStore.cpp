/*
 * Keeps saved values in a map in memory and writes the changed ones to a SaveDatabase in batches.
 * Getters and setters touch only the map, under cacheMutex_; a setter also queues the key's node
 * in dirty_, which flush copies and writes while holding dbMutex_ alone. Where both mutexes are
 * needed, dbMutex_ is taken first. A file that cannot be opened leaves the store working in
 * memory: a later flush tries again, unless the file was unreadable, which seals the store until
 * retryOpen succeeds in opening it.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/XdgDirs.h"
#include "engine/store/SaveDatabase.h"

namespace engine {

namespace {

constexpr const char* kTag = "Store";

// Function-local statics are built on first use, so the path can be set even while other static
// objects are being initialised.
std::mutex& defaultPathMutex() {
    static std::mutex m;
    return m;
}

std::string& overridePath() {
    static std::string path;
    return path;
}

std::atomic<bool> instanceCreated{false};

}  // namespace

// A failed open does not fail the construction: connectLocked records and logs it, and the store
// goes on in memory. The count needs cacheMutex_ again because connectLocked has released it by
// then.
KeyValueStore::KeyValueStore(std::string path)
    : path_(std::move(path)), database_(std::make_unique<SaveDatabase>(path_)) {
    std::lock_guard<std::mutex> dbLock(dbMutex_);
    if (connectLocked()) {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        logInfo(kTag, "save store %s open with %zu keys", path_.c_str(), presentCount_);
    }
}

// Makes a last attempt to write what is pending. It calls flushLocked since dbMutex_ is already
// held here, so the observer hears nothing of this flush.
KeyValueStore::~KeyValueStore() {
    std::lock_guard<std::mutex> dbLock(dbMutex_);
    if (isSealed()) {
        logWarning(kTag,
                   "save store %s closed without saving %zu changes: its file could not "
                   "be read, and is left as it was",
                   path_.c_str(), pendingWriteCount());
    } else if (pendingWriteCount() > 0 && !flushLocked()) {
        logError(kTag, "save store %s closed with %zu unsaved changes", path_.c_str(),
                 pendingWriteCount());
    }
    database_.reset();
}

// The instance is never deleted, so the destructor's last flush does not run for it: its changes
// reach the file only through flush or checkpoint.
KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore* const instance = [] {
        // Set before the path is read, so that a later setDefaultPath is refused with a warning
        // instead of being silently without effect.
        instanceCreated.store(true);
        return new KeyValueStore(defaultPath());
    }();
    return *instance;
}

void KeyValueStore::setDefaultPath(std::string path) {
    if (instanceCreated.load()) {
        logWarning(kTag, "save store already open; ignoring the path %s", path.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(defaultPathMutex());
    overridePath() = std::move(path);
}

// An empty override counts as none, so setDefaultPath with an empty string brings back the
// standard path.
std::string KeyValueStore::defaultPath() {
    {
        std::lock_guard<std::mutex> lock(defaultPathMutex());
        if (!overridePath().empty())
            return overridePath();
    }
    return standardPath();
}

std::string KeyValueStore::standardPath() {
    const std::filesystem::path directory =
        xdgBaseDirectory("XDG_DATA_HOME", ".local/share") / "lumora";
    std::string error;
    if (!createPrivateDirectory(directory, error)) {
        // Only a warning: the path is returned all the same, and opening the file there then
        // succeeds or reports its own error.
        logWarning(kTag, "cannot create the save directory %s: %s", directory.c_str(),
                   error.c_str());
    }
    return (directory / kFileName).string();
}

// The caller holds cacheMutex_ and uses the pointer only while it does. A deleted key whose
// tombstone still waits to be written counts as missing.
const KeyValueStore::Entry* KeyValueStore::findPresent(std::string_view key) const {
    auto it = map_.find(key);
    if (it == map_.end() || !it->second.present)
        return nullptr;
    return &it->second;
}

// The default stands in only for a missing key; a value stored under another type goes through
// asBool. The integer, float and string getters work the same way.
bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    const Entry* entry = findPresent(key);
    return entry ? entry->value.asBool() : defaultValue;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    const Entry* entry = findPresent(key);
    return entry ? entry->value.asInt() : defaultValue;
}

float KeyValueStore::getFloatForKey(std::string_view key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    const Entry* entry = findPresent(key);
    return entry ? entry->value.asFloat() : defaultValue;
}

std::string KeyValueStore::getStringForKey(std::string_view key,
                                           std::string_view defaultValue) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    const Entry* entry = findPresent(key);
    return entry ? entry->value.asString() : std::string(defaultValue);
}

// Unlike getStringForKey this converts nothing: a value of another type gives false and an empty
// out. Assigning into out lets a caller that reads repeatedly reuse its buffer.
bool KeyValueStore::copyStringForKey(std::string_view key, std::string& out) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    const Entry* entry = findPresent(key);
    if (entry == nullptr || entry->value.type != StoreValueType::String) {
        out.clear();
        return false;
    }
    out.assign(entry->value.stringValue);
    return true;
}

std::optional<StoreValue> KeyValueStore::getValueForKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    const Entry* entry = findPresent(key);
    if (!entry)
        return std::nullopt;
    return entry->value;
}

bool KeyValueStore::hasKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return findPresent(key) != nullptr;
}

std::size_t KeyValueStore::keyCount() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return presentCount_;
}

std::vector<std::string> KeyValueStore::allKeys() const {
    std::vector<std::string> keys;
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        keys.reserve(presentCount_);
        for (const Node& node : map_) {
            if (node.second.present)
                keys.push_back(node.first);
        }
    }
    // Sorted because the map has no useful order, and after the lock is released so that other
    // threads do not wait for it.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Marks a key as changed and present, creating it if needed; the caller holds cacheMutex_ and then
// fills in the value. The queued flag keeps a node in dirty_ once however often it changes, so
// three sets before a flush write one row, with the last value. The version grows with each
// change, which lets a flush tell whether an entry is still the one it copied.
KeyValueStore::Entry& KeyValueStore::touch(std::string_view key) {
    auto it = map_.find(key);
    if (it == map_.end())
        it = map_.try_emplace(std::string(key)).first;
    Node& node = *it;
    Entry& entry = node.second;
    entry.version = ++writeCounter_;
    if (!entry.queued) {
        entry.queued = true;
        dirty_.push_back(&node);
    }
    if (!entry.present) {
        entry.present = true;
        ++presentCount_;
    }
    return entry;
}

void KeyValueStore::setBoolForKey(std::string_view key, bool value) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    touch(key).value = StoreValue::ofBool(value);
}

void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    touch(key).value = StoreValue::ofInteger(value);
}

void KeyValueStore::setFloatForKey(std::string_view key, float value) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    touch(key).value = StoreValue::ofFloat(value);
}

void KeyValueStore::setStringForKey(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    StoreValue& stored = touch(key).value;
    // The entry may be new or hold another type; it must become a string before its text is
    // assigned.
    if (stored.type != StoreValueType::String)
        stored = StoreValue::ofString({});
    stored.stringValue.assign(value);  // reuses the old string's buffer
}

void KeyValueStore::deleteValueForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // A key missing from the cache still gets a tombstone: it may be on disk (a row that
    // was not loaded), or, while no file is open, in the file a later flush opens.
    Entry& entry = touch(key);
    // touch has just made the key present, so the count must drop again: with 5 keys, deleting a
    // missing one goes 5, 6, 5, and deleting an existing one 5, 5, 4.
    entry.present = false;
    --presentCount_;
    entry.value = StoreValue{};
}

std::size_t KeyValueStore::pendingWriteCount() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return dirty_.size();
}

bool KeyValueStore::isPersistent() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return persistent_;
}

StoreOpenReport KeyValueStore::openReport() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return report_;
}

std::size_t KeyValueStore::lastFlushRowCount() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return lastFlushRows_;
}

std::string KeyValueStore::lastError() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return lastError_;
}

// Opens the file and merges its rows into the map. The caller holds dbMutex_ but not cacheMutex_,
// which is taken only after the open, so getters and setters do not wait for the disk.
bool KeyValueStore::connectLocked() {
    std::vector<SaveDatabase::Row> rows;
    StoreOpenReport report;
    const bool ok = database_->open(rows, report);

    std::lock_guard<std::mutex> lock(cacheMutex_);
    map_.reserve(map_.size() + rows.size());
    for (SaveDatabase::Row& row : rows) {
        auto it = map_.find(std::string_view(row.key));
        if (it == map_.end()) {
            // A queued tombstone is kept here too, so a key deleted while the file was closed does
            // not come back with its old row.
            it = map_.try_emplace(std::move(row.key)).first;
        } else if (it->second.queued) {
            continue;  // written while no file was open: the newer value wins
        }
        Entry& entry = it->second;
        if (!entry.present) {
            entry.present = true;
            ++presentCount_;
        }
        entry.value = std::move(row.value);
    }
    report_ = std::move(report);
    persistent_ = ok;
    // Only an unreadable file seals the store; after any other failure the database stays closed
    // and the next flush tries to open it again.
    sealed_ = !ok && report_.unreadable;
    if (sealed_) {
        lastError_ = report_.error;
        logError(kTag, "%s; the file is left as it is, and this session is kept in memory only",
                 report_.error.c_str());
    } else if (!ok) {
        noteFailure(report_.error);  // logged once however often a flush tries again
    }
    return ok;
}

bool KeyValueStore::isSealed() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return sealed_;
}

// Gives a sealed store another try at its file; one that is not sealed just answers whether it is
// persistent.
bool KeyValueStore::retryOpen() {
    std::lock_guard<std::mutex> dbLock(dbMutex_);
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        if (!sealed_)
            return persistent_;
        // Values set while sealed are dropped, so that they cannot overwrite the rows about to be
        // read. The map and dirty_ are cleared together because dirty_ points at the map's nodes.
        map_.clear();
        dirty_.clear();
        presentCount_ = 0;
        lastError_.clear();
        failing_ = false;
    }
    if (!connectLocked())
        return false;
    std::lock_guard<std::mutex> lock(cacheMutex_);
    logInfo(kTag, "save store %s open with %zu keys", path_.c_str(), presentCount_);
    return true;
}

// Writes the queued changes in three steps: copy them under cacheMutex_, write without it, then
// settle each entry under it again. The caller holds dbMutex_ throughout, which keeps a second
// flush from erasing nodes that this one still points at.
bool KeyValueStore::flushLocked() {
    if (isSealed())
        return false;
    const bool reopened = !database_->isOpen();
    if (reopened && !connectLocked())
        return false;

    std::vector<SaveDatabase::Change> changes;
    std::vector<std::pair<Node*, std::uint64_t>> taken;
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        if (dirty_.empty()) {
            lastFlushRows_ = 0;
            // Nothing to write proves nothing about a file that failed (a checkpoint
            // that failed after the last write): the trouble ends with the next write.
            // A file that has just opened again is usable.
            if (reopened)
                noteSuccess();
            return true;
        }
        changes.reserve(dirty_.size());
        taken.reserve(dirty_.size());
        for (Node* node : dirty_) {
            Entry& entry = node->second;
            // The key is read without the lock below: a node's key never changes and
            // nodes are erased only by a flush, which cannot run beside this one.
            changes.push_back({node->first, entry.present, entry.value});
            taken.emplace_back(node, entry.version);
            // Cleared before the write, so that a setter running during it queues the node afresh
            // and its newer value goes out with the next flush.
            entry.queued = false;
        }
        dirty_.clear();
    }

    std::string error;
    std::size_t rowsChanged = 0;
    const bool ok = database_->write(changes, rowsChanged, error);

    std::lock_guard<std::mutex> lock(cacheMutex_);
    if (ok)
        lastFlushRows_ = rowsChanged;
    // After a failure the entries return to the queue. After a success a tombstone is erased, but
    // only if unchanged: one copied at version 7 and set again during the write is at version 8
    // and queued, so it stays. An erased node is not queued, so dirty_ keeps no pointer to it.
    for (auto [node, version] : taken) {
        Entry& entry = node->second;
        if (entry.queued)
            continue;  // changed again during the write: stays pending
        if (!ok) {
            entry.queued = true;
            dirty_.push_back(node);
        } else if (!entry.present && entry.version == version) {
            map_.erase(map_.find(std::string_view(node->first)));  // the deletion is on disk
        }
    }
    if (ok) {
        noteSuccess();
    } else {
        noteFailure(error);
    }
    return ok;
}

// The caller holds cacheMutex_. A failure is logged when it is the first or its text differs from
// the last, so repeated flushes against the same trouble log one line.
void KeyValueStore::noteFailure(const std::string& error) {
    if (!failing_ || error != lastError_) {
        logError(kTag, "%s; %zu changes stay in memory and the next flush tries again",
                 error.c_str(), dirty_.size());
    }
    lastError_ = error;
    failing_ = true;
}

void KeyValueStore::noteSuccess() {
    if (failing_)
        logInfo(kTag, "save file %s is written again", path_.c_str());
    failing_ = false;
    lastError_.clear();
}

bool KeyValueStore::failingNow() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return failing_;
}

// Decides whether a flush is worth reporting: every failure is, but a success only if it ended a
// failure. A successful flush with nothing to write can leave failing_ set, and then gives no
// report. Each call counts, reported or not, so sequence numbers may have gaps.
std::optional<StoreFlushReport> KeyValueStore::outcomeLocked(bool ok, bool wasFailing) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    ++flushCount_;
    if (ok && (!wasFailing || failing_))
        return std::nullopt;
    StoreFlushReport report;
    report.path = path_;
    report.ok = ok;
    report.error = ok ? std::string() : lastError_;
    report.pending = dirty_.size();
    report.sequence = flushCount_;
    return report;
}

// Runs after dbMutex_ is released, so an observer may call back into the store. The shared pointer
// copied here keeps the function alive if another thread replaces the observer during the call.
void KeyValueStore::notify(const std::optional<StoreFlushReport>& report) {
    if (!report)
        return;
    std::shared_ptr<const FlushObserver> observer;
    {
        std::lock_guard<std::mutex> lock(observerMutex_);
        observer = observer_;
    }
    if (observer)
        (*observer)(*report);
}

void KeyValueStore::setFlushObserver(FlushObserver observer) {
    std::lock_guard<std::mutex> lock(observerMutex_);
    // An empty function is stored as a null pointer, which is the one case notify has to test for.
    observer_ = observer ? std::make_shared<const FlushObserver>(std::move(observer)) : nullptr;
}

bool KeyValueStore::flush() {
    if (isSealed())
        return false;  // nothing to report: the store was sealed when it opened
    std::optional<StoreFlushReport> report;
    bool ok = false;
    {
        std::lock_guard<std::mutex> dbLock(dbMutex_);
        // Read before the flush, since a successful write clears the flag and the recovery would
        // go unnoticed.
        const bool wasFailing = failingNow();
        ok = flushLocked();
        report = outcomeLocked(ok, wasFailing);
    }
    // With no lock held, reports from two threads may arrive in either order; their sequence
    // numbers tell which flush came later.
    notify(report);
    return ok;
}

// Flushes first, so that the database's checkpoint covers the changes still in memory, and skips
// the checkpoint if that fails.
bool KeyValueStore::checkpoint() {
    if (isSealed())
        return false;
    std::optional<StoreFlushReport> report;
    bool ok = false;
    {
        std::lock_guard<std::mutex> dbLock(dbMutex_);
        const bool wasFailing = failingNow();
        ok = flushLocked();
        if (ok) {
            std::string error;
            if (!database_->checkpoint(error)) {
                std::lock_guard<std::mutex> lock(cacheMutex_);
                // The rows are already written at this point, so the failure can be reported with
                // 0 changes pending.
                noteFailure(error);
                ok = false;
            }
        }
        report = outcomeLocked(ok, wasFailing);
    }
    notify(report);
    return ok;
}

}  // namespace engine
