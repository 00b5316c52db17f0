// Packed records, as the game reads its reply lines and timeline entries back from the
// save store: the first line of the input is a record, the other lines the list it is
// looked up in. Every field reader runs on it; when its fields are in range they are
// written again and must read back equal, and a record whose fields are written out
// digit by digit must come back byte for byte. Nothing may crash or hang.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/store/KeyValueStore.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<engine::KeyValueStore> store;

struct Fields {
    std::string date, number;
    int chara, cls, branch, index, view, seconds;
};

Fields read(const std::string& r) {
    return {record::getTlDate(r),   record::getTmeetNo(r),     record::getCharaId(r),
            record::getClassId(r),  record::getBranchId(r),    record::getTmeetIndex(r),
            record::getViewFlag(r), record::getTmeetPostSec(r)};
}

bool digits(std::string_view s) {
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    static const fs::path dir =
        fs::temp_directory_path() / ("lumora-fuzz-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    store = std::make_unique<engine::KeyValueStore>((dir / "save.db").string());
    std::atexit([] {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string r = input.substr(0, newline);

    const Fields f = read(r);
    FUZZ_CHECK(f.date.size() == std::min(r.size(), record::kDateWidth));
    FUZZ_CHECK(f.number.size() <= record::kTmeetNoWidth);

    // The list the record is looked up in: the other lines, and a value that is not a
    // string (compared through its string form).
    engine::ValueVector list;
    for (std::size_t at = newline; at != std::string::npos && list.size() < 64;) {
        const std::size_t next = input.find('\n', at + 1);
        list.emplace_back(input.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        at = next;
    }
    list.emplace_back(f.chara);
    bool listed = false;
    for (const engine::Value& other : list)
        listed = listed || record::getTmeetNo(other.asString()) == f.number;
    FUZZ_CHECK(record::isMapExsists(list, r) == listed);

    // The follower retried in the second the record was posted: that counts as before
    // the retry, unless the time is not a retry time at all (below 1).
    const std::string resetKey = saveKey::followerInitTime(f.chara);
    FUZZ_CHECK(record::isAfterFollowerReset(*store, r));
    store->setIntegerForKey(resetKey, f.seconds);
    FUZZ_CHECK(record::isAfterFollowerReset(*store, r) == (f.seconds < 1));
    store->deleteValueForKey(resetKey);

    const bool inRange = f.chara >= 0 && f.chara <= 99 && f.cls >= 0 && f.cls <= 99 &&
                         f.branch >= 0 && f.branch <= 99 && f.index >= 0 && f.index <= 999 &&
                         f.view >= 0 && f.view <= 9;
    if (!inRange || f.date.size() != record::kDateWidth)
        return 0;

    // Written again from its fields, the record reads back the same.
    const std::string again =
        record::build(f.date, f.chara, f.cls, f.branch, f.index, f.view, f.seconds);
    const Fields g = read(again);
    FUZZ_CHECK(g.date == f.date && g.chara == f.chara && g.cls == f.cls && g.branch == f.branch &&
               g.index == f.index && g.view == f.view && g.seconds == f.seconds);
    FUZZ_CHECK(again.size() == record::kPostSecOffset + std::to_string(f.seconds).size());
    FUZZ_CHECK(record::isMapExsists(
        {engine::Value(again)}, record::build("01/01", f.chara, f.cls, f.branch, f.index, 0, 0)));

    // A record whose fields are all digits is written exactly as it was.
    if (r.size() >= record::kPostSecOffset &&
        digits(std::string_view(r).substr(record::kTmeetNoOffset, 10))) {
        FUZZ_CHECK(record::build(f.date, f.chara, f.cls, f.branch, f.index, f.view,
                                 r.substr(record::kPostSecOffset)) == r);
    }
    return 0;
}
