// The program's message boxes: one kind for each use, each with its icon,
// buttons and modality. The caption is the application's name unless a use
// brings its own.
#pragma once

#include <windows.h>

enum class MessageKind {
    Warning,        // errors and warnings: OK, system-modal
    Information,    // after a finished operation: OK, system-modal
    Question,       // before discarding work or a long operation: Yes/No, system-modal
    ListQuestion,   // inside a list editor: Yes/No, owner-modal
};

// Shows text owned by owner (may be null); returns IDOK, IDYES or IDNO.
int ShowMessage(HWND owner, const char* text, MessageKind kind);
// The same under a caption of the use's own.
int ShowMessage(HWND owner, const char* text, MessageKind kind, const char* caption);

// A question of kind Question or ListQuestion answered Yes.
bool AskYesNo(HWND owner, const char* text, MessageKind kind = MessageKind::Question);
