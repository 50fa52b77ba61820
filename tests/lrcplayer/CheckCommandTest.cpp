// The library check with a fit of the test's own: what is fitted, fixed,
// skipped and reported, and Ctrl+C.

#include "lrcplayer/cli/CheckCommand.h"

#include "files/FileRead.h"
#include "tests/unit/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// kOldLrc is what every made song's LRC starts as, and kNewLrc is what the fitter offers a Fixable
// song, so comparing a file with either shows whether the check rewrote it.
const std::string kOldLrc = "[00:01.00]old\n";
const std::string kNewLrc = "[00:02.00]new, fitted\n";

// Gives each song the verdict its name starts with, and counts the songs fitted.
class NamedFits {
public:
    // The lambda captures this, so the NamedFits must outlive every fitter it hands out. It takes
    // the text after the last '/', or the whole path when there is none, since npos + 1 wraps to
    // 0. It picks the verdict by prefix and ignores the stop flag. For example, "shift ro.mp3"
    // matches none of "fits", "unsure" or "bad" and gets Fixable with score 88.
    SongFitter Fitter()
    {
        return [this](const LibrarySong& files, const std::atomic<bool>&) -> std::optional<SongFit> {
            const std::string name = files.song.substr(files.song.rfind('/') + 1);
            {
                // The lock guards the counts against fitters running on several threads at once,
                // as the Ctrl+C test has them.
                const std::lock_guard lock(m_mutex);
                ++m_fitted[name];
            }
            // rfind(prefix, 0) matches only at position 0, so this is a case-sensitive starts-with
            // test; that is why "Shift, \"Me\".MP3" falls through to Fixable.
            if (name.rfind("fits", 0) == 0) return SongFit{CheckVerdict::Fits, 95, "", ""};
            if (name.rfind("unsure", 0) == 0) return SongFit{CheckVerdict::NotSure, 40, "line 3: no voice there", ""};
            if (name.rfind("bad", 0) == 0) return SongFit{CheckVerdict::Unreadable, -1, "no sound in it", ""};
            return SongFit{CheckVerdict::Fixable, 88, "offset +1.250 s", kNewLrc};
        };
    }
    // Hands back the counts since the last call and empties them, so each test step sees only the
    // songs fitted in the run just made.
    std::map<std::string, int> Fitted()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_fitted, {});
    }

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_fitted;
};

class CheckCommand : public ::testing::Test {
protected:
    // Points the cache at a fresh temporary directory, so what one run remembers for the next
    // stays within this test.
    void SetUp() override { ::setenv("XDG_CACHE_HOME", (m_cache / "").c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_CACHE_HOME"); }

    void MakeSong(const std::string& song, const std::string& lrc)
    {
        m_music.MakeFile(song, "sound of " + song);
        m_music.MakeFile(lrc, kOldLrc);
    }
    // Both streams are cleared first, so m_out holds only this run's printed table; the CSV always
    // goes to table.csv inside the music folder.
    int Run(bool fix, const SongFitter& fitter)
    {
        m_out.str({});
        m_err.str({});
        return RunCheck({m_music.Path(), fix, m_music / "table.csv"}, fitter, m_out, m_err, false);
    }
    // Reads any file under the music folder, including table.csv; an unreadable file gives
    // "(none)" so a failed read shows up in the message.
    std::string Lrc(const std::string& name) { return ReadWholeFile(m_music / name).value_or("(none)"); }

    TempDir m_music;
    TempDir m_cache;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// Exit status 1 because some songs stay not fine. Sure fits are left as they are, Fixable songs
// are rewritten with their old text kept as .orig, and names with a comma, quotes or an upper-case
// extension are handled like any other.
TEST_F(CheckCommand, FixesTheSureFitsOnlyAndKeepsTheOldFiles)
{
    MakeSong("fits.mp3", "fits.lrc");
    MakeSong("Shift, \"Me\".MP3", "shift, \"me\".LRC");
    MakeSong("shift again.mp3", "shift again.lrc");
    // This .orig must survive: the rewrite of "shift again.lrc" is expected to keep this first
    // copy rather than replace it with kOldLrc.
    m_music.MakeFile("shift again.lrc.orig", "the first original");
    MakeSong("shift ro.mp3", "shift ro.lrc");
    // The read-only LRC is expected to stay as it was, with no .orig made, and to be counted as
    // "read-only, left alone".
    ASSERT_EQ(::chmod((m_music / "shift ro.lrc").c_str(), 0444), 0);
    MakeSong("unsure.mp3", "unsure.lrc");
    MakeSong("bad.mp3", "bad.lrc");
    NamedFits fits;

    EXPECT_EQ(Run(true, fits.Fitter()), 1) << "a song not sure, one unreadable, one read-only";
    EXPECT_EQ(Lrc("fits.lrc"), kOldLrc);
    EXPECT_EQ(Lrc("shift, \"me\".LRC"), kNewLrc);
    EXPECT_EQ(Lrc("shift, \"me\".LRC.orig"), kOldLrc);
    EXPECT_EQ(Lrc("shift again.lrc"), kNewLrc);
    EXPECT_EQ(Lrc("shift again.lrc.orig"), "the first original");
    EXPECT_EQ(Lrc("shift ro.lrc"), kOldLrc);
    EXPECT_FALSE(PathExists(m_music / "shift ro.lrc.orig"));
    EXPECT_EQ(Lrc("unsure.lrc"), kOldLrc);
    EXPECT_FALSE(PathExists(m_music / "unsure.lrc.orig"));

    const std::string table = m_out.str();
    // The two spaces after each name pick out that file's row in the printed table.
    for (const char* line : {"bad.lrc  ", "shift ro.lrc  ", "unsure.lrc  "}) EXPECT_NE(table.find(line), std::string::npos);
    EXPECT_NE(table.find("6 songs: 1 fits, 2 fixed, 1 not sure, 1 read-only, left alone, 1 unreadable"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("no sound in it"), std::string::npos);
    // CRLF line ends; rows in file-name order. A field holding a comma or a quote is wrapped in
    // quotes, with inner quotes doubled. An Unreadable score of -1 leaves the score field empty.
    EXPECT_EQ(Lrc("table.csv"),
              "file,song,score,found,verdict,checked\r\n"
              "bad.lrc,bad.mp3,,no sound in it,unreadable,now\r\n"
              "fits.lrc,fits.mp3,95,,fits,now\r\n"
              "shift again.lrc,shift again.mp3,88,offset +1.250 s,fixed,now\r\n"
              "shift ro.lrc,shift ro.mp3,88,offset +1.250 s,\"read-only, left alone\",now\r\n"
              "\"shift, \"\"me\"\".LRC\",\"Shift, \"\"Me\"\".MP3\",88,offset +1.250 s,fixed,now\r\n"
              "unsure.lrc,unsure.mp3,40,line 3: no voice there,not sure,now\r\n");
}

// Runs 1 and 2 write nothing. Run 2 refits only the edited song and the unreadable one. Run 3,
// asked to write, also refits the remembered Fixable "shift" so it has the new text to write. Run
// 4 refits only "bad".
TEST_F(CheckCommand, ASecondRunFitsOnlyWhatChangedOrIsStillToDo)
{
    MakeSong("fits.mp3", "fits.lrc");
    MakeSong("fits too.mp3", "fits too.lrc");
    MakeSong("shift.mp3", "shift.lrc");
    MakeSong("unsure.mp3", "unsure.lrc");
    MakeSong("bad.mp3", "bad.lrc");
    NamedFits fits;
    EXPECT_EQ(Run(false, fits.Fitter()), 1);
    EXPECT_EQ(fits.Fitted().size(), 5u);
    EXPECT_EQ(Lrc("shift.lrc"), kOldLrc) << "not asked to fix";

    // New content makes the remembered result stale, so the next run fits this song again.
    m_music.MakeFile("fits too.lrc", "[00:03.00]edited\n");
    EXPECT_EQ(Run(false, fits.Fitter()), 1);
    // "unsure.mp3" and "shift.mp3" are not fitted again: their remembered results stand, and the
    // table marks them "earlier". "bad.mp3" is fitted on every run.
    EXPECT_EQ(fits.Fitted(), (std::map<std::string, int>{{"bad.mp3", 1}, {"fits too.mp3", 1}}));
    EXPECT_NE(m_out.str().find("fits.lrc  "), std::string::npos) << "songs skipped are in the table";
    EXPECT_NE(m_out.str().find("earlier"), std::string::npos);

    // Asked to fix, a sure fit found earlier is fitted again and written; a
    // third run finds it unchanged since.
    EXPECT_EQ(Run(true, fits.Fitter()), 1);
    EXPECT_EQ(fits.Fitted(), (std::map<std::string, int>{{"bad.mp3", 1}, {"shift.mp3", 1}}));
    EXPECT_EQ(Lrc("shift.lrc"), kNewLrc);
    EXPECT_EQ(Run(true, fits.Fitter()), 1);
    EXPECT_EQ(fits.Fitted(), (std::map<std::string, int>{{"bad.mp3", 1}}));
}

// Exit 2 for a music folder that does not exist, with its name on m_err, and for a table that
// cannot be written; 0 when the songs either fit or are Fixable but not written.
TEST_F(CheckCommand, ExitStatusSaysWhetherAllIsFine)
{
    NamedFits fits;
    EXPECT_EQ(RunCheck({m_music / "none", false, m_music / "t.csv"}, fits.Fitter(), m_out, m_err, false), 2);
    EXPECT_NE(m_err.str().find("none"), std::string::npos);
    MakeSong("fits.mp3", "fits.lrc");
    MakeSong("shift.mp3", "shift.lrc");
    EXPECT_EQ(Run(false, fits.Fitter()), 0);
    EXPECT_EQ(RunCheck({m_music.Path(), false, m_music / "no/such/t.csv"}, fits.Fitter(), m_out, m_err, false), 2);
}

TEST_F(CheckCommand, CtrlCStopsCleanlyWithTheTableOfWhatWasDone)
{
    for (int i = 0; i < 12; ++i) MakeSong("shift " + std::to_string(100 + i) + ".mp3", "shift " + std::to_string(100 + i) + ".lrc");
    NamedFits fits;
    const SongFitter named = fits.Fitter();
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
    // The fourth song begun presses Ctrl+C once the three before it are done;
    // every song then being fitted waits for the stop as a long analysis would.
    const SongFitter fitter = [&](const LibrarySong& files, const std::atomic<bool>& stop) -> std::optional<SongFit> {
        // begun numbers fitters in the order they start, which need not follow file names; that is
        // why the songs done are read from Fitted rather than assumed.
        const int order = ++begun;
        if (order > 3) {
            while (order == 4 && ended < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (order == 4) std::raise(SIGINT);
            while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::nullopt;
        }
        std::optional<SongFit> fit = named(files, stop);
        ++ended;
        return fit;
    };
    // 128 plus the signal number is the usual exit status after a signal; with SIGINT being 2 on
    // Linux, that is 130.
    EXPECT_EQ(Run(true, fitter), 128 + SIGINT);
    EXPECT_NE(m_out.str().find("3 songs: 3 fixed"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("Stopped: 3 of 12 songs checked"), std::string::npos) << m_out.str();
    int fixed = 0;
    for (const std::string& name : m_music.Entries()) {
        // Anything not ending in .lrc must be a song, a kept .orig or the table, so any other file
        // left behind fails the test.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".lrc") {
            EXPECT_TRUE(name.find(".mp3") != std::string::npos || name.find(".orig") != std::string::npos ||
                        name == "table.csv")
                << "left behind: " << name;
            continue;
        }
        const std::string bytes = Lrc(name);
        // Each LRC must be whole, either old or new, never partly written.
        EXPECT_TRUE(bytes == kOldLrc || bytes == kNewLrc) << name << ": " << bytes;
        fixed += bytes == kNewLrc;
    }
    EXPECT_EQ(fixed, 3);
    EXPECT_NE(Lrc("table.csv").find("fixed"), std::string::npos);
    const std::map<std::string, int> done = fits.Fitted();
    ASSERT_EQ(done.size(), 3u);

    // The songs done are not fitted again; the rest are.
    EXPECT_EQ(Run(true, named), 0);
    const std::map<std::string, int> rest = fits.Fitted();
    EXPECT_EQ(rest.size(), 9u);
    for (const auto& [song, count] : done) EXPECT_EQ(rest.count(song), 0u) << song;
}

}  // namespace
