#pragma once
// Every question the window asks and every message it shows, through one
// seam: the program asks the user with dialogs, a test answers in code.

#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QWidget;

// The open dialog's filter: the songs the program opens and LRC files, each
// extension in lower and upper case, then every file.
QString OpenFilesFilter();

class PlayerPrompts {
public:
    enum class UnsavedAnswer { Save, Discard, Cancel };

    virtual ~PlayerPrompts() = default;
    // "The LRC has unsaved edits": save them, drop them, or stay.
    virtual UnsavedAnswer askUnsaved(QWidget* parent, const QString& lrcName) = 0;
    virtual void showError(QWidget* parent, const QString& message) = 0;
    // The milliseconds to add to every line; nothing when cancelled.
    virtual std::optional<int> askOffsetMs(QWidget* parent) = 0;
    // The files to open (a song, an LRC, or both), the dialog starting in
    // folder; empty when cancelled.
    virtual QStringList askOpenFiles(QWidget* parent, const QString& folder) = 0;
    // Where to save the LRC, the dialog starting at suggested (a file's path);
    // empty when cancelled.
    virtual QString askSaveAs(QWidget* parent, const QString& suggested) = 0;
    // Runs a dialog of the window (the snap review) until it closes.
    virtual int runDialog(QDialog& dialog) = 0;
};

// The prompts as the user sees them: message boxes and file dialogs in Chinese.
class DialogPrompts : public PlayerPrompts {
public:
    UnsavedAnswer askUnsaved(QWidget* parent, const QString& lrcName) override;
    void showError(QWidget* parent, const QString& message) override;
    std::optional<int> askOffsetMs(QWidget* parent) override;
    QStringList askOpenFiles(QWidget* parent, const QString& folder) override;
    QString askSaveAs(QWidget* parent, const QString& suggested) override;
    int runDialog(QDialog& dialog) override;
};
