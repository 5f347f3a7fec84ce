/*
 * Connects dialog windows to CDialog objects and moves values between controls and fields. DoModal
 * and Create both pass the object to DialogProc, which stores it with the window at WM_INITDIALOG
 * and sends later messages to Dispatch. OnInitDialog loads the controls and OnOK saves them, both
 * through UpdateData and the same DoDataExchange. The modal_ flag decides how the window is closed
 * and whether the application keeps it in its list of modeless windows.
 */
#include "framework/Dialog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/ShiftJis.h"
#include "framework/Application.h"
#include "framework/CommonControls.h"
#include "framework/MessageBoxes.h"

namespace {

// The message of an integer field outside its range: the lowest and the highest allowed value.
constexpr char kIntegerRangeFormat[] = "%d から %d までの整数を入力してください。";

}  // namespace

CDialog::~CDialog() {
    // Only modeless windows were added to the application's list, so only they are taken out.
    if (m_hWnd && !modal_) {
        if (CWinApp* app = AfxGetApp()) app->RemoveModeless(m_hWnd);
    }
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;
    // Set before the window exists, because OnInitDialog runs inside the call below and may
    // already call EndDialog, which depends on this flag.
    modal_ = true;
    fw::LoadCommonControls();
    const INT_PTR result = DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(templateId_), OwnerHandle(),
                                           DialogProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    return result;
}

bool CDialog::Create() {
    if (m_hWnd) return false;
    modal_ = false;
    fw::LoadCommonControls();
    HWND window = CreateDialogParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(templateId_), OwnerHandle(),
                                     DialogProc, reinterpret_cast<LPARAM>(this));
    if (!window) return false;
    if (CWinApp* app = AfxGetApp()) app->AddModeless(window);
    return true;
}

void CDialog::EndDialog(INT_PTR result) {
    if (!m_hWnd) return;
    // A modal dialog must leave through the system's EndDialog, which ends its message loop and
    // delivers result to DoModal. A modeless one has no such loop, so its window is destroyed and
    // result is dropped.
    if (modal_) {
        ::EndDialog(m_hWnd, result);
    } else {
        DestroyWindow();
    }
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(*this, saveAndValidate);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(false);
    return TRUE;
}

void CDialog::OnOK() {
    // When a field is refused the dialog stays open, with the focus on that field.
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnCommand(UINT id, UINT, HWND) {
    switch (id) {
    case IDOK: OnOK(); return true;
    case IDCANCEL: OnCancel(); return true;
    default: return false;
    }
}

bool CDialog::ReturnsDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return true;
    default:
        return false;
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialog*>(lParam);
        // Stored before OnInitDialog runs, so that messages caused by its work on the controls
        // already find the object.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        self->Attach(window, Route::Dialog);
        return fw::CallGuarded(self->ProcedureName(), message, TRUE, [self] { return self->OnInitDialog(); });
    }
    auto* self = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is stored yet; the
    // dialog manager handles them.
    if (!self || self->m_hWnd != window) return FALSE;

    // Removed here as well as in the destructor, since the window can go while the object lives
    // on.
    if (message == WM_NCDESTROY && !self->modal_) {
        if (CWinApp* app = AfxGetApp()) app->RemoveModeless(window);
    }
    bool defaulted = false;
    const LRESULT result = self->Dispatch(message, wParam, lParam, &defaulted);
    // FALSE asks the dialog manager for its default handling. A handled message returns its result
    // directly, such as the brush of a WM_CTLCOLOR message, or leaves it in DWLP_MSGRESULT and
    // returns TRUE.
    if (defaulted) return FALSE;
    if (ReturnsDirectly(message)) return static_cast<INT_PTR>(result);
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}

void CDataExchange::Fail(int id, const char* message) {
    failed_ = true;
    HWND control = dialog_.GetDlgItem(id);
    // The message comes before SetFocus because closing the message box moves the focus again.
    ShowMessage(dialog_.m_hWnd, message, MessageKind::Warning);
    SetFocus(control);
    ::SendMessageA(control, EM_SETSEL, 0, -1);
}

void CDataExchange::Int(int id, int& value, int min, int max) {
    // After a failure the remaining fields are skipped, but those exchanged before it have already
    // been stored.
    if (failed_) return;
    if (!m_bSaveAndValidate) {
        // The longest int, -2147483648, takes 12 bytes with its terminator.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", value);
        dialog_.SetDlgItemText(id, digits);
        return;
    }
    const std::string entered = dialog_.GetDlgItemText(id);
    const char* begin = entered.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    // Parsed wider than int so that 3000000000, say, is compared with max as it is and not after
    // wrapping.
    const long long parsed = std::strtoll(begin, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == begin || *end != '\0' || errno == ERANGE || parsed < min || parsed > max) {
        char message[128];
        std::snprintf(message, sizeof message, kIntegerRangeFormat, min, max);
        Fail(id, message);
        return;
    }
    value = static_cast<int>(parsed);
}

void CDataExchange::Text(int id, std::string& value, size_t maxLength) {
    if (failed_) return;
    if (!m_bSaveAndValidate) {
        ::SendMessageA(dialog_.GetDlgItem(id), EM_LIMITTEXT, maxLength, 0);
        dialog_.SetDlgItemText(id, value.c_str());
        return;
    }
    const std::string entered = dialog_.GetDlgItemText(id);
    // EM_LIMITTEXT limits typing but not text set by the program, so the length is limited again
    // here. With 10 bytes entered and maxLength 8 the buffer has 9, one for the terminator.
    std::string cut(std::min(entered.size(), maxLength) + 1, '\0');
    cut.resize(sjis::CopyText(&cut[0], cut.size(), entered.c_str(), entered.size()));
    value = cut;
}

void CDataExchange::Check(int id, int& value) {
    if (failed_) return;
    HWND box = dialog_.GetDlgItem(id);
    if (!m_bSaveAndValidate) {
        ::SendMessageA(box, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    }
    // Only BST_CHECKED counts as 1; the indeterminate state of a three-state box is stored as 0.
    value = ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}
