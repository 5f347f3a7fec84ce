/*
 * Turns a message kind into MessageBoxA flags and shows the box; the calls without a caption take
 * the application's name first and then go through the overload that has one.
 */
#include "framework/MessageBoxes.h"

#include "framework/Application.h"

namespace {

UINT FlagsOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning: return MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL;
    case MessageKind::Information: return MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL;
    case MessageKind::Question: return MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL;
    case MessageKind::ListQuestion: return MB_YESNO | MB_ICONQUESTION;
    }
    // Reached only by a value outside the enumeration, which is shown like a warning.
    return MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL;
}

}  // namespace

int ShowMessage(HWND owner, const char* text, MessageKind kind) {
    const CWinApp* app = AfxGetApp();
    // Without an application object the caption is null, and Windows puts its own default title
    // there.
    return ShowMessage(owner, text, kind, app ? app->m_pszAppName : nullptr);
}

int ShowMessage(HWND owner, const char* text, MessageKind kind, const char* caption) {
    return MessageBoxA(owner, text, caption, FlagsOf(kind));
}

bool AskYesNo(HWND owner, const char* text, MessageKind kind) { return ShowMessage(owner, text, kind) == IDYES; }
