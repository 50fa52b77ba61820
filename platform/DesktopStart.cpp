#include "platform/DesktopStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

QtMessageHandler g_previousHandler = nullptr;
// Fontconfig reads its configuration (about 5 ms, dozens of files) here while
// the display opens: the window's first text would otherwise wait for it.
// Fontconfig is thread-safe, and Qt's font database finds it read.
std::thread g_fontConfigReader;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Whether a Wayland platform plugin lies where Qt looks for plugins (its own
// folder, QT_PLUGIN_PATH, the program's folder, and QT_QPA_PLATFORM_PLUGIN_PATH).
bool WaylandPluginInstalled()
{
    QStringList folders;
    for (const QString& path : QCoreApplication::libraryPaths()) folders << path + QStringLiteral("/platforms");
    const std::string own = Environment("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.empty()) folders << QString::fromStdString(own);
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) return true;
    }
    return false;
}

// While the QApplication is made, a fatal message can only be that no
// platform opened.
void ExitWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (g_previousHandler) g_previousHandler(type, context, message);
        return;
    }
    const std::string tried = Environment("QT_QPA_PLATFORM");
    const std::string advice = NoDisplayAdvice(tried, !Environment("WAYLAND_DISPLAY").empty(),
                                               !Environment("DISPLAY").empty(), WaylandPluginInstalled());
    std::fprintf(stderr, "%s: no display could be opened (tried %s); %s\n", program_invocation_short_name,
                 tried.c_str(), advice.c_str());
    std::_Exit(kNoDisplayStatus);
}

}  // namespace

std::string NoDisplayAdvice(const std::string& tried, bool waylandNamed, bool x11Named, bool waylandPlugin)
{
    if (waylandNamed && !waylandPlugin && tried.find("wayland") != std::string::npos)
        return "WAYLAND_DISPLAY is set, but Qt's Wayland plugin is not installed: install it "
               "(Debian's package qt6-wayland)";
    if (waylandNamed || x11Named) {
        const char* named = waylandNamed && x11Named ? "WAYLAND_DISPLAY and DISPLAY name"
                            : waylandNamed           ? "WAYLAND_DISPLAY names"
                                                     : "DISPLAY names";
        return std::string("no server answered where ") + named + "; start it in a desktop session";
    }
    return "start it in a desktop session, or set DISPLAY or WAYLAND_DISPLAY";
}

std::string DisplayPlatforms(const std::string& asked, const std::string& sessionType, bool waylandDisplay,
                             bool x11Display, bool gnome)
{
    if (asked.find(';') != std::string::npos) return asked;
    if (StartsWith(asked, "wayland")) return asked + ";xcb";
    if (StartsWith(asked, "xcb")) return asked + ";wayland";
    if (!asked.empty()) return asked;
    // As Qt chooses: X11 unless the session is Wayland's (except GNOME's,
    // where Qt prefers X11), or only a Wayland server is there.
    const bool waylandFirst = (sessionType == "wayland" && !gnome) || (waylandDisplay && !x11Display);
    return waylandFirst ? "wayland;xcb" : "xcb;wayland";
}

void PrepareDisplay()
{
    const std::string desktop = Environment("XDG_CURRENT_DESKTOP") + Environment("XDG_SESSION_DESKTOP");
    const bool gnome = desktop.find("GNOME") != std::string::npos || desktop.find("gnome") != std::string::npos;
    const std::string platforms =
        DisplayPlatforms(Environment("QT_QPA_PLATFORM"), Environment("XDG_SESSION_TYPE"),
                         std::getenv("WAYLAND_DISPLAY") != nullptr, std::getenv("DISPLAY") != nullptr, gnome);
    ::setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
    g_previousHandler = qInstallMessageHandler(ExitWithoutDisplay);
    if (!g_fontConfigReader.joinable()) g_fontConfigReader = std::thread([] { FcInit(); });
}

void FinishDisplayStart(QCoreApplication& app)
{
    qInstallMessageHandler(g_previousHandler);
    if (g_fontConfigReader.joinable()) g_fontConfigReader.join();
    auto* translator = new QTranslator(&app);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    if (translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
