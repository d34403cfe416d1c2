// Resource ids of the setup launcher's window tests (beside the launcher's own).
#pragma once

#define IDD_BACKDROP_TEST 200
#define IDD_BUTTONS_TEST 201
#define IDR_BUTTON_MENU 210
#define IDC_POINTER_CURSOR 211
#define IDC_TEST_BUTTON 2000
#define IDC_TEST_STATIC 2001
#define IDC_TEST_TRACKBAR 2002
#define IDC_TEST_EDIT 2003
#define IDC_TEST_LIST 2004
#define IDC_TEST_CHECK 2005
#define IDC_FLAT_A 2010
#define IDC_FLAT_B 2011
#define IDC_FLAT_C 2012
#define ID_MENU_FIRST 32801
#define ID_MENU_SECOND 32802
