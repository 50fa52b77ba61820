#include "files/SafeFile.h"

#include "files/LrcPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A short name in the target's folder, so that a target whose name takes all
// the length the file system allows still has a temporary file beside it.
std::string TemporaryNameBeside(const std::string& target)
{
    return FolderOf(target) + ".lrc-XXXXXX";
}

// A file made with mkstemp: closed, and removed unless kept, when it goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : name_(TemporaryNameBeside(target))
    {
        fd_ = ::mkstemp(name_.data());
    }
    ~TemporaryFile()
    {
        Close();
        if (!kept_) {
            ::unlink(name_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& Name() const { return name_; }
    void Keep() { kept_ = true; }

    bool Close()
    {
        if (fd_ < 0) {
            return true;
        }
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The process umask, read without changing it where the system allows.
mode_t CurrentUmask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status)) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) {
            return static_cast<mode_t>(mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// A file that replaces another keeps its permissions; a new one gets the usual.
mode_t ModeFor(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

bool WriteAndFlush(const TemporaryFile& file, std::string_view bytes, mode_t mode)
{
    return WriteAll(file.Fd(), bytes) && ::fchmod(file.Fd(), mode) == 0 && ::fsync(file.Fd()) == 0;
}

// errno as the first failing call left it: the temporary file's removal
// that follows a failure must not overwrite it.
bool WriteReplacing(const std::string& path, std::string_view bytes, int& error)
{
    TemporaryFile file(path);
    if (!file.IsOpen() || !WriteAndFlush(file, bytes, ModeFor(path)) || !file.Close() ||
        ::rename(file.Name().c_str(), path.c_str()) != 0) {
        error = errno;
        return false;
    }
    file.Keep();
    return true;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::string_view bytes)
{
    if (path.empty() || path.find('\0') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    int error = 0;
    if (WriteReplacing(path, bytes, error)) return true;
    errno = error;
    return false;
}

std::string WriteFailureReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return "没有写入权限";
    case EROFS: return "文件夹所在的磁盘是只读的";
    case ENOSPC:
    case EDQUOT: return "磁盘已满";
    case ENOENT:
    case ENOTDIR: return "文件夹不存在";
    case ENAMETOOLONG: return "文件名太长";
    case EIO: return "磁盘读写出错";
    default: return std::strerror(error);
    }
}

bool RemoveFile(const std::string& path)
{
    return path.find('\0') == std::string::npos && ::unlink(path.c_str()) == 0;
}
