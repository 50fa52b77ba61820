#pragma once
// The main dialog: holds every piece of state of a timing pass and handles every
// command, notification, timer and player event.

#include "components/LrcShow.h"
#include "components/MediaPlayerIds.h"
#include "components/WMPPlayer4.h"
#include "platform/Dialog.h"
#include "res/Resource.h"
#include "timing/TimeMark.h"
#include "ui/LyricListBox.h"
#include "ui/TMStatic.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLyricSyncDlg : public CDialog {
public:
    enum { IDD = IDD_LYRICSYNC_DIALOG };

    explicit CLyricSyncDlg(CWnd* pParent = nullptr);

    BOOL DestroyWindow() override;

    // Lyric text (reading a text file into the list and the marks).
    void LoadLyricText(const std::string& strPath);
    // LRC files (the working copy when bTemporary, else the final file).
    bool WriteLrc(bool bTemporary);

    CBitmap m_bmpSkin;
    std::unique_ptr<std::vector<TimeMark>> m_pMarks;  // null until a lyric text is loaded
    int m_bRecording;
    std::string m_strAudioPath;
    CScrollBar m_lineScroll;
    CLyricListBox m_lyricList;
    CWMPPlayer4 m_player;
    HICON m_hIcon;
    int m_nLineCount;
    int m_nCurLine;
    CLrcShow m_lrcShow;
    CEdit m_editAudioPath;
    CEdit m_editTextPath;
    CEdit m_editLineNo;
    CEdit m_editStartSec;
    CEdit m_editLineTotal;
    CButton m_btnStart;
    CButton m_btnStop;
    CButton m_btnLocate;
    CButton m_btnGenerate;
    CButton m_btnDelete;
    CButton m_btnChooseAudio;
    CButton m_btnChooseText;
    CBitmapButton m_btnMinimize;
    CBitmapButton m_btnClose;
    CButton m_btnSkip;
    CTMStatic m_notice;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    const CMessageMap& GetMessageMap() const override;

    // Window skin and chrome.
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT nIDEvent) override;
    void OnMinimize();
    void OnCloseButton();
    void OnExit();
    void OnOK() override;
    void OnCancel() override;
    HICON OnQueryDragIcon();

    // Stamping commands.
    void OnStart();
    void OnLocate();
    void OnSkip();
    void OnDelete();
    void OnStop();
    void OnLyricSelChange();

    // Seeking and the live clock.
    void OnSeekBack();
    void OnSeekForward();
    void ShowLiveClock();
    void StartLiveClock();
    void StopLiveClock();
    static constexpr UINT kClockTimer = 1;

    // Player events.
    void OnPlayStateChange(long newState);
    void OnOpenStateChange(long newState);

    // Even spacing.
    void OnEvenSpacing();

    // Lyric files.
    void OnChooseText();
    void OnChooseAudio();
    void OnGenerate();

private:
    void ReadCommandLine();
    void PlaceControls();
    void SetControlsForPass();
    void SetControlsForStop();
    void SetControlsForOpenedText();
    void ShowLineNumber();
    bool HasMarkForCurrentLine() const;
    std::string AppName() const;

    // The end mark, and the final LRC saved where the user chooses.
    TimeMark* EndMark();
    void SaveLrcElsewhere();
    std::optional<std::string> BuildLrcBytes() const;
    bool HasLinesToWrite() const;
    void ShowLrcFile(const std::string& strPath);
};
