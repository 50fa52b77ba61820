// first_frame_probe PROGRAM [ARGS...]: starts the program on the X display of
// $DISPLAY and prints two times in seconds from its start: when its first
// top-level window was mapped, and when that window first showed a painted
// frame (many colours, where an unpainted window shows one); then the
// program's resident memory in MB at that frame. Exit status 1 when neither
// came within 20 seconds. Run it on a display of its own (Xvfb -br).
// The window is looked at only when the X server reports it drawn to (the
// Damage extension): a probe reading the whole window every millisecond took
// the processor from the program it timed, the more so the larger its window.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// How many colours a grid of points across the window shows.
size_t ColoursShown(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 0;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < attributes.height; y += 7)
        for (int x = 0; x < attributes.width; x += 7) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}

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

// Looks at the window once now (it may have been drawn before the damage was
// asked for) and then after each drawing the server reports; every 50 ms too,
// should a report be missed.
bool WaitForPaint(Display* display, Window window, int damageEvent, Clock::time_point start)
{
    Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    bool painted = ColoursShown(display, window) >= kPaintedColours;
    while (!painted && WaitForDisplay(display, start)) {
        bool drawn = !XPending(display);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            drawn = drawn || event.type == damageEvent + XDamageNotify;
        }
        if (!drawn) continue;
        XDamageSubtract(display, damage, None, None);
        painted = ColoursShown(display, window) >= kPaintedColours;
    }
    XDamageDestroy(display, damage);
    return painted;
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
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame_probe: the X server has no Damage extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    Clock::time_point start = Clock::now();
    pid_t pid = StartProgram(argv + 1);
    Window window = WaitForMap(display, pid, start);
    double mapped = SecondsSince(start);
    bool painted = window && WaitForPaint(display, window, damageEvent, start);
    double shown = SecondsSince(start);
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
