#include "engine/store/SaveDatabase.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"

namespace engine {

namespace {

constexpr const char* kTag = "Store";
// How long opening waits for another process that holds the file (a copy of the game
// that is quitting). Short, because a flush may retry the open on the main thread.
constexpr int kBusyTimeoutMs = 100;
constexpr int kSchemaVersion = 1;
constexpr std::size_t kSkippedRowsLogged = 10;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kSidecars = {"-wal", "-shm", "-journal"};

bool pathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Errors that say the content of the file is unusable.
bool isContentError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// The file's name as an SQLite URI ("file:" and the path, with the characters that
// would end the path or start an escape percent-encoded).
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            uri += formatString("%%%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        } else {
            uri += c;
        }
    }
    return uri;
}

// The column affinity SQLite derives from a declared type (its rules, in their order).
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(std::string declared) {
    for (char& c : declared)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto has = [&declared](const char* part) {
        return declared.find(part) != std::string::npos;
    };
    if (has("INT"))
        return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return Affinity::Text;
    if (has("BLOB") || declared.empty())
        return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return Affinity::Real;
    return Affinity::Numeric;
}

bool decodeValue(sqlite3_stmt* statement, StoreValue& out, const char*& why) {
    const sqlite3_int64 code = sqlite3_column_int64(statement, 1);
    const int storage = sqlite3_column_type(statement, 2);
    if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER || code < 0 || code > 3) {
        why = "unknown type code";
        return false;
    }
    switch (static_cast<StoreValueType>(code)) {
        case StoreValueType::Bool:
            if (storage != SQLITE_INTEGER)
                break;
            out = StoreValue::ofBool(sqlite3_column_int64(statement, 2) != 0);
            return true;
        case StoreValueType::Integer: {
            if (storage != SQLITE_INTEGER)
                break;
            const sqlite3_int64 v = sqlite3_column_int64(statement, 2);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                why = "int value out of 32-bit range";
                return false;
            }
            out = StoreValue::ofInteger(static_cast<std::int32_t>(v));
            return true;
        }
        case StoreValueType::Float:
            if (storage == SQLITE_NULL) {  // SQLite stores NaN as NULL
                out = StoreValue::ofFloat(std::numeric_limits<float>::quiet_NaN());
                return true;
            }
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
                break;
            out = StoreValue::ofFloat(static_cast<float>(sqlite3_column_double(statement, 2)));
            return true;
        case StoreValueType::String: {
            if (storage != SQLITE_TEXT)
                break;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            const int bytes = sqlite3_column_bytes(statement, 2);
            out = StoreValue::ofString(
                std::string(text ? text : "", static_cast<std::size_t>(bytes)));
            return true;
        }
    }
    why = "value does not fit its type";
    return false;
}

}  // namespace

void SaveDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SaveDatabase::SaveDatabase(std::string path) : path_(std::move(path)) {}

SaveDatabase::~SaveDatabase() {
    close();
}

void SaveDatabase::close() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    erase_.reset();
    if (db_) {
        // Every statement is finalized, so this closes at once and releases SQLite's
        // locks before anything renames the file.
        if (sqlite3_close(db_) != SQLITE_OK) {
            logError(kTag, "closing save file %s: %s", path_.c_str(), sqlite3_errmsg(db_));
            sqlite3_close_v2(db_);
        }
        db_ = nullptr;
    }
}

bool SaveDatabase::open(std::vector<Row>& rows, StoreOpenReport& report) {
    close();
    report = StoreOpenReport{};
    report.path = path_;

    std::size_t skipped = 0;
    bool created = false;
    Attempt attempt = tryOpen(rows, skipped);
    if (attempt.fault == Fault::None) {
        created = createdTable_;
    } else if (attempt.fault == Fault::File) {
        close();
        std::string keptAs;
        std::string moveError;
        if (!moveAside(keptAs, moveError)) {
            report.error = formatString("save file %s %s, and it could not be moved aside: %s",
                                        path_.c_str(), attempt.message.c_str(), moveError.c_str());
            rows.clear();
            return false;
        }
        report.recovered = true;
        report.problem = attempt.message;
        report.keptAs = keptAs;
        logError(kTag, "save file %s %s; kept it as %s and started a fresh store", path_.c_str(),
                 attempt.message.c_str(), keptAs.c_str());
        rows.clear();
        skipped = 0;
        attempt = tryOpen(rows, skipped);
        created = true;
    }

    if (attempt.fault == Fault::ReadOnly) {
        close();
        report.error = formatString("save file %s %s", path_.c_str(), attempt.message.c_str());
        report.skippedRows = skipped;
        return false;  // with the rows read
    }
    if (attempt.fault != Fault::None) {
        close();
        rows.clear();
        report.error = formatString("save file %s %s", path_.c_str(), attempt.message.c_str());
        report.unreadable = saveMayExist_;
        return false;
    }
    report.available = true;
    report.created = created;
    report.skippedRows = skipped;
    return true;
}

SaveDatabase::Attempt SaveDatabase::tryOpen(std::vector<Row>& rows, std::size_t& skippedRows) {
    namespace fs = std::filesystem;
    rows.clear();
    createdTable_ = false;
    std::error_code ec;
    const fs::path file(path_);
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);  // a failure shows in the open below
    }
    const fs::file_status status = fs::status(file, ec);
    fileExisted_ = fs::exists(status);
    // A save may be there when the file is, when one of its sidecars is, or when the
    // file system cannot tell (no search permission, an I/O error).
    const bool cannotTell =
        ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
    saveMayExist_ = fileExisted_ || cannotTell;
    for (const char* sidecar : kSidecars) {
        if (pathExists(path_ + sidecar))
            saveMayExist_ = true;
    }
    if (fileExisted_ && !fs::is_regular_file(status)) {
        return {Fault::File, "is not a regular file"};
    }

    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        return failure(rc, "cannot be opened");
    }
    sqlite3_extended_result_codes(db_, 1);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // The file, or the file system it is on, is read-only.
        if (!fileExisted_)
            return {Fault::Environment, "cannot be created"};
        return readWithoutWriting(rows, skippedRows);
    }

    // Nothing may change the file before it has passed its checks, so that a bad file
    // is kept exactly as it was found: no journal mode switch yet, and no checkpoint
    // when a rejected file is closed.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The game owns its save file while it runs: the lock is taken on the first read and
    // kept until close. That spares the lock calls of every transaction and the shared
    // WAL index, and keeps a second copy of the game from writing the same file (it
    // finds the file locked and runs without saving until this one quits).
    rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failure(rc, "cannot be locked");
    bool needTable = false;
    Attempt attempt = checkIntegrity();
    if (attempt.fault == Fault::None)
        attempt = checkSchema(needTable);
    if (attempt.fault == Fault::None)
        attempt = configure();
    if (attempt.fault == Fault::None && needTable)
        attempt = createTable();
    if (attempt.fault != Fault::None)
        return attempt;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt = loadRows(rows, skippedRows);
    if (attempt.fault == Fault::None)
        attempt = prepareStatements();
    return attempt;
}

SaveDatabase::Attempt SaveDatabase::readWithoutWriting(std::vector<Row>& rows,
                                                       std::size_t& skippedRows) {
    // The connection is opened again in a way that needs no write access at all: SQLite
    // would take a write lock (for the exclusive locking mode) or create a -shm or -wal
    // file, and fail.
    close();
    int rc = SQLITE_OK;
    if (!pathExists(path_ + "-wal")) {
        // Without a WAL file the main file holds everything (the WAL was checkpointed
        // into it and removed when the file was last closed): it is read as immutable.
        rc = sqlite3_open_v2((fileUri(path_) + "?immutable=1").c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            return failure(rc, "cannot be opened for reading");
    } else {
        // With its WAL, through SQLite's Unix file layer without file locks ("unix-none")
        // and an index of the WAL in memory (the exclusive locking mode), so that neither
        // a lock nor a -shm file is needed. Nothing else writes a read-only file.
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             "unix-none");
        if (rc != SQLITE_OK)
            return failure(rc, "cannot be opened for reading");
        rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return failure(rc, "cannot be read");
    }
    sqlite3_extended_result_codes(db_, 1);
    bool needTable = false;
    Attempt attempt = checkIntegrity();
    if (attempt.fault == Fault::None)
        attempt = checkSchema(needTable);
    if (attempt.fault == Fault::None && !needTable)
        attempt = loadRows(rows, skippedRows);
    if (attempt.fault != Fault::None) {
        rows.clear();
        return attempt;
    }
    return {Fault::ReadOnly, "cannot be opened for writing"};
}

SaveDatabase::Attempt SaveDatabase::configure() {
    // Small pages keep each flush's WAL frame small (applies to new files only).
    sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        return failure(rc, "cannot be read");
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW)
        return failure(rc, "cannot be read");
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    if (!mode || sqlite3_stricmp(mode, "wal") != 0) {
        return {Fault::Environment,
                formatString("cannot use a WAL journal (journal mode is %s)", mode ? mode : "?")};
    }
    statement.reset();
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failure(rc, "cannot be configured");
    // Checkpoints (the only step that waits for the disk) come every 8000 pages instead
    // of 1000, and whenever the game goes to the background or quits.
    rc = sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=8000", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failure(rc, "cannot be configured");
    return {};
}

SaveDatabase::Attempt SaveDatabase::checkIntegrity() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(3)", -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        return failure(rc, "cannot be checked");
    std::string findings;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        if (!findings.empty())
            findings += "; ";
        findings += line ? line : "";
    }
    if (rc != SQLITE_DONE)
        return failure(rc, "cannot be checked");
    if (findings != "ok") {
        return {Fault::File, "failed its integrity check: " + findings};
    }
    return {};
}

SaveDatabase::Attempt SaveDatabase::checkSchema(bool& needTable) {
    needTable = false;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT name, type FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        return failure(rc, "cannot be read");
    std::string others;
    bool haveTable = false;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
        const std::string n = name ? name : "";
        if (n == "kv") {
            if (!type || std::string(type) != "table") {
                return {Fault::File, formatString("has the wrong schema: kv is a %s, not a table",
                                                  type ? type : "?")};
            }
            haveTable = true;
        } else {
            if (!others.empty())
                others += ", ";
            others += n;
        }
    }
    if (rc != SQLITE_DONE)
        return failure(rc, "cannot be read");
    statement.reset();

    if (!haveTable) {
        if (!others.empty()) {
            return {Fault::File, "has the wrong schema: no table kv (found " + others + ")"};
        }
        needTable = true;  // an empty database: a new store
        return {};
    }

    rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(kv)", -1, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK)
        return failure(rc, "cannot be read");
    // Each column as the store writes and reads it: the affinity its declared type gives
    // decides what SQLite makes of a value (a value column of TEXT affinity would turn
    // every number into text, a key of INTEGER affinity would refuse the keys), and the
    // key must be the one primary key that the upsert's conflict clause names.
    struct Expected {
        const char* name;
        Affinity affinity;
        bool primary;
    };
    static constexpr Expected kColumns[] = {
        {"key", Affinity::Text, true},
        {"type", Affinity::Integer, false},
        {"value", Affinity::Blob, false},
    };
    std::string columns;
    int count = 0;
    int matching = 0;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 2));
        const std::string n = name ? name : "";
        const std::string t = type ? type : "";
        const bool primary = sqlite3_column_int(statement.get(), 5) != 0;
        if (!columns.empty())
            columns += ", ";
        columns += n;
        if (!t.empty())
            columns += " " + t;
        if (primary)
            columns += " PRIMARY KEY";
        ++count;
        for (const Expected& e : kColumns) {
            if (n == e.name && affinityOf(t) == e.affinity && primary == e.primary)
                ++matching;
        }
    }
    if (rc != SQLITE_DONE)
        return failure(rc, "cannot be read");
    if (count != 3 || matching != 3) {
        return {Fault::File, "has the wrong schema: table kv has columns (" + columns +
                                 ") instead of (key TEXT PRIMARY KEY, type INTEGER, value)"};
    }
    return {};
}

SaveDatabase::Attempt SaveDatabase::createTable() {
    const std::string create = formatString(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
        " WITHOUT ROWID;"
        "PRAGMA user_version=%d;"
        "COMMIT;",
        kSchemaVersion);
    const int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Attempt attempt = failure(rc, "cannot be initialised");
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return attempt;
    }
    createdTable_ = true;
    return {};
}

SaveDatabase::Attempt SaveDatabase::loadRows(std::vector<Row>& rows, std::size_t& skippedRows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        return failure(rc, "cannot be read");
    skippedRows = 0;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = statement.get();
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::size_t keyBytes = static_cast<std::size_t>(sqlite3_column_bytes(s, 0));
        std::string k(key ? key : "", keyBytes);
        StoreValue value;
        const char* why = nullptr;
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            why = "key is not text";
        } else if (decodeValue(s, value, why)) {
            rows.push_back({std::move(k), std::move(value)});
            continue;
        }
        if (skippedRows < kSkippedRowsLogged) {
            logWarning(kTag, "save file %s: key \"%s\" not loaded (%s); it stays in the file",
                       path_.c_str(), k.c_str(), why);
        }
        ++skippedRows;
    }
    if (rc != SQLITE_DONE)
        return failure(rc, "cannot be read");
    if (skippedRows > kSkippedRowsLogged) {
        logWarning(kTag, "save file %s: %zu keys not loaded in all", path_.c_str(), skippedRows);
    }
    return {};
}

SaveDatabase::Attempt SaveDatabase::prepareStatements() {
    struct Plan {
        Statement* target;
        const char* sql;
    };
    const Plan plans[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&erase_, "DELETE FROM kv WHERE key = ?1"},
    };
    for (const Plan& plan : plans) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(db_, plan.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        plan.target->reset(raw);
        if (rc != SQLITE_OK)
            return failure(rc, "cannot be prepared for writing");
    }
    return {};
}

SaveDatabase::Attempt SaveDatabase::failure(int rc, const char* what) const {
    Attempt attempt;
    // Only what SQLite finds in the file condemns it. Not being allowed to open, read or
    // write it (permissions, a read-only or full file system, a lock, no descriptors)
    // says nothing about its content: it stays in place, and a later open may work.
    attempt.fault = isContentError(rc) ? Fault::File : Fault::Environment;
    attempt.message = db_ ? describeError(what) : formatString("%s: %s", what, sqlite3_errstr(rc));
    return attempt;
}

std::string SaveDatabase::describeError(const char* what) const {
    return formatString("%s: %s (SQLite error %d)", what, sqlite3_errmsg(db_),
                        sqlite3_extended_errcode(db_));
}

bool SaveDatabase::moveAside(std::string& keptAs, std::string& error) const {
    namespace fs = std::filesystem;
    const std::string base = formatString("%s.corrupt-%lld", path_.c_str(),
                                          static_cast<long long>(Clock::get().unixSeconds()));
    auto taken = [](const std::string& target) {
        if (pathExists(target))
            return true;
        for (const char* sidecar : kSidecars) {
            if (pathExists(target + sidecar))
                return true;
        }
        return false;
    };
    std::string target = base;
    for (int n = 2; taken(target); ++n)
        target = formatString("%s-%d", base.c_str(), n);

    std::error_code ec;
    if (pathExists(path_)) {
        fs::rename(path_, target, ec);
        if (ec) {
            error = formatString("renaming it to %s: %s", target.c_str(), ec.message().c_str());
            return false;
        }
    }
    for (const char* sidecar : kSidecars) {
        const std::string from = path_ + sidecar;
        if (!pathExists(from))
            continue;
        fs::rename(from, target + sidecar, ec);
        if (ec) {
            error = formatString("renaming %s to %s%s: %s", from.c_str(), target.c_str(), sidecar,
                                 ec.message().c_str());
            return false;
        }
    }
    keptAs = target;
    return true;
}

bool SaveDatabase::step(sqlite3_stmt* statement, const char* what, std::string& error) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        error = formatString("save file %s: %s", path_.c_str(), describeError(what).c_str());
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool SaveDatabase::write(const std::vector<Change>& changes, std::size_t& rowsChanged,
                         std::string& error) {
    rowsChanged = 0;
    if (!db_) {
        error = formatString("save file %s is not open", path_.c_str());
        return false;
    }
    if (!step(begin_.get(), "cannot start a transaction", error))
        return false;
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db_);
    for (const Change& change : changes) {
        sqlite3_stmt* s = change.present ? upsert_.get() : erase_.get();
        sqlite3_bind_text64(s, 1, change.key.data(), change.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (change.present) {
            const StoreValue& v = change.value;
            sqlite3_bind_int(s, 2, static_cast<int>(v.type));
            switch (v.type) {
                case StoreValueType::Bool:
                    sqlite3_bind_int(s, 3, v.boolValue ? 1 : 0);
                    break;
                case StoreValueType::Integer:
                    sqlite3_bind_int(s, 3, v.intValue);
                    break;
                case StoreValueType::Float:
                    sqlite3_bind_double(s, 3, static_cast<double>(v.floatValue));
                    break;
                case StoreValueType::String:
                    sqlite3_bind_text64(s, 3, v.stringValue.data(), v.stringValue.size(),
                                        SQLITE_STATIC, SQLITE_UTF8);
                    break;
            }
        }
        if (!step(s, change.present ? "cannot write a key" : "cannot delete a key", error)) {
            if (!sqlite3_get_autocommit(db_))
                sqlite3_step(rollback_.get());
            sqlite3_reset(rollback_.get());
            return false;
        }
    }
    if (!step(commit_.get(), "cannot commit", error)) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
        return false;
    }
    rowsChanged = static_cast<std::size_t>(sqlite3_total_changes64(db_) - changesBefore);
    return true;
}

bool SaveDatabase::checkpoint(std::string& error) {
    if (!db_) {
        error = formatString("save file %s is not open", path_.c_str());
        return false;
    }
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = formatString("save file %s: %s", path_.c_str(),
                             describeError("cannot checkpoint the WAL").c_str());
        return false;
    }
    return true;
}

}  // namespace engine
