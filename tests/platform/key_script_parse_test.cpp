/*
 * Feeds text to parse_key_script and checks the two outcomes: events sorted by frame with an empty
 * error, or an error text with no events.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

namespace md::platform {
namespace {

TEST(KeyScriptParse, AcceptsCommasNewlinesAndSortsByFrameKeepingOrderWithinAFrame) {
    // Written as up at 5, esc at 0, down at 5; sorted it is esc, up, down. Up before down shows
    // that the sort is stable, and the blank tail adds no event.
    const KeyScriptParse p = parse_key_script("5:tap:up\n 0:press:esc , 5:release:down\n\n");
    ASSERT_TRUE(p.error.empty()) << p.error;
    ASSERT_EQ(p.events.size(), 3u);
    EXPECT_EQ(p.events[0].frame, 0u);
    EXPECT_EQ(p.events[1].key.name, "up");
    EXPECT_EQ(p.events[2].action, KeyEvent::Release);
}

TEST(KeyScriptParse, RefusesBadEventsNamingTheFault) {
    struct Case {
        const char* script;
        const char* message_part;
    };
    const Case cases[] = {
        {"1:press", "event 1 '1:press': expected FRAME:ACTION:KEY"},
        {"0:tap:a,x:tap:a", "event 2 'x:tap:a': frame 'x'"},
        {"-1:tap:a", "frame '-1'"},
        {"99999999999:tap:a", "frame '99999999999'"},
        {"3:hold:a", "unknown action 'hold'"},
        {"3:tap:f1", "unknown key 'f1'"},
        {"3:tap:a:b", "expected FRAME:ACTION:KEY"},
    };
    for (const Case& c : cases) {
        const KeyScriptParse p = parse_key_script(c.script);
        EXPECT_NE(p.error.find(c.message_part), std::string::npos) << c.script << " -> " << p.error;
        // One bad event discards the whole script, even the valid first event of the second case.
        EXPECT_TRUE(p.events.empty());
    }
}

} // namespace
} // namespace md::platform
