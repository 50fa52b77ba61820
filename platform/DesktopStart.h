#pragma once
// Starting a Qt program on the desktop, the same for both programs: which
// display platforms to try, a clear end when none opens, and Qt's own texts
// (file dialogs, standard buttons) in Chinese like the rest of the interface.

#include <string>

class QCoreApplication;

// Exit status when no display could be opened.
constexpr int kNoDisplayStatus = 2;

// The platforms for Qt to try in turn (QT_QPA_PLATFORM's list): the one asked
// for, or the session's, then the other of Wayland and X11, so a missing
// plugin or an unreachable server is not the end. Anything else asked for
// (offscreen, a list of the user's) stays as asked.
std::string DisplayPlatforms(const std::string& asked, const std::string& sessionType, bool waylandDisplay,
                             bool x11Display, bool gnome);

// What to do when no display opened, said after "no display could be
// opened": with WAYLAND_DISPLAY set and Wayland tried but Qt's Wayland plugin
// not installed, that plugin and its Debian package; with a server named that
// did not answer, which; with none named, where to start it.
std::string NoDisplayAdvice(const std::string& tried, bool waylandNamed, bool x11Named, bool waylandPlugin);

// Before the QApplication is made: sets the platforms to try, turns Qt's
// abort when none opens into a message ("PROGRAM: no display...") and
// kNoDisplayStatus, and has fontconfig read its configuration meanwhile.
void PrepareDisplay();
// After it was made: Qt's abort is Qt's again, fontconfig is ready, and Qt's
// translations are loaded.
void FinishDisplayStart(QCoreApplication& app);
