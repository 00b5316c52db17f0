#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine::text {

// Where a line may end within a run of characters, by the Unicode line-breaking rules
// with the strict Japanese tailoring (ICU's line iterator for "ja@lb=strict"): after
// spaces in Latin text, between most CJK characters, but never before "。", "、",
// "」", "）", small kana such as "ゃゅょっ" or the prolonged sound mark "ー", and never
// after an opening bracket.
//
// Returns the character indices at which a new line may start, ascending, ending with
// codepoints.size(); an empty run gives none. A position after a line feed is always
// included.
std::vector<std::size_t> lineBreakPositions(std::span<const char32_t> codepoints);

}  // namespace engine::text
