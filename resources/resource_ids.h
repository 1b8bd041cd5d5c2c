// Resource numbers shared by the resource script and the program.
#pragma once

// Strings.
#define IDS_TITLE 1
#define IDS_VERSION 2
#define IDS_CLASS_NAME 3
#define IDS_MENU_HELP 40006
#define IDS_MENU_GAME 40010

// Icon group, menu and menu-bar record.
#define IDI_TARNOVELLE 101
#define IDM_MAIN_MENU 102
#define IDR_MENU_BAR 102

// Dialog templates.
#define IDD_ABOUT 103
#define IDD_BOARD 112
#define IDD_OPTIONS 122
#define IDD_HOW_TO_PLAY 123
#define IDD_COMPLETION 124

// Cell tiles.
#define IDB_NO_HOLE 104
#define IDB_EMPTY_HOLE 105
#define IDB_MARBLE_LIME 106
#define IDB_MARBLE_BROWN 107
#define IDB_MARBLE_PURPLE 108
#define IDB_MARBLE_RED 109
#define IDB_MARBLE_BLUE 111
#define IDB_SELECTED_BLUE 132
#define IDB_SELECTED_LIME 135
#define IDB_SELECTED_BROWN 137
#define IDB_SELECTED_PURPLE 139
#define IDB_SELECTED_RED 141
// The hole Hint marks for the jump it found (the same in every colour set).
#define IDB_HINT_HOLE 160
// The hole a dragged marble would jump into.
#define IDB_DROP_HOLE 220

// Pattern previews, named by pattern.
#define IDB_PREVIEW_FULL_BOARD 144
#define IDB_PREVIEW_BIG_CROSS 145
#define IDB_PREVIEW_DIAMOND 163
#define IDB_PREVIEW_HORSESHOE 183
#define IDB_PREVIEW_PYRAMID 184
#define IDB_PREVIEW_INVERTED_PYRAMID 185
#define IDB_PREVIEW_X_MARKS_THE_SPOT 188
#define IDB_PREVIEW_THE_BARS 189
#define IDB_PREVIEW_HEXAGONAL 190
#define IDB_PREVIEW_SPIRAL 195
#define IDB_PREVIEW_BRIDGES 196
#define IDB_PREVIEW_BROKEN_HEART 198
#define IDB_PREVIEW_STRANGE_INVADERS 200
#define IDB_PREVIEW_ASYMMETRY 203
#define IDB_PREVIEW_ENTROPY 204

// Screens and decoration.
#define IDB_SEPARATOR 143
#define IDB_BANNER 147
#define IDB_AUTHOR_CREDIT 162
#define IDB_MASCOT 164
#define IDB_ABOUT_LOGO 165
#define IDB_MAKER_CREDIT 166
#define IDB_LOST 191
#define IDB_WON 192
#define IDB_SPLASH 216

// Sounds of play.
#define IDW_JUMP 153
#define IDW_SELECT 154
#define IDW_PUT_DOWN 182

// Completion sounds, by outcome 1..10.
#define IDW_WON_1 155
#define IDW_WON_2 156
#define IDW_WON_3 157
#define IDW_WON_4 158
#define IDW_WON_5 148
#define IDW_WON_6 212
#define IDW_WON_7 213
#define IDW_WON_8 214
#define IDW_WON_9 215
#define IDW_WON_10 205
#define IDW_LOST_1 159
#define IDW_LOST_2 149
#define IDW_LOST_3 150
#define IDW_LOST_4 151
#define IDW_LOST_5 152
#define IDW_LOST_6 206
#define IDW_LOST_7 207
#define IDW_LOST_8 208
#define IDW_LOST_9 209
#define IDW_LOST_10 210

// The UI font the platform draws all text with: its glyphs, rendered (type "GLYPHS").
#define IDF_UI_FONT 1

// Menu commands.
#define IDM_ABOUT 40007
#define IDM_EXIT 40011
#define IDM_NEW_GAME 40012
#define IDM_OPTIONS 40013
#define IDM_HOW_TO_PLAY 40014
// The button bar's commands, outside the screen's menus.
#define IDM_UNDO 40020
#define IDM_HINT 40021
#define IDM_REDO 40022
#define IDM_BAR_HELP 40004
#define IDM_BAR_GAME 40008

// Controls.
#define IDC_STATIC -1
#define IDC_ABOUT_VERSION 1016
#define IDC_PATTERN_BOX 1104
#define IDC_COLOUR_BOX 1105
#define IDC_SOUND_BOX 1106
#define IDC_PATTERN_PREVIEW 1107
#define IDC_MARBLE_PREVIEW 1108
#define IDC_PIECES_LEFT 1109
#define IDC_ELAPSED 1111
#define IDC_HELP_TEXT 1115
#define IDC_HELP_NEXT 1118
#define IDC_HELP_PREVIOUS 1119
#define IDC_COMPLETION_PICTURE 1119
