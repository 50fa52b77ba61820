// Dialog template 102: the main window and its controls, in tab order, with
// their rectangles in client pixels.

#include "components/LrcShowIds.h"
#include "components/MediaPlayerIds.h"
#include "platform/Dialog.h"
#include "res/Resource.h"

namespace {

// Visible and in the tab order; the style of each push button that starts enabled.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
// The same, but starting disabled: IDC_LOCATE, IDC_GENERATE, IDC_STOP, IDC_DELETE and IDC_SKIP.
constexpr DWORD kDisabledButton = kButton | WS_DISABLED;
// Path and number fields the user reads but cannot type into; long text scrolls sideways within
// them.
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;

// Takes the top-left corner and the size, not two corners: At(659, 507, 74, 27) reaches x 733 and
// y 534.
CRect At(int x, int y, int cx, int cy) { return CRect::FromSize(x, y, cx, cy); }

// Named initial properties handed to the hosted media player when the dialog creates it, each
// value typed as a string, bool, long or double.
CControlProperties PlayerProperties()
{
    // The L suffix makes whole numbers long rather than int, so each keeps the type the property
    // is read as.
    return {{"URL", std::string()},          {"autoStart", true},
            {"volume", 50L},                 {"mute", false},
            {"rate", 1.0},                   {"balance", 0L},
            {"playCount", 1L},               {"uiMode", std::string("full")},
            {"enabled", true},               {"enableContextMenu", false},
            {"enableErrorDialogs", false},   {"fullScreen", false},
            {"stretchToFit", false},         {"windowlessVideo", false}};
}

// The same for the lyric display component; the values are passed on as given.
CControlProperties DisplayProperties()
{
    return {{"_extentx", 9737L},
            {"_extenty", 7435L},
            {"backcolor", long(0xFFFFFF)},
            {"borderstyle", 0L},
            {"fontname", std::string("MS Sans Serif")},
            {"fontsize", 12.0},
            {"forecolor", long(0x808000)},
            {"showcolor", long(0x5C5CCD)}};
}

CDialogTemplate MakeTemplate()
{
    using K = ControlKind;
    // Client area 790 by 585, the size of the skin the resource tool draws; each control lists id,
    // kind, caption, rectangle, style, then class id and properties, which only hosted controls
    // fill in.
    return {IDD_LYRICSYNC_DIALOG,
            {790, 585},
            "宋体",
            9,
            {
                {IDC_EXIT, K::PushButton, "退出", At(659, 507, 74, 27), kButton, {}, {}},
                {IDC_LINE_SCROLL, K::ScrollBar, "", At(9, 0, 15, 12), SBS_VERT, {}, {}},
                {IDC_CHOOSE_AUDIO, K::PushButton, "选择音频", At(615, 381, 74, 27), kButton, {}, {}},
                {IDC_CHOOSE_TEXT, K::PushButton, "指定文本", At(615, 419, 74, 27), kButton, {}, {}},
                {IDC_START, K::PushButton, "开始", At(59, 507, 74, 27), kButton, {}, {}},
                {IDC_LOCATE, K::PushButton, "定位", At(158, 507, 80, 27), kDisabledButton, {}, {}},
                {IDC_GENERATE, K::PushButton, "生成", At(461, 507, 74, 27), kDisabledButton, {}, {}},
                {IDC_LYRIC_LIST, K::ListBox, "", At(9, 48, 347, 221), WS_VISIBLE | WS_TABSTOP, {}, {}},
                {IDC_AUDIO_PATH, K::Edit, "", At(108, 383, 495, 26), kEdit, {}, {}},
                {IDC_TEXT_PATH, K::Edit, "", At(108, 419, 495, 26), kEdit, {}, {}},
                {IDC_STOP, K::PushButton, "停止", At(362, 507, 74, 27), kDisabledButton, {}, {}},
                {IDC_SEEK_BACK, K::PushButton, "退0.5s", At(156, 537, 41, 21), kButton, {}, {}},
                {IDC_SEEK_FORWARD, K::PushButton, "进0.5s", At(198, 537, 41, 21), kButton, {}, {}},
                {IDC_LINE_NO, K::Edit, "", At(66, 462, 42, 21), kEdit, {}, {}},
                {IDC_START_SEC, K::Edit, "", At(197, 461, 42, 21), kEdit, {}, {}},
                {IDC_LINE_TOTAL, K::Edit, "", At(321, 461, 42, 21), kEdit, {}, {}},
                {IDC_DELETE, K::PushButton, "删除", At(410, 459, 62, 21), kDisabledButton, {}, {}},
                {IDC_PLAYER, K::Hosted, "", At(9, 275, 347, 45), WS_VISIBLE | WS_TABSTOP,
                 CLSID_MediaPlayer, PlayerProperties()},
                {IDC_SKIP, K::PushButton, "跳过", At(263, 507, 74, 27), kDisabledButton, {}, {}},
                {IDC_EVEN_SPACING, K::PushButton, "一键完成", At(560, 507, 74, 27), kButton, {}, {}},
                {IDC_MINIMIZE, K::OwnerDrawButton, "-", At(728, 9, 20, 20), kButton | BS_OWNERDRAW, {}, {}},
                {IDC_CLOSE, K::OwnerDrawButton, "X", At(755, 9, 20, 20), kButton | BS_OWNERDRAW, {}, {}},
                {IDC_NOTICE, K::Static,
                 "敬请关注:Sonvale姊妹篇--[Sonvale同步LRC歌词播放器]即将发布",
                 At(462, 567, 323, 12), WS_VISIBLE | WS_GROUP, {}, {}},
                {IDC_LRC_SHOW, K::Hosted, "", At(378, 48, 368, 281), WS_VISIBLE | WS_TABSTOP,
                 CLSID_LrcShow, DisplayProperties()},
            }};
}

}  // namespace

// Null for every id but IDD_LYRICSYNC_DIALOG, so a caller must check before use.
const CDialogTemplate* AfxFindDialogTemplate(UINT nIDTemplate)
{
    // Built on the first call only; the returned pointer stays valid for the rest of the run.
    static const CDialogTemplate lyricSyncDialog = MakeTemplate();
    return nIDTemplate == IDD_LYRICSYNC_DIALOG ? &lyricSyncDialog : nullptr;
}
