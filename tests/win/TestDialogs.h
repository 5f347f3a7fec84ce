// Dialogs that exist only in the test program, to drive the windowing layer.
#pragma once

#define IDD_TEST_FIELDS        9001
#define IDC_TEST_NUMBER        9002
#define IDC_TEST_NAME          9003
#define IDC_TEST_FLAG          9004
#define IDC_TEST_OTHER         9005

#define IDD_TEST_PAGE_ONE      9010
#define IDD_TEST_PAGE_TWO      9011
#define IDC_TEST_PAGE_VALUE    9012

// Windowing-layer tests: list view, toolbar and choosers (9100-9199)
#define IDD_TEST_LIST          9100
#define IDC_TEST_LIST          9101
#define IDB_TEST_TOOLBAR       9110   // four 16 x 16 images side by side, 16 colours (grey becomes the button face)
#define ID_TEST_TOOL_OPEN      9120   // toolbar commands; their strings are the tooltips
#define ID_TEST_TOOL_SAVE      9121
#define ID_TEST_TOOL_PRINT     9122   // no string
#define ID_TEST_TOOL_CLOSE     9123
