// How both programs start on the desktop: the platforms Qt tries, and Qt's
// own texts in Chinese.

#include "platform/DesktopStart.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

// DisplayPlatforms builds Qt's semicolon-separated platform list. A platform the user asks for
// comes first; when the ask is a single Wayland plugin or xcb, the other of the two is added after
// it. With no ask, a Wayland session or a lone Wayland server puts wayland first, except on GNOME.
// Anything else falls back to xcb then wayland.
TEST(DesktopStart, WaylandAndX11FallBackOnEachOther)
{
    struct Case {
        const char* name;
        const char* asked;
        const char* session;
        // Whether a Wayland server, an X11 server and GNOME are seen; in these cases they change
        // the list only when nothing is asked for.
        bool wayland, x11, gnome;
        const char* platforms;
    };
    const Case cases[] = {
        {"Wayland asked for", "wayland", "", false, true, false, "wayland;xcb"},
        {"another Wayland plugin asked for", "wayland-egl", "", true, false, false, "wayland-egl;xcb"},
        {"X11 asked for", "xcb", "wayland", true, true, false, "xcb;wayland"},
        {"a list of the user's", "xcb;offscreen", "", false, true, false, "xcb;offscreen"},
        {"another platform", "offscreen", "", false, false, false, "offscreen"},
        {"an X11 session", "", "x11", false, true, false, "xcb;wayland"},
        {"a Wayland session", "", "wayland", true, true, false, "wayland;xcb"},
        {"GNOME on Wayland: X11 first, as Qt does", "", "wayland", true, true, true, "xcb;wayland"},
        {"a Wayland server alone", "", "", true, false, false, "wayland;xcb"},
        {"nothing at all", "", "", false, false, false, "xcb;wayland"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayPlatforms(c.asked, c.session, c.wayland, c.x11, c.gnome), c.platforms);
    }
}

// NoDisplayAdvice explains a start with no display. The missing Wayland plugin is named only when
// wayland was among the platforms tried, a Wayland server is named and the plugin is absent.
// Otherwise the advice points at WAYLAND_DISPLAY, then at DISPLAY, and with neither set tells the
// user to set one.
TEST(DesktopStart, WithNoDisplayTheAdviceNamesWhatIsMissing)
{
    struct Case {
        const char* name;
        const char* tried;
        bool wayland, x11, waylandPlugin;
        const char* advice;
    };
    const char* plugin = "WAYLAND_DISPLAY is set, but Qt's Wayland plugin is not installed: install it "
                         "(Debian's package qt6-wayland)";
    const Case cases[] = {
        {"a Wayland server named, no plugin", "wayland;xcb", true, false, false, plugin},
        {"both named, no plugin", "xcb;wayland", true, true, false, plugin},
        {"a Wayland server named that did not answer", "wayland;xcb", true, false, true,
         "no server answered where WAYLAND_DISPLAY names; start it in a desktop session"},
        {"Wayland not tried", "offscreen", true, false, false,
         "no server answered where WAYLAND_DISPLAY names; start it in a desktop session"},
        {"an X server named that did not answer", "xcb;wayland", false, true, false,
         "no server answered where DISPLAY names; start it in a desktop session"},
        {"nothing named", "xcb;wayland", false, false, false,
         "start it in a desktop session, or set DISPLAY or WAYLAND_DISPLAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NoDisplayAdvice(c.tried, c.wayland, c.x11, c.waylandPlugin), c.advice);
    }
}

TEST(DesktopStart, QtsOwnTextsAreInChinese)
{
    // Needs a running application object, since the instance is dereferenced. Afterwards Qt's
    // standard buttons carry Chinese captions, checked here on Cancel.
    FinishDisplayStart(*QCoreApplication::instance());
    QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}
