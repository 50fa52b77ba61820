// The lyric display control made through its registered factory, drawn off
// screen: which pixels carry the line color and the highlight color.

#include "components/LrcShowIds.h"
#include "platform/Headless.h"
#include "platform/HostedControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

// Declared with C linkage to match the library's export. Registering calls back into
// AfxRegisterControlClass, defined below.
extern "C" long DllRegisterServer();

namespace {

// Hold the last registration made by DllRegisterServer, so the tests can build controls through
// the factory.
std::string g_registeredClsid;
CControlFactory g_registeredFactory;

}  // namespace

// The host's registry, which the library finds in the program that loads it.
void AfxRegisterControlClass(const std::string& clsid, CControlFactory factory)
{
    // Keeps only the latest registration; each call overwrites the previous one.
    g_registeredClsid = clsid;
    g_registeredFactory = std::move(factory);
}

namespace {

const QColor kBack(250, 250, 210);
const QColor kFore(0, 0, 200);
const QColor kShow(220, 0, 0);
constexpr int kWidth = 338;
constexpr int kHeight = 292;
// Largest summed per-channel difference still counted as the wanted color, so smoothed text edges
// match.
constexpr int kColorTolerance = 60;

// Packs red into the low byte, then green, then blue: kFore (0, 0, 200) gives 200 << 16 =
// 13107200.
long ColorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

const CControlProperties kProperties = {
    {"_extentx", 8943L}, {"_extenty", 7726L},  // 338 x 292 pixels in HIMETRIC
    {"backcolor", ColorRef(kBack)}, {"borderstyle", 0L},
    {"fontname", std::string("MS Sans Serif")}, {"fontsize", 20.0},
    {"forecolor", ColorRef(kFore)}, {"showcolor", ColorRef(kShow)},
};

// First and last rows, both inclusive.
struct Band {
    int top;
    int bottom;
};

// The rows holding pixels of about the given color, if any.
std::optional<Band> RowsOf(const QImage& image, const QColor& color)
{
    // Rows are scanned top-down, so the first match sets top and later matches move bottom down.
    // No match leaves the optional empty.
    std::optional<Band> band;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const int distance = std::abs(p.red() - color.red()) +
                                 std::abs(p.green() - color.green()) +
                                 std::abs(p.blue() - color.blue());
            if (distance > kColorTolerance) continue;
            if (!band) band = Band{y, y};
            band->bottom = y;
        }
    }
    return band;
}

class TempLrcFile {
public:
    explicit TempLrcFile(const std::string& bytes)
    {
        char name[] = "/tmp/vistrel-test-XXXXXX";
        // mkstemp creates a unique empty file. Its descriptor is closed because the bytes are
        // written through the ofstream below.
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        m_path = name;
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~TempLrcFile() { std::remove(m_path.c_str()); }
    TempLrcFile(const TempLrcFile&) = delete;
    TempLrcFile& operator=(const TempLrcFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

class LrcShowControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DllRegisterServer(), 0);
        ASSERT_EQ(g_registeredClsid, CLSID_LrcShow);
        // No parent widget; the control is sized from the extent properties.
        m_control = g_registeredFactory(nullptr, kProperties);
        ASSERT_TRUE(m_control && m_control->GetWidget());
    }

    void Call(DISPID id, const std::string& arg = {})
    {
        // The single string argument goes in as the method's one parameter; a method is expected
        // to return no value.
        const CVariant result = m_control->Invoke(id, InvokeKind::Method, {arg});
        EXPECT_TRUE(std::holds_alternative<std::monostate>(result));
    }

    void Load(const std::string& bytes)
    {
        // The file is deleted when Load returns, so the control must read the lyrics during the
        // LoadLrcFile call.
        const TempLrcFile file(bytes);
        Call(lrcshow::LoadLrcFile, file.Path());
    }

    // Renders the widget into an image without a screen.
    QImage Grab() const { return m_control->GetWidget()->grab().toImage(); }

    std::shared_ptr<CHostedControl> m_control;
};

// Lines at 1, 4 and 9 seconds and an end record at 12 seconds, in the same layout BuildLrc writes.
const char kSong[] =
    "[ar:unknown]\r\n[ti:sample]\r\n[al:none]\r\n[by:me]\r\n"
    "[00:01.000]HHHH one\r\n[00:04.000]HHHH two\r\n[00:09.000]HHHH three\r\n"
    "[00:12.000]\xE7\xBB\x93\xE6\x9D\x9F\r\n";

TEST_F(LrcShowControl, TakesItsSizeFromTheStoredExtent)
{
    EXPECT_EQ(m_control->GetWidget()->size(), QSize(kWidth, kHeight));
}

TEST_F(LrcShowControl, HighlightsTheLineWhoseTimeHasCome)
{
    Load(kSong);
    Call(lrcshow::ShowClock, "0.5");
    EXPECT_FALSE(RowsOf(Grab(), kShow)) << "nothing is sung before the first line";

    // At 5.0 s the line stamped 4.0 is current, and the line at 9.0 is still to come below it.
    Call(lrcshow::ShowClock, "5.0");
    const QImage atFive = Grab();
    const auto second = RowsOf(atFive, kShow);
    const auto lines = RowsOf(atFive, kFore);
    ASSERT_TRUE(second && lines);
    EXPECT_GT(lines->bottom, second->bottom) << "later lines stay in the line color";

    Call(lrcshow::ShowClock, "2.0");
    const auto first = RowsOf(Grab(), kShow);
    ASSERT_TRUE(first);
    EXPECT_LT(first->bottom, second->top) << "an earlier line is higher up";
}

TEST_F(LrcShowControl, KeepsTheCurrentLineOfALongSongInView)
{
    std::string song;
    for (int i = 0; i < 100; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "[%02d:%02d.00]HHHH %d\n", i / 60, i % 60, i);
        song += line;
    }
    Load(song);
    for (const char* clock : {"0.0", "50.0", "99.0", "500.0"}) {
        SCOPED_TRACE(clock);
        Call(lrcshow::ShowClock, clock);
        EXPECT_TRUE(RowsOf(Grab(), kShow));
    }
}

TEST_F(LrcShowControl, ResetLeavesOnlyTheBackground)
{
    Load(kSong);
    Call(lrcshow::ShowClock, "5.0");
    Call(lrcshow::ResetDisplay);
    const QImage image = Grab();
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    // Exact comparison with no tolerance: after the reset no text pixel may remain.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(image.pixelColor(x, y), kBack) << x << "," << y;
        }
    }
}

TEST(LrcShowControlLifetime, OutlivesOrPrecedesItsParentWindow)
{
    ASSERT_EQ(DllRegisterServer(), 0);
    auto parent = std::make_unique<QWidget>();
    auto control = g_registeredFactory(parent.get(), kProperties);
    // The parent goes first; the control must still accept a call and then be destroyed.
    parent.reset();
    control->Invoke(lrcshow::ShowClock, InvokeKind::Method, {std::string("1.0")});
    control.reset();

    parent = std::make_unique<QWidget>();
    control = g_registeredFactory(parent.get(), kProperties);
    // QPointer turns null once the widget is deleted, so this checks that destroying the control
    // also deletes its widget while the parent still lives.
    const QPointer<QWidget> widget = control->GetWidget();
    control.reset();
    EXPECT_TRUE(widget.isNull());
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built so Qt draws without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        // QApplication removes the Qt arguments it knows from argc/argv before gtest reads the
        // rest. Its scope ends before the call below.
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    WaitForQtPoolThreadsToEnd();
    return result;
}
