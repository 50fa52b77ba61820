// The file dialogs on screen: a filter shows its name as written, and the
// open dialog starts in the folder it is given, else where the last file was
// chosen.

#include "platform/Prompt.h"
#include "tests/unit/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const char* const kAudioFilter = "多媒体音频文件 (*.MP3;*.WMA)|*.MP3;*.WMA|所有文件 (*.*)|*.*||";

// Runs an open dialog of the screen's prompts; `answer` sees the dialog and closes it.
std::optional<std::string> OpenOnScreen(const char* folder, std::function<void(QFileDialog&)> answer)
{
    AfxSetPromptHandler(nullptr);
    QTimer::singleShot(0, [&answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kAudioFilter);
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK) return std::nullopt;
    return dlg.GetPathName();
}

}  // namespace

TEST(FileDialog, ShowsTheFilterAsWritten)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetDialogFilters(dialog, kAudioFilter);
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QStringLiteral("多媒体音频文件 (*.MP3;*.WMA)"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("所有文件 (*.*)"));
}

TEST(FileDialog, StartsInTheFolderGivenElseTheLastOneChosen)
{
    TempDir first, second;
    first.MakeFile("song.mp3");
    QString seen;
    const auto look = [&seen](QFileDialog& dialog) {
        seen = dialog.directory().absolutePath();
        dialog.reject();
    };
    EXPECT_FALSE(OpenOnScreen(second.Path().c_str(), look));
    EXPECT_EQ(seen, QString::fromStdString(second.Path()));

    const auto choose = [&first](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(first / "song.mp3"));
        QMetaObject::invokeMethod(&dialog, "accept");
    };
    EXPECT_EQ(OpenOnScreen(second.Path().c_str(), choose), first / "song.mp3");
    EXPECT_FALSE(OpenOnScreen(nullptr, look));
    EXPECT_EQ(seen, QString::fromStdString(first.Path()));
}
