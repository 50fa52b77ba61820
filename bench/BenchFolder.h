#pragma once
// A fresh folder under the temporary directory for one benchmark program, with
// everything in it removed at the end; and the lyric texts the benchmarks read.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class BenchFolder {
public:
    BenchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string name = std::string(base && *base ? base : "/tmp") + "/lyricsync-bench-XXXXXX";
        if (::mkdtemp(name.data())) m_path = name;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(*this / name, std::ios::binary) << bytes;
    }

private:
    std::string m_path;
};

// Lyric line `i` of a made-up song: English words and a Chinese translation,
// about as long as a real line.
inline std::string LyricLine(int i)
{
    return "Line " + std::to_string(i + 1) + " of the long night song  漫长夜曲的第" +
           std::to_string(i + 1) + "行";
}

inline std::vector<std::string> LyricLines(int count)
{
    std::vector<std::string> lines;
    lines.reserve(size_t(count));
    for (int i = 0; i < count; ++i) lines.push_back(LyricLine(i));
    return lines;
}

// The lines as a text file's bytes, each ended by CR LF.
inline std::string LyricFileBytes(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += LyricLine(i) + "\r\n";
    return bytes;
}
