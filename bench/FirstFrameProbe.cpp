// first_frame_probe PROGRAM [ARGS...]: starts the program on the X display of
// $DISPLAY and prints two times in seconds from its start: when its first
// top-level window was mapped, and when that window first showed a painted
// frame (many colours, where an unpainted window shows one); then the
// program's resident memory in MB at that frame. Exit status 1 when neither
// came within 20 seconds. Run it on a display of its own (Xvfb -br).
// The window is looked at only when the X server reports it drawn to (the
// Damage extension), through shared memory: a probe reading the whole window
// every millisecond took the processor from the program it timed, the more so
// the larger its window.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>

#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kGiveUp{20};
constexpr size_t kPaintedColours = 16;

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

pid_t StartProgram(char** argv)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[0], argv);
        std::perror(argv[0]);
        ::_exit(127);
    }
    return pid;
}

long WindowPid(Display* display, Window window)
{
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// Waits for the program's top-level window to be mapped; 0 when it never is.
Window WaitForMap(Display* display, pid_t pid, Clock::time_point start)
{
    int fd = ConnectionNumber(display);
    while (Clock::now() - start < kGiveUp) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && WindowPid(display, event.xmap.window) == pid)
                return event.xmap.window;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 1000};
        ::select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    return 0;
}

// Reads a window's pixels back through shared memory, which is quick enough
// to look at the window right after each drawing the server reports; through
// the connection a whole window took milliseconds, the more the larger it was.
class CWindowReader {
public:
    CWindowReader(Display* display, Window window) : m_display(display), m_window(window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) return;
        m_image = XShmCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap, nullptr,
                                  &m_shm, unsigned(attributes.width), unsigned(attributes.height));
        if (!m_image) return;
        m_shm.shmid = ::shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * size_t(m_image->height),
                               IPC_CREAT | 0600);
        if (m_shm.shmid < 0) return;
        m_shm.shmaddr = m_image->data = static_cast<char*>(::shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        m_bAttached = XShmAttach(display, &m_shm);
        XSync(display, False);
        ::shmctl(m_shm.shmid, IPC_RMID, nullptr);  // goes once both have let go
    }
    ~CWindowReader()
    {
        if (m_bAttached) XShmDetach(m_display, &m_shm);
        if (m_image) XDestroyImage(m_image);
        if (m_shm.shmaddr && m_shm.shmaddr != reinterpret_cast<char*>(-1)) ::shmdt(m_shm.shmaddr);
    }
    CWindowReader(const CWindowReader&) = delete;
    CWindowReader& operator=(const CWindowReader&) = delete;

    // How many colours a grid of points across the window shows.
    size_t ColoursShown()
    {
        if (!m_bAttached || !XShmGetImage(m_display, m_window, m_image, 0, 0, AllPlanes)) return 0;
        std::set<unsigned long> colours;
        for (int y = 0; y < m_image->height; y += 7)
            for (int x = 0; x < m_image->width; x += 7) colours.insert(XGetPixel(m_image, x, y));
        return colours.size();
    }

private:
    Display* m_display;
    Window m_window;
    XShmSegmentInfo m_shm{};
    XImage* m_image = nullptr;
    bool m_bAttached = false;
};

bool WaitForDisplay(Display* display, Clock::time_point start)
{
    if (XPending(display)) return true;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(display), &readable);
    timeval wait{0, 50000};
    ::select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
    return Clock::now() - start < kGiveUp;
}

// The X server stamps its events with its monotonic clock in milliseconds
// (32 bits); this is that clock now.
uint32_t ServerMilliseconds()
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

// Takes the drawings the server reported, each with its time: whether there
// was one, and the time of the last.
bool TakeDrawings(Display* display, int damageEvent, uint32_t& lastDrawing)
{
    bool drawn = false;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != damageEvent + XDamageNotify) continue;
        drawn = true;
        lastDrawing = uint32_t(reinterpret_cast<XDamageNotifyEvent*>(&event)->timestamp);
    }
    return drawn;
}

// Looks at the window once now (it may have been drawn before the damage was
// asked for) and then after each drawing the server reports; every 50 ms too,
// should a report be missed. The frame is shown when the server drew what
// completed it, not when the probe has read the window back to check it (a
// whole window's pixels take milliseconds, the more the larger it is): the
// server reports every drawing with its time, and those it drew before the
// read reach the probe before the read's answer. Returns how long before now
// the frame was shown, in seconds; negative when it never was.
double WaitForPaint(Display* display, Window window, int damageEvent, Clock::time_point start)
{
    CWindowReader reader(display, window);
    Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    uint32_t shownAt = ServerMilliseconds();
    bool painted = reader.ColoursShown() >= kPaintedColours;
    while (!painted && WaitForDisplay(display, start)) {
        if (!TakeDrawings(display, damageEvent, shownAt)) shownAt = ServerMilliseconds();
        painted = reader.ColoursShown() >= kPaintedColours;
        if (painted) TakeDrawings(display, damageEvent, shownAt);
    }
    XDamageDestroy(display, damage);
    return painted ? int32_t(ServerMilliseconds() - shownAt) / 1000.0 : -1.0;
}

// VmRSS of /proc/PID/status, in MB; -1 when it cannot be read.
double ResidentMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1.0;
}

void EndProgram(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame_probe PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: no X display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "first_frame_probe: the X server lacks the Damage or MIT-SHM extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    Clock::time_point start = Clock::now();
    pid_t pid = StartProgram(argv + 1);
    Window window = WaitForMap(display, pid, start);
    double mapped = SecondsSince(start);
    double sinceShown = window ? WaitForPaint(display, window, damageEvent, start) : -1.0;
    bool painted = sinceShown >= 0.0;
    double shown = SecondsSince(start) - std::max(sinceShown, 0.0);
    double rss = ResidentMegabytes(pid);
    EndProgram(pid);
    XCloseDisplay(display);
    if (!painted) {
        std::fprintf(stderr, "first_frame_probe: no painted window within %lld s\n",
                     static_cast<long long>(kGiveUp.count()));
        return 1;
    }
    std::printf("%.4f %.4f %.1f\n", mapped, shown, rss);
    return 0;
}
