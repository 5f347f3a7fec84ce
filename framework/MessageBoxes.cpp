#include "framework/MessageBoxes.h"

#include "resources/Texts.h"

namespace {

struct MessageStyle {
    const char* caption;
    UINT flags;
};

MessageStyle StyleOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning: return {text::kAppCaption, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL};
    case MessageKind::Information: return {text::kAppCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL};
    case MessageKind::Question: return {text::kAppCaption, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL};
    case MessageKind::ListQuestion: return {text::kAppCaption, MB_YESNO | MB_ICONQUESTION};
    case MessageKind::LoadError: return {text::kLoadErrorCaption, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL};
    }
    return {text::kAppCaption, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL};
}

}  // namespace

int ShowMessage(HWND owner, const char* text, MessageKind kind) {
    const MessageStyle style = StyleOf(kind);
    return MessageBoxA(owner, text, style.caption, style.flags);
}

bool AskYesNo(HWND owner, const char* text, MessageKind kind) { return ShowMessage(owner, text, kind) == IDYES; }
