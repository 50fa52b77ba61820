/*
 * Formats check rows as an aligned text table, as a CSV string and as a one-line count of
 * verdicts. Column widths are measured in terminal columns. The UTF-8 text is decoded and wide
 * East Asian characters count twice, so padding lines up around such file names. Paths are shown
 * relative to the library folder when they lie below it.
 */
#include "lrcplayer/cli/CheckReport.h"

#include "files/Utf8.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

constexpr std::size_t kColumns = 5;
using TableLine = std::array<std::string, kColumns>;

// Han characters, kana, Hangul and full-width forms take two columns.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::size_t ColumnsOf(std::string_view utf8)
{
    std::size_t columns = 0;
    // Advances by each decoded character's byte length and counts display columns, not bytes: a
    // three-byte kana character counts 2.
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, length] = DecodeUtf8At(utf8, at);
        columns += IsWide(c) ? 2 : 1;
        at += length;
    }
    return columns;
}

std::string ScoreText(int score) { return score < 0 ? "-" : std::to_string(score); }
std::string CheckedText(const CheckRow& row) { return row.earlier ? "earlier" : "now"; }

TableLine LineOf(const CheckRow& row, const std::string& folder)
{
    return {ShownPath(row.files.lrc, folder), ScoreText(row.score), row.found.empty() ? "-" : row.found,
            std::string(CheckVerdictText(row.verdict)), CheckedText(row)};
}

void PrintLine(const TableLine& line, const std::array<std::size_t, kColumns>& widths, std::ostream& out)
{
    for (std::size_t i = 0; i < kColumns; ++i) {
        // Widths are the maxima over all lines, including this one, so pad never goes below zero.
        const std::size_t pad = widths[i] - ColumnsOf(line[i]);
        if (i == 1) out << std::string(pad, ' ') << line[i];  // numbers to the right
        else out << line[i] << (i + 1 < kColumns ? std::string(pad, ' ') : "");
        out << (i + 1 < kColumns ? "  " : "\n");
    }
}

std::string CsvField(const std::string& text)
{
    // A field that holds a comma, a quote or a line break is quoted, with each inner quote
    // doubled: Ab"c becomes "Ab""c".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

}  // namespace

std::string ShownPath(const std::string& path, const std::string& folder)
{
    // A slash is appended so that a sibling such as /music2 is not taken as lying below /music. An
    // empty folder becomes "/", which turns absolute paths into root-relative ones.
    const std::string prefix = !folder.empty() && folder.back() == '/' ? folder : folder + '/';
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

void PrintCheckTable(const std::vector<CheckRow>& rows, const std::string& folder, std::ostream& out)
{
    std::vector<TableLine> lines{{"file", "score", "found", "verdict", "checked"}};
    for (const CheckRow& row : rows) lines.push_back(LineOf(row, folder));
    std::array<std::size_t, kColumns> widths{};
    for (const TableLine& line : lines) {
        for (std::size_t i = 0; i < kColumns; ++i) widths[i] = std::max(widths[i], ColumnsOf(line[i]));
    }
    for (const TableLine& line : lines) PrintLine(line, widths, out);
}

std::string CheckTableCsv(const std::vector<CheckRow>& rows, const std::string& folder)
{
    std::string csv = "file,song,score,found,verdict,checked\r\n";
    for (const CheckRow& row : rows) {
        csv += CsvField(ShownPath(row.files.lrc, folder)) + ',' + CsvField(ShownPath(row.files.song, folder)) + ',' +
               (row.score < 0 ? std::string() : std::to_string(row.score)) + ',' + CsvField(row.found) + ',' +
               CsvField(std::string(CheckVerdictText(row.verdict))) + ',' + CheckedText(row) + "\r\n";
    }
    return csv;
}

std::string CheckSummary(const std::vector<CheckRow>& rows)
{
    // The map orders verdicts by enum value, so the summary lists them in that order rather than
    // by count. Verdicts with no rows are left out.
    std::map<CheckVerdict, std::size_t> counts;
    for (const CheckRow& row : rows) ++counts[row.verdict];
    std::string summary = std::to_string(rows.size()) + (rows.size() == 1 ? " song" : " songs");
    const char* separator = ": ";
    for (const auto& [verdict, count] : counts) {
        summary += separator + std::to_string(count) + ' ' + std::string(CheckVerdictText(verdict));
        separator = ", ";
    }
    return summary;
}
