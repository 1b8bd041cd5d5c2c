// Window and control style numbers used by the resource script.
#pragma once

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_BORDER 0x00800000L
#define WS_VSCROLL 0x00200000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_CAPTION_OK 0x80000000L

#define DS_SETFONT 0x40L

#define SS_LEFT 0x0L
#define SS_CENTER 0x1L
#define SS_BITMAP 0xEL
#define SS_NOTIFY 0x100L

#define BS_PUSHBUTTON 0x0L
#define BS_AUTOCHECKBOX 0x3L

#define CBS_DROPDOWN 0x2L
