/*
 * Checks that CheckCache hands back a remembered row only while its song and LRC are as they were,
 * that it survives a round trip through its text file, forgets LRCs gone from a walked folder, and
 * throws away a whole cache file it cannot read. Row writes real files because the cache compares
 * what is on disk with what it remembered, so a test changes a file after Remember to make its row
 * stale.
 */
#include "lrcplayer/cli/CheckCache.h"

#include "tests/unit/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Every row is found "offset +1.250 s" with earlier false, so the load test can show that rows
// read back come out marked earlier.
CheckRow Row(const TempDir& dir, const std::string& name, CheckVerdict verdict, int score = 80)
{
    dir.MakeFile(name + ".mp3", "song");
    dir.MakeFile(name + ".lrc", "[00:01.00]a\n");
    return {{dir / (name + ".mp3"), dir / (name + ".lrc")}, score, "offset +1.250 s", verdict, false};
}

// Sets both access and modification time to the given seconds since the epoch.
void SetModified(const std::string& path, long seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(CheckCache, KeepsRowsOfUnchangedFilesThroughItsFile)
{
    TempDir dir;
    CheckCache cache;
    // The name carries a tab, a newline, a backslash and non-ASCII text, so the row survives only
    // if Save escapes them and Load undoes it.
    const CheckRow odd = Row(dir, "tab\there, 月\nnew\\line", CheckVerdict::Fixed, 0);
    const CheckRow plain = Row(dir, "plain", CheckVerdict::NotThisSong, -1);
    cache.Remember(odd);
    cache.Remember(plain);
    // The folders of the path do not exist yet, so Save must create them.
    ASSERT_TRUE(cache.Save(dir / "cache/deeper/check.tsv"));

    const CheckCache loaded = CheckCache::Load(dir / "cache/deeper/check.tsv");
    const std::optional<CheckRow> row = loaded.Unchanged(odd.files);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->files.song, odd.files.song);
    EXPECT_EQ(row->score, 0);
    EXPECT_EQ(row->found, "offset +1.250 s");
    EXPECT_EQ(row->verdict, CheckVerdict::Fixed);
    EXPECT_TRUE(row->earlier);
    ASSERT_TRUE(loaded.Unchanged(plain.files));
    EXPECT_EQ(loaded.Unchanged(plain.files)->score, -1);
}

TEST(CheckCache, LooksAgainAtWhatChangedOrMustBeLookedAtAgain)
{
    TempDir dir;
    CheckCache cache;
    const CheckRow lrcTouched = Row(dir, "a", CheckVerdict::Fits), songGrown = Row(dir, "b", CheckVerdict::Fits),
                   lrcRewritten = Row(dir, "c", CheckVerdict::Fits), readOnly = Row(dir, "d", CheckVerdict::ReadOnly),
                   unreadable = Row(dir, "e", CheckVerdict::Unreadable), kept = Row(dir, "f", CheckVerdict::NotSure);
    // Each row is remembered while its files are as Row made them; the changes below come after.
    for (const CheckRow* row : {&lrcTouched, &songGrown, &lrcRewritten, &readOnly, &unreadable, &kept})
        cache.Remember(*row);
    SetModified(lrcTouched.files.lrc, 1000000);
    dir.MakeFile("b.mp3", "a longer song");
    // The same length as before, so only the time can show the change.
    dir.MakeFile("c.lrc", "[00:02.00]b\n");  // the same size, later
    // ReadOnly and Unreadable rows are looked at again even with their files untouched; NotSure,
    // in kept, is not.
    for (const CheckRow* row : {&lrcTouched, &songGrown, &lrcRewritten, &readOnly, &unreadable}) {
        SCOPED_TRACE(row->files.lrc);
        EXPECT_FALSE(cache.Unchanged(row->files));
    }
    EXPECT_TRUE(cache.Unchanged(kept.files));
    EXPECT_FALSE(cache.Unchanged({dir / "other.mp3", kept.files.lrc})) << "the LRC now goes with another song";
}

TEST(CheckCache, ForgetsLrcsGoneFromTheFolderWalked)
{
    TempDir dir;
    CheckCache cache;
    const CheckRow inside = Row(dir, "in/a", CheckVerdict::Fits), gone = Row(dir, "in/b", CheckVerdict::Fits),
                   elsewhere = Row(dir, "out/c", CheckVerdict::Fits), alike = Row(dir, "inside/d", CheckVerdict::Fits);
    for (const CheckRow* row : {&inside, &gone, &elsewhere, &alike}) cache.Remember(*row);
    // Rows whose LRC lies below the walked folder and is not in the list are forgotten; rows
    // elsewhere stay.
    cache.ForgetGoneBelow(dir / "in", {inside.files});
    EXPECT_TRUE(cache.Unchanged(inside.files));
    EXPECT_FALSE(cache.Unchanged(gone.files));
    EXPECT_TRUE(cache.Unchanged(elsewhere.files));
    // Its folder name begins with "in" but it is not below "in", so the match must be by whole
    // folder, not by text prefix.
    EXPECT_TRUE(cache.Unchanged(alike.files));
}

TEST(CheckCache, IgnoresACacheItCannotWhollyRead)
{
    TempDir dir;
    CheckCache cache;
    cache.Remember(Row(dir, "a", CheckVerdict::Fits));
    cache.Remember(Row(dir, "b", CheckVerdict::Fixable));
    const std::string good = cache.Text();
    ASSERT_EQ(CheckCache::FromText(good).Size(), 2u);
    // The first record after the header line, used to build the wrong-header case.
    const std::string line = good.substr(good.find('\n') + 1);
    // Each text breaks the good one in a single way; even where other records stay whole, the
    // whole cache must read as empty.
    const std::vector<std::pair<const char*, std::string>> corrupt = {
        {"empty", ""},
        {"another first line", "lrcplayer check cache 9\n" + line},
        {"cut short", good.substr(0, good.size() - 5)},
        {"a field missing", good.substr(0, good.rfind('\t')) + "\n"},
        {"a size no number", std::string(good).replace(good.find('\t', good.find('\n')) + 1, 1, "x")},
        {"no such verdict", std::string(good).replace(good.find("fits"), 4, "fine")},
        {"a score past 100", std::string(good).replace(good.find("\t80\t"), 4, "\t800\t")},
        {"a broken escape", std::string(good).replace(good.find('\n') + 1, 0, "\\q")},
        {"binary", std::string("\0\xff\xfe", 3)},
    };
    for (const auto& [name, text] : corrupt) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CheckCache::FromText(text).Size(), 0u);
    }
    // The cut-short text through Load, then a file that does not exist: both give an empty cache
    // rather than a failure.
    dir.MakeFile("bad.tsv", corrupt[2].second);
    EXPECT_EQ(CheckCache::Load(dir / "bad.tsv").Size(), 0u);
    EXPECT_EQ(CheckCache::Load(dir / "none.tsv").Size(), 0u);
}

}  // namespace
