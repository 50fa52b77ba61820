/*
 * Decides, from the arguments alone and before any window exists, whether the program runs, prints
 * help or its version, or stops with a usage error. ReadProgramOptions uses the same
 * HasFileSwitches and SplitBareArguments rules that start-up later uses to open files, so it
 * rejects only what start-up would also refuse. AnswerProgramOptions turns that verdict into
 * output on the given streams and an exit status.
 */
#include "app/ProgramOptions.h"

#include "app/CommandLine.h"
#include "app/Version.h"

namespace {

constexpr int kUsageErrorStatus = 2;

const char* const kUsage =
    "用法 Usage: lyricsync -A:歌曲 -T:歌词文本\n"
    "            lyricsync [歌曲] [歌词文本.txt]\n"
    "            lyricsync --help | --version\n"
    "\n"
    "逐行为歌词定位时间，生成 LRC 歌词文件。\n"
    "Time song lyrics line by line and write LRC files.\n"
    "\n"
    "  -A:SONG -T:LYRICS   歌曲与歌词文本；路径可含空格，不加引号\n"
    "                      the song and its lyric text; paths may hold spaces\n"
    "  SONG [LYRICS.txt]   每个参数一个路径：以 .txt 结尾的是歌词文本，其余是歌曲\n"
    "                      one path per argument: one ending in .txt is the\n"
    "                      lyric text, any other the song\n"
    "  --help              显示本说明 show this help\n"
    "  --version           显示版本 show the version\n"
    "\n"
    "按键 Keys:\n"
    "  开始 start the song    定位 mark where the next line begins\n"
    "  跳过 skip a line       删除 take the last mark back\n"
    "  停止 stop              退0.5s / 进0.5s seek one second back / forward\n"
    "  生成 write the final LRC    一键完成 spread the lines evenly\n"
    "  Enter 按下有焦点的按钮 presses the focused button; Esc 退出 closes\n"
    "\n"
    "写入的文件 Files written, beside the song, in small letters:\n"
    "  歌曲_Temp.LRC   每次定位后的工作副本 the working copy, after every mark\n"
    "  歌曲.LRC        最终的歌词文件 the final LRC file\n";

bool IsOption(const std::string& argument)
{
    // Any argument starting with "--" counts, "--" itself included, which is why the loop below
    // tests for "--" first.
    return argument.size() >= 2 && argument.compare(0, 2, "--") == 0;
}

// 0 once the text is out; 1 when it could not be written (a full disk, a closed pipe).
int Print(const std::string& text, std::FILE* out)
{
    std::fputs(text.c_str(), out);
    // fflush pushes the buffered text out so that a failing write shows up in ferror here and not
    // at exit.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}

ProgramOptions UsageError(std::string problem)
{
    return {ProgramAction::UsageError, std::move(problem)};
}

}  // namespace

ProgramOptions ReadProgramOptions(const std::vector<std::string>& arguments)
{
    // A switch anywhere means the whole line is paths: "--help -A:x -T:y" runs instead of printing
    // help.
    if (HasFileSwitches(JoinArguments(arguments))) return {};
    for (const std::string& argument : arguments) {
        // The first option met decides, so "--version --bogus" prints the version, and nothing
        // after "--" is an option.
        if (argument == "--") break;
        if (argument == "--help") return {ProgramAction::Help, {}};
        if (argument == "--version") return {ProgramAction::Version, {}};
        if (IsOption(argument))
            return UsageError("无法识别的选项 unrecognized option '" + argument + "'");
    }
    // Checked only after every option has passed. Here "--" is skipped, so "a.mp3 -- b.mp3" names
    // two songs and is an error.
    if (!SplitBareArguments(arguments))
        return UsageError("最多一首歌曲和一个歌词文本 at most one song and one lyric text");
    return {};
}

std::string UsageText() { return kUsage; }

// The version macro must expand to a string literal for this concatenation to compile.
std::string VersionText() { return "lyricsync " LYRICSYNC_VERSION "\n"; }

std::optional<int> AnswerProgramOptions(const std::vector<std::string>& arguments,
                                        std::FILE* out, std::FILE* err)
{
    const ProgramOptions options = ReadProgramOptions(arguments);
    switch (options.action) {
    case ProgramAction::Run:
        return std::nullopt;
    case ProgramAction::Help:
        return Print(UsageText(), out);
    case ProgramAction::Version:
        return Print(VersionText(), out);
    case ProgramAction::UsageError:
        // The problem and then the whole usage text go to err. Write failures on err do not change
        // the status.
        std::fprintf(err, "lyricsync: %s\n\n%s", options.problem.c_str(), UsageText().c_str());
        return kUsageErrorStatus;
    }
    // Reached only for an action value outside the four named ones.
    return std::nullopt;
}
