/*
 * Builds the main dialog: binds its controls, maps commands and player events to handlers, loads
 * the skin, reads the command line, places the controls and starts a one-second timer that
 * alternates the notice's colour. OnTimer serves both that timer and the live clock's timer,
 * telling them apart by ID. Destruction drops the marks and stops the clock before the base class
 * destroys the window.
 */
#include "ui/LyricSyncDlg.h"

#include "app/CommandLine.h"
#include "files/LyricText.h"
#include "platform/WinApp.h"

namespace {

// Must differ from kClockTimer (1), because OnTimer tells the two timers apart only by ID.
constexpr UINT kBlinkTimer = 3;
constexpr UINT kBlinkPeriodMs = 1000;

// Where initialisation moves the list, the display and the player (client pixels).
constexpr CRect kListRect = CRect::FromSize(30, 53, 344, 245);
constexpr CRect kDisplayRect = CRect::FromSize(419, 53, 338, 292);
constexpr CPoint kPlayerOrigin{28, 300};

const char* const kWindowTitle = "SonvaleLRC歌词制作软件";

}  // namespace

// No lyric text is loaded yet, so there are no marks, no lines and no pass.
CLyricSyncDlg::CLyricSyncDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_bRecording(0),
      m_hIcon(AfxLoadIcon(IDR_MAINFRAME)),
      m_nLineCount(0),
      m_nCurLine(0)
{
}

void CLyricSyncDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINE_SCROLL, m_lineScroll);
    DDX_Control(pDX, IDC_LYRIC_LIST, m_lyricList);
    DDX_Control(pDX, IDC_PLAYER, m_player);
    DDX_Control(pDX, IDC_LRC_SHOW, m_lrcShow);
    DDX_Control(pDX, IDC_AUDIO_PATH, m_editAudioPath);
    DDX_Control(pDX, IDC_TEXT_PATH, m_editTextPath);
    DDX_Control(pDX, IDC_LINE_NO, m_editLineNo);
    DDX_Control(pDX, IDC_START_SEC, m_editStartSec);
    DDX_Control(pDX, IDC_LINE_TOTAL, m_editLineTotal);
    DDX_Control(pDX, IDC_START, m_btnStart);
    DDX_Control(pDX, IDC_STOP, m_btnStop);
    DDX_Control(pDX, IDC_LOCATE, m_btnLocate);
    DDX_Control(pDX, IDC_GENERATE, m_btnGenerate);
    DDX_Control(pDX, IDC_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_CHOOSE_AUDIO, m_btnChooseAudio);
    DDX_Control(pDX, IDC_CHOOSE_TEXT, m_btnChooseText);
    DDX_Control(pDX, IDC_MINIMIZE, m_btnMinimize);
    DDX_Control(pDX, IDC_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_SKIP, m_btnSkip);
    DDX_Control(pDX, IDC_NOTICE, m_notice);
}

const CMessageMap& CLyricSyncDlg::GetMessageMap() const
{
    using D = CLyricSyncDlg;
    // A function-local static: it is built once on the first call and shared by every instance.
    static const CMessageMap messageMap = {
        ON_LBN_SELCHANGE(IDC_LYRIC_LIST, &D::OnLyricSelChange),
        ON_BN_CLICKED(IDC_START, &D::OnStart),
        ON_BN_CLICKED(IDC_LOCATE, &D::OnLocate),
        ON_BN_CLICKED(IDC_STOP, &D::OnStop),
        ON_BN_CLICKED(IDC_DELETE, &D::OnDelete),
        ON_BN_CLICKED(IDC_SKIP, &D::OnSkip),
        ON_BN_CLICKED(IDC_SEEK_BACK, &D::OnSeekBack),
        ON_BN_CLICKED(IDC_SEEK_FORWARD, &D::OnSeekForward),
        ON_BN_CLICKED(IDC_EVEN_SPACING, &D::OnEvenSpacing),
        ON_BN_CLICKED(IDC_CHOOSE_AUDIO, &D::OnChooseAudio),
        ON_BN_CLICKED(IDC_CHOOSE_TEXT, &D::OnChooseText),
        ON_BN_CLICKED(IDC_GENERATE, &D::OnGenerate),
        ON_BN_CLICKED(IDCANCEL, &D::OnExit),
        ON_BN_CLICKED(IDC_MINIMIZE, &D::OnMinimize),
        ON_BN_CLICKED(IDC_CLOSE, &D::OnCloseButton),
        ON_EVENT(IDC_PLAYER, wmp::PlayStateChange, &D::OnPlayStateChange),
        ON_EVENT(IDC_PLAYER, wmp::OpenStateChange, &D::OnOpenStateChange),
    };
    return messageMap;
}

BOOL CLyricSyncDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    m_bmpSkin.LoadBitmap(IDB_SKIN);
    m_btnMinimize.LoadBitmaps(IDB_MINIMIZE);
    m_btnClose.LoadBitmaps(IDB_CLOSE);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    ReadCommandLine();
    PlaceControls();

    // These run after ReadCommandLine, so the fields show "1" and "0" even when it loaded a text.
    m_editLineNo.SetWindowText("1");
    m_editStartSec.SetWindowText("0");
    SetTimer(kBlinkTimer, kBlinkPeriodMs);
    SetWindowText(kWindowTitle);
    return TRUE;
}

// "-A:" names the song and "-T:" its lyric text (or the bare form names them);
// the song is taken only if it exists, and the text only after it. A lone
// text is loaded as "指定文本" loads one.
void CLyricSyncDlg::ReadCommandLine()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return;
    CommandLineFiles files = FilesFromCommandLine(pApp->m_lpCmdLine, pApp->m_arguments);
    // With no song, a text named alone is still loaded, and this code makes no existence check on
    // it.
    if (!files.audio) {
        if (files.text) LoadLyricText(*files.text);
        return;
    }
    // A missing song ends the whole load, and the text named with it is then ignored too.
    if (!FindFirstExists(*files.audio)) return;

    m_strAudioPath = *files.audio;
    m_player.put_URL(m_strAudioPath);
    if (files.text && FindFirstExists(*files.text)) LoadLyricText(*files.text);
}

void CLyricSyncDlg::PlaceControls()
{
    m_lyricList.MoveWindow(kListRect.left, kListRect.top, kListRect.Width(), kListRect.Height());
    m_lrcShow.MoveWindow(kDisplayRect.left, kDisplayRect.top, kDisplayRect.Width(),
                         kDisplayRect.Height());
    // SWP_NOSIZE keeps the player's own size, so the zero width and height are ignored.
    m_player.SetWindowPos(&wndTopMost, kPlayerOrigin.x, kPlayerOrigin.y, 0, 0,
                          SWP_SHOWWINDOW | SWP_NOSIZE);
}

BOOL CLyricSyncDlg::DestroyWindow()
{
    m_pMarks.reset();
    m_bmpSkin.DeleteObject();
    StopLiveClock();
    return CDialog::DestroyWindow();
}

void CLyricSyncDlg::OnTimer(UINT nIDEvent)
{
    if (nIDEvent == kClockTimer) ShowLiveClock();
    if (nIDEvent == kBlinkTimer) {
        // Odd ticks give blue and even ticks red (tick 1 is blue, tick 2 red), so the colour
        // changes once a second.
        ++s_nBlinkTicks;
        m_notice.m_crText = s_nBlinkTicks % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255);
        // Repaints with erase so the new colour shows. The notice draws with a null brush and no
        // background of its own.
        m_notice.Invalidate(TRUE);
    }
    CDialog::OnTimer(nIDEvent);
}

std::string CLyricSyncDlg::AppName() const
{
    CWinApp* pApp = AfxGetApp();
    // With no application object the name is empty, and message boxes get an empty caption.
    return pApp ? pApp->m_pszAppName : std::string();
}

// m_nCurLine is zero-based and the field is one-based, so index 0 shows "1".
void CLyricSyncDlg::ShowLineNumber() { m_editLineNo.SetWindowText(IntToText(m_nCurLine + 1)); }
