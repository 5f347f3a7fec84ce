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
