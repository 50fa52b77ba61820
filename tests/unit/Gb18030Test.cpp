/*
 * Checks that text converts between GB18030 and UTF-8 both ways. Input that cannot be converted is
 * replaced byte-wise while the bytes around it are kept.
 */
#include "files/Gb18030.h"

#include <gtest/gtest.h>

namespace {

TEST(Gb18030, ConvertsBothWays)
{
    EXPECT_EQ(Gb18030ToUtf8("\xC4\xE3\xBA\xC3 ok"), "\xE4\xBD\xA0\xE5\xA5\xBD ok");
    EXPECT_EQ(Utf8ToGb18030("\xE4\xBD\xA0\xE5\xA5\xBD ok"), "\xC4\xE3\xBA\xC3 ok");
    EXPECT_EQ(Utf8ToGb18030("\xE7\xBB\x93\xE6\x9D\x9F"), "\xBD\xE1\xCA\xF8");
}

TEST(Gb18030, BadBytesAreReplacedAndTheRestKept)
{
    EXPECT_EQ(Gb18030ToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // A lead byte cut off at the end of the input is replaced too.
    EXPECT_EQ(Gb18030ToUtf8("a\xC4"), "a\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToGb18030("a\xC4" "b"), "a?b");
}

}  // namespace
