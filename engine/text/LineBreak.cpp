#include "engine/text/LineBreak.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"

namespace engine::text {

namespace {

// Making a line iterator loads its rules; one per thread is made once and reused.
icu::BreakIterator* lineIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
        if (U_FAILURE(status)) {
            logError("LineBreak", "ICU line iterator unavailable (%s); breaking at spaces only",
                     u_errorName(status));
            it.reset();
        }
        return it;
    }();
    return iterator.get();
}

// Without ICU's rules: after white space and around CJK characters.
std::vector<std::size_t> simpleBreaks(std::span<const char32_t> cps) {
    std::vector<std::size_t> out;
    for (std::size_t i = 1; i < cps.size(); ++i) {
        bool afterSpace = u_isUWhiteSpace(static_cast<UChar32>(cps[i - 1]));
        bool cjk = cps[i - 1] >= 0x2E80 || cps[i] >= 0x2E80;
        if (afterSpace || cps[i - 1] == U'\n' || (cjk && !u_isUWhiteSpace(cps[i]))) {
            out.push_back(i);
        }
    }
    if (!cps.empty())
        out.push_back(cps.size());
    return out;
}

}  // namespace

std::vector<std::size_t> lineBreakPositions(std::span<const char32_t> codepoints) {
    if (codepoints.empty())
        return {};
    icu::BreakIterator* it = lineIterator();
    if (!it)
        return simpleBreaks(codepoints);

    // The text as UTF-16, with the offset where each character starts, so that ICU's
    // boundaries map back to character indices.
    icu::UnicodeString text;
    std::vector<int32_t> offsets;
    offsets.reserve(codepoints.size() + 1);
    for (char32_t cp : codepoints) {
        offsets.push_back(text.length());
        text.append(static_cast<UChar32>(cp));
    }
    offsets.push_back(text.length());
    it->setText(text);

    std::vector<std::size_t> out;
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        auto pos = std::lower_bound(offsets.begin(), offsets.end(), b);
        if (pos != offsets.end() && *pos == b) {
            out.push_back(static_cast<std::size_t>(pos - offsets.begin()));
        }
    }
    // The iterator keeps a pointer to text until the next call sets new text; it is
    // not used in between.
    if (out.empty() || out.back() != codepoints.size())
        out.push_back(codepoints.size());
    return out;
}

}  // namespace engine::text
