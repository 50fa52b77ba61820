/*
 * Turns the argument list into a CliRequest in two passes. First, Parser walks the arguments once,
 * collecting files, flags and option values, and stops at the first error. Then Checked picks the
 * mode from the flags and the file count. Only the first error message is kept. Help and version
 * are tested before the error, so they win whenever they come before the failing argument.
 */
#include "lrcplayer/cli/CommandLine.h"

#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kShift = "--shift";
constexpr std::string_view kOutput = "--output";
// Longer shifts than a day are surely a typing error.
constexpr long long kLongestShiftMs = 24LL * 60 * 60 * 1000;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Accepts an optional sign followed by 1 to 12 decimal digits. The 12-digit cap keeps the long
// long from overflowing before the day limit is tested. For example, -1500 gives -1500, and
// +86400001 is rejected as longer than a day. An empty string, a lone sign, 1.5 and 1e3 are all
// rejected.
std::optional<int> ParseMs(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long ms = 0;
    for (char c : text) ms = ms * 10 + (c - '0');
    if (ms > kLongestShiftMs) return std::nullopt;
    // The day cap keeps the value well inside int range.
    return int(negative ? -ms : ms);
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : m_args(args) {}

    CliRequest Run()
    {
        // The loop ends at the first error. A --help that follows an unknown option is therefore
        // never seen, and the result is Invalid.
        for (m_at = 0; m_at < m_args.size() && m_request.error.empty(); ++m_at) Take(m_args[m_at]);
        if (m_help) return Mode(CliMode::Help);
        if (m_version) return Mode(CliMode::Version);
        if (!m_request.error.empty()) return Mode(CliMode::Invalid);
        return Checked();
    }

private:
    void Take(std::string_view arg)
    {
        // A lone dash, and every argument after --, count as files.
        if (m_filesOnly || arg == "-" || !StartsWith(arg, "-")) {
            m_request.files.emplace_back(arg);
        } else if (arg == "--") {
            m_filesOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            m_help = true;
        } else if (arg == "--version") {
            m_version = true;
        } else if (arg == "--snap") {
            m_snap = true;
        } else if (arg == "--words") {
            m_words = true;
        } else if (arg == "--fit") {
            m_fit = true;
        } else if (arg == kShift) {
            // The separate form consumes the next argument even when it starts with a dash, so
            // --shift -500 works.
            TakeShift(NextValue(arg));
        } else if (StartsWith(arg, std::string(kShift) + "=")) {
            TakeShift(arg.substr(kShift.size() + 1));
        } else if (arg == "-o" || arg == kOutput) {
            // -o has only the separate form, so -oFILE falls through to unknown option.
            TakeOutput(NextValue(arg));
        } else if (StartsWith(arg, std::string(kOutput) + "=")) {
            TakeOutput(arg.substr(kOutput.size() + 1));
        } else {
            Fail("unknown option: " + std::string(arg));
        }
    }

    std::optional<std::string_view> NextValue(std::string_view option)
    {
        // Advancing m_at here makes Run's loop skip the value just consumed.
        if (m_at + 1 < m_args.size()) return m_args[++m_at];
        Fail(std::string(option) + " needs a value");
        return std::nullopt;
    }

    void TakeShift(std::optional<std::string_view> value)
    {
        // A missing value has already failed in NextValue.
        if (!value) return;
        const std::optional<int> ms = ParseMs(*value);
        if (!ms) return Fail("--shift needs whole milliseconds (at most a day), not: " + std::string(*value));
        // A later --shift replaces an earlier one's value; m_shift only records that one was
        // given.
        m_shift = true;
        m_request.shiftMs = *ms;
    }

    void TakeOutput(std::optional<std::string_view> value)
    {
        if (!value) return;
        // An empty output means writing in place, so an empty -o or --output= value is rejected
        // rather than ignored.
        if (value->empty()) return Fail("-o needs a file name");
        m_request.output = std::string(*value);
    }

    CliRequest Checked()
    {
        const std::size_t files = m_request.files.size();
        // At most one of the file modes may be chosen: --snap --fit is invalid whatever files
        // follow.
        if (int(m_shift) + int(m_snap) + int(m_words) + int(m_fit) > 1)
            return Invalid("--shift, --snap, --words and --fit do not go together");
        if (m_shift) return files == 1 ? Mode(CliMode::Shift) : Invalid("--shift takes one LRC file");
        if (m_snap) return files == 2 ? Mode(CliMode::Snap) : Invalid("--snap takes a song and an LRC file");
        if (m_words) return files == 2 ? Mode(CliMode::Words) : Invalid("--words takes a song and an LRC file");
        if (m_fit) return files == 2 ? Mode(CliMode::Fit) : Invalid("--fit takes a song and an LRC file");
        // Reached only when no file mode is set, so an output name here would go unused.
        if (!m_request.output.empty()) return Invalid("-o goes with --shift, --snap, --words or --fit");
        // Window mode takes zero, one or two files.
        if (files > 2) return Invalid("at most a song and an LRC file");
        return Mode(CliMode::Window);
    }

    void Fail(std::string message)
    {
        // Only the first failure is kept, so messages from later checks never replace the real
        // cause.
        if (m_request.error.empty()) m_request.error = std::move(message);
    }
    CliRequest Invalid(std::string message)
    {
        Fail(std::move(message));
        return Mode(CliMode::Invalid);
    }
    CliRequest Mode(CliMode mode)
    {
        m_request.mode = mode;
        // Returns a copy; the Parser keeps its own request.
        return m_request;
    }

    const std::vector<std::string>& m_args;
    std::size_t m_at = 0;
    CliRequest m_request;
    bool m_filesOnly = false;
    bool m_help = false;
    bool m_version = false;
    bool m_shift = false;
    bool m_snap = false;
    bool m_words = false;
    bool m_fit = false;
};

}  // namespace

CliRequest ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Run(); }

const char* CliUsage()
{
    return "Usage: lrcplayer [SONG] [LRC]\n"
           "       lrcplayer --shift=MS LRC [-o OUT]\n"
           "       lrcplayer --snap SONG LRC [-o OUT]\n"
           "       lrcplayer --words SONG LRC [-o OUT]\n"
           "       lrcplayer --fit SONG LRC [-o OUT]\n"
           "\n"
           "Plays a song with its LRC lyrics in sync, to check and fix their times.\n"
           "With only a song, opens the LRC the timing tool writes for it (or a\n"
           "same-named .lrc); with only an LRC, opens the song of the same name beside it.\n"
           "\n"
           "Without a window:\n"
           "  --shift=MS       add MS milliseconds (negative allowed) to every time tag;\n"
           "                   times stop at 0, everything else stays byte for byte\n"
           "  --snap           move every line's time to the phrase start the song has\n"
           "                   near it (up to 400 ms earlier or 150 ms later); prints\n"
           "                   one line per move: file line, old time, new time, ms\n"
           "  --words          time the words of every timed line that has no word tags\n"
           "                   by the syllables heard in the song (<mm:ss.xx> before each\n"
           "                   word); prints one line per line: file line, words placed\n"
           "  --fit            make an LRC timed on another copy of the song fit this one:\n"
           "                   finds an offset (up to 30 s either way), a speed (0.95 to\n"
           "                   1.05), and stretches of lines that moved apart (a longer\n"
           "                   or shorter intro, a section cut or added); prints the\n"
           "                   score (0-100), speed, offset and each stretch's verdict;\n"
           "                   moves only what it is sure of, and nothing when the lyric\n"
           "                   is not this song's (exit status 1)\n"
           "  -o, --output=OUT write the result to OUT instead of over the LRC\n"
           "  -h, --help       print this text\n"
           "      --version    print the version\n"
           "\n"
           "Files are written to a new file that is then renamed over the old one.\n"
           "Exit status: 0 done (for --fit: fitted, or it already fits), 1 --fit was not\n"
           "sure or the lyric is not this song's (nothing written), 2 a file could not\n"
           "be read or written, an LRC with no time tag or no text at all, or a wrong use.\n";
}
