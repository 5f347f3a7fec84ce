// Anchoring a resizable dialog's controls: each row of a table records how a
// control lies against the dialog, and keeps that relation as the dialog's
// window rectangle changes (the arithmetic is base/Geometry's).
#pragma once

#include <windows.h>

#include "base/Geometry.h"

// Records each row's distances against the dialog's window rectangle
// (screen); the table ends with control 0.
void RecordAnchors(HWND dialog, const RECT& dialogRect, AnchorRow* table);
// Moves or sizes every visible control by its row for the dialog's new
// window rectangle; nothing while the dialog is hidden.
void ApplyAnchors(HWND dialog, const RECT& dialogRect, const AnchorRow* table);
