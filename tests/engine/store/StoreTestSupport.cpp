/*
 * Gives store tests a temporary directory and a way to a save file that bypasses the store: raw
 * SQLite or plain streams. execSql and querySql work through a Connection that lives for one call,
 * and integrityCheck builds on querySql. SQL errors leave as std::runtime_error.
 */
#include "tests/engine/store/StoreTestSupport.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace storetest {

void TempDirTest::SetUp() {
    // mkdtemp overwrites the X's in place, so pattern holds the real directory name only after the
    // call.
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void TempDirTest::TearDown() {
    std::error_code ec;
    // If a test took away rights on the directory, remove_all could not empty it without this. The
    // error_code overloads keep a failed cleanup from throwing.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
}

namespace {

struct Connection {
    explicit Connection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + path);
        }
        // Waits up to 5 seconds on a lock held by another connection before a statement fails as
        // busy.
        sqlite3_busy_timeout(db, 5000);
    }
    ~Connection() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

}  // namespace

void execSql(const std::string& path, const std::string& sql) {
    Connection c(path);
    char* message = nullptr;
    if (sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string error = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error("SQL failed on " + path + ": " + error);
    }
}

std::vector<std::string> querySql(const std::string& path, const std::string& sql) {
    Connection c(path);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("bad query: ") + sqlite3_errmsg(c.db));
    }
    std::vector<std::string> out;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The byte count is asked for after the text, so it measures the UTF-8 form, and text with
        // embedded zero bytes stays whole.
        out.push_back(
            text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)))
                 : "NULL");
    }
    // The message is copied before finalize, and the statement is finalized before any throw:
    // sqlite3_close refuses a connection that still has one.
    std::string error = sqlite3_errmsg(c.db);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("query failed on " + path + ": " + error);
    return out;
}

std::string integrityCheck(const std::string& path) {
    std::vector<std::string> lines = querySql(path, "PRAGMA integrity_check");
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : "; ") + line;
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace storetest
