#include "lrcplayer/document/TagTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The tag that the parser reads from text such as "[00:01.5]".
LrcTimeTag TagOf(const std::string& text)
{
    const LrcFile file = ParseLrcFile(text);
    EXPECT_EQ(file.timeTags.size(), 1u) << text;
    return file.timeTags.empty() ? LrcTimeTag() : file.timeTags.front();
}

struct WriteCase {
    const char* tag;
    long long askedMs;
    int storedMs;
    const char* written;
};

const WriteCase kCases[] = {
    {"[00:01.500]", 61234, 61234, "[01:01.234]"},
    {"[00:01.50]", 1234, 1230, "[00:01.23]"},
    {"[00:01.50]", 1235, 1240, "[00:01.24]"},
    {"[00:01.50]", 59996, 60000, "[01:00.00]"},
    {"[00:01.5]", 1600, 1600, "[00:01.6]"},
    {"[00:01.5]", 1510, 1510, "[00:01.51]"},   // a 10 ms step gains a digit
    {"[00:01.5]", 1512, 1510, "[00:01.51]"},
    {"[00:01]", 2000, 2000, "[00:02.00]"},     // no fraction: gains two
    {"[00:01]", 1514, 1510, "[00:01.51]"},
    {"[00:01:50]", 1510, 1510, "[00:01:51]"},  // the colon form keeps its colon
    {"[0:1.50]", 754000, 754000, "[12:34.00]"},
    {"[000:01.50]", 1000, 1000, "[000:01.00]"},
    {"[00:01.12345]", 2004, 2004, "[00:02.00445]"},  // digits past the millisecond stay
    {"[00:08.1234]", 8223, 8223, "[00:08.2234]"},
    {"[00:01.50]", -300, 0, "[00:00.00]"},      // never below 0
    {"[00:01.000]", 59999, 59999, "[00:59.999]"},  // just under a minute
    {"[01:59.999]", 59999, 59999, "[00:59.999]"},
    {"[00:59.99]", 119990, 119990, "[01:59.99]"},
    {"[00:01.500]", 1LL << 40, INT_MAX, "[35791:23.647]"},
    {"[00:01.50]", INT_MAX, 2147483640, "[35791:23.64]"},
};

TEST(TagTime, WritesANewTimeInTheTagsOwnForm)
{
    for (const WriteCase& c : kCases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.askedMs));
        const LrcTimeTag tag = TagOf(c.tag);
        const int stored = TimeForTag(tag, c.askedMs);
        EXPECT_EQ(stored, c.storedMs);
        EXPECT_EQ(FormatTimeTag(tag, stored, c.tag), c.written);
        EXPECT_EQ(TagOf(FormatTimeTag(tag, stored, c.tag)).timeMs, stored);
    }
}

}  // namespace
