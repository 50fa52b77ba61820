/*
 * Implements the prompts with modal Qt dialogs. Each method builds a dialog on the stack, runs it
 * with exec, and turns the outcome into the interface's answer: an enum, an optional, or an empty
 * result on cancel. It also builds the open dialog's filter from kAudioExtensions plus "lrc".
 */
#include "lrcplayer/ui/PlayerPrompts.h"

#include "lrcplayer/document/OpenFiles.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char* const kTitle = "Sonvale同步LRC歌词播放器";
// The offset dialog accepts from -600000 to 600000 ms (ten minutes either way) and moves in 10 ms
// steps.
constexpr int kOffsetLimitMs = 600000;
constexpr int kOffsetStepMs = 10;

// The title holds non-ASCII characters, so it is decoded as UTF-8.
QString Title() { return QString::fromUtf8(kTitle); }

}  // namespace

PlayerPrompts::UnsavedAnswer DialogPrompts::askUnsaved(QWidget* parent, const QString& lrcName)
{
    // NoButton leaves only the three buttons added below.
    QMessageBox box(QMessageBox::Question, Title(),
                    QStringLiteral("%1 有尚未保存的修改，是否保存？").arg(lrcName), QMessageBox::NoButton,
                    parent);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape presses the cancel button, so it returns Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return UnsavedAnswer::Save;
    if (box.clickedButton() == discard) return UnsavedAnswer::Discard;
    // Any outcome but save or discard counts as Cancel.
    return UnsavedAnswer::Cancel;
}

void DialogPrompts::showError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, Title(), message, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

std::optional<int> DialogPrompts::askOffsetMs(QWidget* parent)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("整体偏移"));
    dialog.setLabelText(QStringLiteral("所有行的时间加上（毫秒，负数为提前）："));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(-kOffsetLimitMs, kOffsetLimitMs);
    dialog.setIntStep(kOffsetStepMs);
    // The value starts at 0, so accepting without a change adds nothing.
    dialog.setIntValue(0);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // Cancel yields nullopt, which stays distinct from an accepted 0.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.intValue();
}

QString OpenFilesFilter()
{
    QStringList patterns;
    // Each extension is listed twice; "lrc" gives "*.lrc *.LRC".
    const auto add = [&patterns](std::string_view extension) {
        const QString lower = QString::fromLatin1(extension.data(), qsizetype(extension.size()));
        patterns << QStringLiteral("*.") + lower << QStringLiteral("*.") + lower.toUpper();
    };
    for (std::string_view extension : kAudioExtensions) add(extension);
    add("lrc");
    // Patterns are joined with spaces inside one filter's parentheses. ";;" separates that filter
    // from "all files".
    return QStringLiteral("歌曲和LRC歌词 (%1);;所有文件 (*)").arg(patterns.join(QLatin1Char(' ')));
}

QStringList DialogPrompts::askOpenFiles(QWidget* parent, const QString& folder)
{
    // Qt returns an empty list when the dialog is cancelled.
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("打开歌曲和LRC歌词（可同时选择两个文件）"), folder,
                                         OpenFilesFilter());
}

QString DialogPrompts::askSaveAs(QWidget* parent, const QString& suggested)
{
    // Qt returns an empty string when the dialog is cancelled.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("LRC歌词另存为"), suggested,
                                        QStringLiteral("LRC歌词 (*.lrc *.LRC);;所有文件 (*)"));
}

int DialogPrompts::runDialog(QDialog& dialog) { return dialog.exec(); }
