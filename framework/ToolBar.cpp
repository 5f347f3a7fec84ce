#include "framework/ToolBar.h"

#include <commctrl.h>

#include "framework/Application.h"

namespace {

// The toolbar's own child id, as MFC numbers its main toolbar.
constexpr UINT kToolBarId = 0xE800;
// A button is its image plus this border, as in MFC's toolbars.
constexpr SIZE kButtonBorder = {7, 6};

// A tooltip asks for its text: point it at the string resource with the
// button's command id, which the tooltip loads itself (so any length fits).
template <typename DispInfo>
bool AnswerTip(DispInfo& info) {
    const UINT id = static_cast<UINT>(info.hdr.idFrom);
    const wchar_t* resource = nullptr;
    const HINSTANCE instance = AfxGetInstanceHandle();
    // With a zero size LoadStringW only reports whether the string exists.
    if (LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&resource), 0) <= 0) return false;
    info.hinst = instance;
    info.lpszText = reinterpret_cast<decltype(info.lpszText)>(static_cast<ULONG_PTR>(id));
    return true;
}

}  // namespace

CToolBar::~CToolBar() {
    if (HWND window = UnsubclassWindow()) ::DestroyWindow(window);
}

bool CToolBar::Create(HWND parent, UINT bitmapId, SIZE imageSize, const std::vector<UINT>& commandIds) {
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | CCS_TOP | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS;
    const RECT none{};
    if (!CreateEx(0, TOOLBARCLASSNAMEA, nullptr, style, none, parent,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kToolBarId))))
        return false;
    if (!AddButtons(bitmapId, imageSize, commandIds)) {
        ::DestroyWindow(UnsubclassWindow());
        return false;
    }
    AutoSize();
    return true;
}

bool CToolBar::AddButtons(UINT bitmapId, SIZE imageSize, const std::vector<UINT>& commandIds) const {
    if (commandIds.empty()) return false;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(imageSize.cx, imageSize.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(imageSize.cx + kButtonBorder.cx, imageSize.cy + kButtonBorder.cy));

    // The toolbar loads the bitmap itself; -1 when it is missing.
    TBADDBITMAP images{AfxGetInstanceHandle(), bitmapId};
    const LRESULT first = SendMessage(TB_ADDBITMAP, commandIds.size(), reinterpret_cast<LPARAM>(&images));
    if (first < 0) return false;

    std::vector<TBBUTTON> buttons(commandIds.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].iBitmap = static_cast<int>(first + i);
        buttons[i].idCommand = static_cast<int>(commandIds[i]);
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = BTNS_BUTTON;
    }
    return SendMessage(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) != FALSE;
}

void CToolBar::EnableButton(UINT commandId, bool enable) const {
    SendMessage(TB_ENABLEBUTTON, commandId, MAKELPARAM(enable ? TRUE : FALSE, 0));
}

bool CToolBar::IsButtonEnabled(UINT commandId) const { return SendMessage(TB_ISBUTTONENABLED, commandId) != 0; }

RECT CToolBar::GetItemRect(int index) const {
    RECT r{};
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

void CToolBar::AutoSize() const { SendMessage(TB_AUTOSIZE); }

bool CToolBar::OnNotify(NMHDR* header, LRESULT& result) {
    result = 0;
    switch (header->code) {
    case TTN_GETDISPINFOA: return AnswerTip(*reinterpret_cast<NMTTDISPINFOA*>(header));
    case TTN_GETDISPINFOW: return AnswerTip(*reinterpret_cast<NMTTDISPINFOW*>(header));
    default: return false;
    }
}
