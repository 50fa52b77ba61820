/*
 * Ids shared by the dialog template, the dialog's code and the resources: the one dialog, the icon
 * and bitmaps, and each control.
 */
#pragma once
// Resource and control ids of the program.

inline constexpr unsigned IDD_LYRICSYNC_DIALOG = 102;
inline constexpr unsigned IDR_MAINFRAME = 128;  // the application icon
inline constexpr unsigned IDB_SKIN = 132;
inline constexpr unsigned IDB_MINIMIZE = 133;
inline constexpr unsigned IDB_CLOSE = 134;

inline constexpr int IDC_EXIT = 2;  // "退出", the cancel command
// Control ids must differ and be nonzero: AfxGetControlId reads 0 for a widget without one, and
// the dialog tells controls apart by id alone.
inline constexpr int IDC_LINE_SCROLL = 1000;
inline constexpr int IDC_PLAYER = 1001;
inline constexpr int IDC_CHOOSE_AUDIO = 1003;
inline constexpr int IDC_CHOOSE_TEXT = 1004;
inline constexpr int IDC_START = 1005;
inline constexpr int IDC_LOCATE = 1006;
inline constexpr int IDC_GENERATE = 1007;
inline constexpr int IDC_STOP = 1010;
inline constexpr int IDC_LYRIC_LIST = 1012;
inline constexpr int IDC_LRC_SHOW = 1013;
inline constexpr int IDC_AUDIO_PATH = 1014;
inline constexpr int IDC_TEXT_PATH = 1015;
inline constexpr int IDC_SEEK_BACK = 1016;
inline constexpr int IDC_SEEK_FORWARD = 1017;
inline constexpr int IDC_LINE_NO = 1018;
inline constexpr int IDC_START_SEC = 1019;
inline constexpr int IDC_LINE_TOTAL = 1020;
inline constexpr int IDC_DELETE = 1021;
inline constexpr int IDC_SKIP = 1022;
inline constexpr int IDC_EVEN_SPACING = 1023;
inline constexpr int IDC_MINIMIZE = 1024;
inline constexpr int IDC_CLOSE = 1025;
inline constexpr int IDC_NOTICE = 1026;
