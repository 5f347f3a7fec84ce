#include "services/DialogFont.h"

#include <utility>

bool CreateDialogFont(HWND dialog, fw::Font& font, int control, int height, int weight, const char* faceName,
                      bool apply) {
    fw::Font created(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_CHARACTER_PRECIS,
                                 CLIP_TT_ALWAYS, PROOF_QUALITY, FF_MODERN | VARIABLE_PITCH, faceName));
    if (!created) return false;
    // The control lets go of the old font before the holder deletes it.
    if (apply) SendDlgItemMessageA(dialog, control, WM_SETFONT, reinterpret_cast<WPARAM>(created.Get()), TRUE);
    font = std::move(created);
    return true;
}
