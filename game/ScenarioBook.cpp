#include "game/ScenarioBook.h"

#include <sys/stat.h>

#include <memory>
#include <mutex>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "game/BookLoader.h"

namespace scenarioBook {

namespace {

// The last book read, and the file it came from as it was then. A screen's layer takes
// its copy from here: the file is parsed again only when the search paths find another
// one (--book, the author's hot reload) or the file has changed since.
struct Cache {
    std::mutex mutex;
    std::string path;
    struct timespec modified {};
    off_t size = -1;
    std::shared_ptr<const engine::ValueMap> book;
};

Cache& cache() {
    static Cache c;
    return c;
}

bool sameFile(const Cache& c, const std::string& path, const struct stat& now) {
    return c.book && c.path == path && c.size == now.st_size &&
           c.modified.tv_sec == now.st_mtim.tv_sec && c.modified.tv_nsec == now.st_mtim.tv_nsec;
}

}  // namespace

bool load(engine::ValueMap& out, std::string& error) {
    return engine::FileUtils::getInstance().readValueMap(kFileName, out, error);
}

std::shared_ptr<const engine::ValueMap> read(std::string& error) {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(kFileName);
    struct stat now {};
    const bool found = !path.empty() && ::stat(path.c_str(), &now) == 0;
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (found && sameFile(c, path, now)) {
        return c.book;
    }
    auto book = std::make_shared<engine::ValueMap>();
    if (!load(*book, error)) {
        return nullptr;
    }
    if (found) {
        c.path = path;
        c.size = now.st_size;
        c.modified = now.st_mtim;
        c.book = book;
    }
    return book;
}

std::shared_ptr<const engine::ValueMap> shared() {
    static const auto empty = std::make_shared<const engine::ValueMap>();
    std::string error;
    if (std::shared_ptr<const engine::ValueMap> book = read(error)) {
        return book;
    }
    engine::logError("book", "%s", error.c_str());
    return empty;
}

void forget() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.book.reset();
}

engine::ValueMap getSettings() {
    return *shared();
}

std::shared_ptr<const book::Book> model(std::vector<book::Fault>* faults) {
    // The records of the map shared() gave last, with what did not fit them.
    static std::mutex mutex;
    static std::shared_ptr<const engine::ValueMap> source;
    static std::shared_ptr<const book::Book> typed;
    static std::vector<book::Fault> misfits;
    const std::shared_ptr<const engine::ValueMap> map = shared();
    std::lock_guard<std::mutex> lock(mutex);
    if (!typed || map != source) {
        auto records = std::make_shared<book::Book>();
        misfits = book::load(*map, *records);
        // The start-up check takes the faults and refuses such a book, so only a test's
        // partial book is logged here: its records read as far as their values allow.
        if (!misfits.empty() && faults == nullptr) {
            engine::logError("book", "%s", book::describe(misfits).c_str());
        }
        source = map;
        typed = records;
    }
    if (faults != nullptr) {
        *faults = misfits;
    }
    return typed;
}

}  // namespace scenarioBook
