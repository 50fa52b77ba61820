// The lyric list as the user meets it: what a click on a row tells the dialog,
// and when the horizontal scroll bar shows.

#include "tests/widget/DialogFixture.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

constexpr int kRowHeight = 60;

QAbstractScrollArea* ListWidget(CLyricSyncDlg& dlg)
{
    return qobject_cast<QAbstractScrollArea*>(dlg.m_lyricList.GetSafeHwnd());
}

void ClickAt(QWidget* target, QPoint at)
{
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

void ClickRow(CLyricSyncDlg& dlg, int row)
{
    ClickAt(ListWidget(dlg)->viewport(), QPoint(40, row * kRowHeight + kRowHeight / 2));
}

}  // namespace

// Every click on a row tells the dialog, the selected row's too (after "停止"
// a click on the highlighted line shows its number again); a click below the
// rows tells nothing.
TEST(LyricListBehaviour, ClickOnARowNotifiesEvenWhenItIsSelected)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        LoadLines(dlg, {"one", "two", "three"});
        struct Case {
            const char* name;
            int selectedBefore;
            std::function<void()> click;
            const char* expectedLineNo;
        };
        const Case cases[] = {
            {"the selected row", 1, [&] { ClickRow(dlg, 1); }, "2"},
            {"another row", 1, [&] { ClickRow(dlg, 2); }, "3"},
            {"below the rows", 1, [&] { ClickAt(ListWidget(dlg)->viewport(), {40, 200}); }, "-"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dlg.m_lyricList.SetCurSel(c.selectedBefore);
            dlg.m_editLineNo.SetWindowText("-");
            c.click();
            EXPECT_EQ(dlg.m_editLineNo.GetWindowText(), c.expectedLineNo);
        }
        dlg.EndDialog(IDCANCEL);
    });
}

// The horizontal scroll bar shows only for a line wider than the list, also
// when the vertical one takes its room; otherwise the rows keep the list's
// whole height.
TEST(LyricListBehaviour, HorizontalScrollBarOnlyForAWideLine)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool expectedHorizontal;
        bool expectedVertical;
    };
    const Case cases[] = {
        {"few short lines", {"one", "two"}, false, false},
        {"many short lines", std::vector<std::string>(12, "short line"), false, true},
        {"a wide line", {std::string(200, 'W'), "x"}, true, false},
        {"a wide line among many", {"a", "b", "c", "d", "e", "f", std::string(200, 'W')}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunDialog("", [&](CLyricSyncDlg& dlg) {
            LoadLines(dlg, c.lines);
            QAbstractScrollArea* list = ListWidget(dlg);
            EXPECT_EQ(list->horizontalScrollBar()->isVisible(), c.expectedHorizontal);
            EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.expectedVertical);
            if (!c.expectedHorizontal) {
                EXPECT_EQ(list->viewport()->height(), list->height());
            }
            dlg.EndDialog(IDCANCEL);
        });
    }
}

// Lyric text in a code page is shown in it, whichever it is; the rows keep the
// file's bytes (they are what the LRC is written with).
TEST(LyricListBehaviour, ShowsTextInItsCodePage)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        QString shown;
    };
    const Case cases[] = {
        {"GBK", {"\xC4\xE3\xBA\xC3", "\xD4\xC2\xC1\xC1"}, QStringLiteral("月亮")},
        {"Big5", {"\xA7" "A\xB0\xDD\xA7\xDA\xB7R\xA7" "A\xA6\xB3\xA6h\xB2`", "\xA4\xEB\xABG\xA5N\xAA\xED"},
         QStringLiteral("月亮代表")},
        {"UTF-8", {"x", "月亮"}, QStringLiteral("月亮")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunDialog("", [&](CLyricSyncDlg& dlg) {
            LoadLines(dlg, c.lines);
            auto* view = qobject_cast<QAbstractItemView*>(ListWidget(dlg));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->model()->index(1, 0).data().toString(), c.shown);
            dlg.EndDialog(IDCANCEL);
        });
    }
}
