/*
 * Hosts benchmarks inside the application's own dialog. RunInDialog installs silent prompts and
 * manual timers, then gives the modal loop a driver that settles the dialog, exposes it through a
 * file-scope pointer for BenchDialog, runs the body and cancels the dialog. The pass helpers write
 * the dialog's fields directly and push the simulated player's events through SettleDialog, so a
 * timing pass starts and ends with no clicks and no questions.
 */
#include "bench/DialogHost.h"

#include "app/LyricSyncApp.h"
#include "components/player/SimPlayerControl.h"
#include "platform/Prompt.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

// Set only while the body runs and null otherwise, so BenchDialog dereferences null outside the
// body.
CLyricSyncDlg* g_pDialog = nullptr;

// Answers every box with its default, so that no benchmark waits on one.
class CSilentPrompts : public IPromptHandler {
public:
    int MessageBox(QWidget*, const std::string&, const std::string&, UINT nType) override
    {
        // Only the low four bits hold the button set. A yes/no box is answered IDNO and every
        // other box IDOK.
        return (nType & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
    std::optional<std::string> OpenFile(QWidget*, const std::string&) override { return std::nullopt; }
};

}  // namespace

bool RunInDialog(const std::function<void()>& body)
{
    bool ran = false;
    AfxSetPromptHandler(std::make_shared<CSilentPrompts>());
    CWnd::SetManualTimers(true);
    // The driver takes the place of the modal loop once the dialog exists. If it is never called,
    // ran stays false and the caller reports that no dialog was created.
    CDialog::SetModalDriver([&](CDialog& dlg) {
        SettleDialog();
        g_pDialog = static_cast<CLyricSyncDlg*>(&dlg);
        body();
        g_pDialog = nullptr;
        ran = true;
        dlg.EndDialog(IDCANCEL);
    });
    theApp.m_lpCmdLine = "";
    theApp.InitInstance();
    // Cleared so that a later modal dialog does not run the body again.
    CDialog::SetModalDriver(nullptr);
    return ran;
}

CLyricSyncDlg& BenchDialog() { return *g_pDialog; }

bool ClickControl(CLyricSyncDlg& dlg, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(dlg.GetDlgItemWidget(id));
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

void SettleDialog()
{
    QApplication::sendPostedEvents();
    // Player events are delivered between the two event passes, so the dialog handles what was
    // already posted and then whatever those events post in turn.
    if (auto player = CSimPlayerControl::Current()) player->DeliverPendingEvents();
    QApplication::processEvents();
}

bool StartPass(CLyricSyncDlg& dlg, const std::string& audioPath, const std::string& textPath)
{
    auto player = CSimPlayerControl::Current();
    if (!player) return false;
    dlg.m_strAudioPath = audioPath;
    player->PutURL(audioPath);  // the song is open: a pass reads its duration
    SettleDialog();
    dlg.LoadLyricText(textPath);
    // The position is set before the play state is raised, so the dialog sees playing at 0.
    CSimPlayerControl::SetPosition(0.0);
    player->RaisePlayState(wmp::Playing);
    SettleDialog();
    return dlg.m_bRecording != 0;
}

void RewindPass(CLyricSyncDlg& dlg)
{
    dlg.m_nCurLine = 0;
    dlg.m_lyricList.SetCurSel(0);
}

void EndPass(CLyricSyncDlg& dlg)
{
    dlg.m_bRecording = 0;
    dlg.m_strAudioPath.clear();
}
