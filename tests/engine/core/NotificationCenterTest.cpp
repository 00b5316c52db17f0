/*
 * Checks a broadcast whose observers change the list while it runs: three callbacks share a name,
 * one removes another and one removes itself, and the calls vector records who still ran and in
 * what order.
 */
#include "engine/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NotificationCenter, DeliversByNameInOrderAndHonoursRemovalDuringAPost) {
    engine::NotificationCenter center;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> calls;
    center.addObserver(&a, "skip_opening", [&](const engine::Value& v) {
        calls.push_back("a" + v.asString());
        center.removeAllObservers(&b);  // b must not run in this broadcast
    });
    center.addObserver(&b, "skip_opening", [&](const engine::Value&) { calls.emplace_back("b"); });
    center.addObserver(&c, "skip_opening", [&](const engine::Value&) {
        calls.emplace_back("c");
        center.removeObserver(&c, "skip_opening");
    });
    center.addObserver(&c, "movie_show",
                       [&](const engine::Value&) { calls.emplace_back("movie"); });

    // The result counts the callbacks that ran, not those registered at the start: a and c make 2.
    EXPECT_EQ(center.postNotification("skip_opening", engine::Value(1)), 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c"}));
    EXPECT_FALSE(center.hasObserver(&b, "skip_opening"));
    EXPECT_FALSE(center.hasObserver(&c, "skip_opening"));
    EXPECT_TRUE(center.hasObserver(&c, "movie_show"));
    // b and c have left this name by now, so a alone answers.
    EXPECT_EQ(center.postNotification("skip_opening"), 1u);
    EXPECT_EQ(center.postNotification("nobody"), 0u);
}
