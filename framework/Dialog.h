// CDialog: a window made from a numbered dialog resource, run modally or modeless.
#pragma once

#include <string>

#include "framework/Wnd.h"

class CDialog;

// Moves values between a dialog's controls and its fields. While saving, the
// first field that fails shows its message, gets the focus and stops the exchange.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate) : dialog_(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // An integer edit field limited to min..max.
    void Int(int id, int& value, int min, int max);
    // A text field of at most maxLength bytes.
    void Text(int id, std::string& value, size_t maxLength);
    // A check box: 0 or 1.
    void Check(int id, int& value);

    bool Failed() const { return failed_; }

private:
    void Fail(int id, const char* message);

    CDialog& dialog_;
    bool failed_ = false;

public:
    const bool m_bSaveAndValidate;
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : templateId_(templateId), parent_(parent) {}
    // Owned by a window that has no object of ours (or none: the desktop).
    CDialog(UINT templateId, HWND owner) : templateId_(templateId), owner_(owner) {}
    ~CDialog() override;

    // Runs the dialog modally; its EndDialog result, or -1 when it cannot be created.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless (shown when its resource says so).
    bool Create();
    void EndDialog(INT_PTR result);

    UINT TemplateId() const { return templateId_; }
    bool IsModal() const { return modal_; }

    // Copies fields to controls (false) or controls to fields with validation (true).
    bool UpdateData(bool saveAndValidate = true);

protected:
    // After the controls exist; TRUE lets the dialog manager set the focus.
    virtual BOOL OnInitDialog();
    // IDOK: validate and store the fields, then end with IDOK.
    virtual void OnOK();
    // IDCANCEL (and Escape): end with IDCANCEL.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange&) {}

    bool OnCommand(UINT id, UINT code, HWND control) override;
    HWND OwnerHandle() const { return parent_ ? parent_->m_hWnd : owner_; }

private:
    const char* ProcedureName() const override { return "dialog procedure"; }
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Messages whose result is the dialog procedure's own return value.
    static bool ReturnsDirectly(UINT message);

    UINT templateId_;
    CWnd* parent_ = nullptr;
    HWND owner_ = nullptr;
    bool modal_ = false;
};
