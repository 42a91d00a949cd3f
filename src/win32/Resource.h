#pragma once
// Identifiers shared by the resource scripts and the windows' code.

// Resources.
#define IDR_MAINMENU 100
#define IDR_CHARTMENU 101
#define IDR_ACCELERATORS 102

// The main window's menu items and buttons.
#define IDM_F_SAVE 1001
#define IDM_F_EXIT 1002
#define IDM_E_BCHG 1011
#define IDM_E_BDEFA 1012
#define IDM_E_OCHG 1013
#define IDM_E_ODEFA 1014
#define IDM_VERSION 1021
#define IDM_P_COPY 1031
#define IDC_BTNRESET 1101
#define IDC_BTNLEFT 1102
#define IDC_BTNRIGHT 1103

// The date dialog's controls. Not IDOK and IDCANCEL: those are what Enter and Escape send.
#define IDC_BTNOK 2001
#define IDC_EDTY 2002
#define IDC_EDTM 2003
#define IDC_EDTD 2004
#define IDC_UPDY 2005
#define IDC_UPDM 2006
#define IDC_UPDD 2007
#define IDC_BTNCANCEL 2008

// The About box's button.
#define IDC_OKBUTTON 3001
