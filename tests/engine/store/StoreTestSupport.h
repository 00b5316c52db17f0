#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace storetest {

// A fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string dir() const { return dir_; }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }

  private:
    std::string dir_;
};

// Direct access to a save file through its own SQLite connection, as another program
// would have it. Each call opens and closes the connection.
void execSql(const std::string& path, const std::string& sql);
// The first column of every row of a query, as text ("NULL" for NULL).
std::vector<std::string> querySql(const std::string& path, const std::string& sql);
// The result of PRAGMA integrity_check, "ok" for a sound file.
std::string integrityCheck(const std::string& path);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

}  // namespace storetest
