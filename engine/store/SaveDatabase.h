#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreTypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite side of KeyValueStore: one connection to one save file. It opens the file
// (WAL journal, synchronous=NORMAL), checks it and moves a bad file aside, loads every
// row, writes batches of changed keys in one transaction with prepared statements, and
// checkpoints the WAL. Not thread-safe: KeyValueStore serialises every call.
//
// The file holds one table:
//   CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)
//       WITHOUT ROWID
// `type` is a StoreValueType number; `value` holds an INTEGER (bool 0/1, int), a REAL
// (float; SQLite keeps NaN as NULL) or TEXT (string). Other tables in the file are left
// alone. The connection uses EXCLUSIVE locking: the file stays locked from the first
// read until close.
class SaveDatabase {
  public:
    struct Row {
        std::string key;
        StoreValue value;
    };

    // One key to write: its new value, or a deletion.
    struct Change {
        std::string_view key;
        bool present = true;  // false: delete the key
        StoreValue value;
    };

    explicit SaveDatabase(std::string path);
    ~SaveDatabase();

    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    const std::string& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }

    // Opens the file and replaces rows with its content. A file whose content cannot be
    // used as a save store is moved aside and a fresh file is created in its place. Fills
    // report (every field but path is reset). On failure the connection stays closed and
    // the file, if any, is untouched unless it was moved aside; a sound file that can
    // only be read (a read-only file, directory or file system) has still filled rows.
    // When a save may be there but could not be read, report.unreadable is set.
    bool open(std::vector<Row>& rows, StoreOpenReport& report);
    void close();

    // Writes all changes in one transaction; on failure nothing of it is kept on disk
    // and error names the file and the cause. rowsChanged counts the rows SQLite
    // inserted, updated or deleted.
    bool write(const std::vector<Change>& changes, std::size_t& rowsChanged, std::string& error);

    // Flushes the WAL into the database file and truncates it.
    bool checkpoint(std::string& error);

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class Fault {
        None,
        File,         // the file's content is unusable: move it aside
        Environment,  // the file may be fine (busy, I/O, no access, missing directory): leave it
        ReadOnly,     // the file is sound and was read, but cannot be written for now
    };
    struct Attempt {
        Fault fault = Fault::None;
        std::string message;
    };

    Attempt tryOpen(std::vector<Row>& rows, std::size_t& skippedRows);
    // Checks and reads a file that the open connection can only read.
    Attempt readWithoutWriting(std::vector<Row>& rows, std::size_t& skippedRows);
    Attempt configure();
    Attempt checkIntegrity();
    Attempt checkSchema(bool& needTable);
    Attempt createTable();
    Attempt loadRows(std::vector<Row>& rows, std::size_t& skippedRows);
    Attempt prepareStatements();
    Attempt failure(int rc, const char* what) const;
    bool moveAside(std::string& keptAs, std::string& error) const;

    bool step(sqlite3_stmt* statement, const char* what, std::string& error);
    std::string describeError(const char* what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    bool fileExisted_ = false;   // the file was there when the last attempt began
    bool saveMayExist_ = false;  // the file or a sidecar is there, or that cannot be told
    bool createdTable_ = false;  // the last attempt found no table and made it
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement upsert_;
    Statement erase_;
};

}  // namespace engine
