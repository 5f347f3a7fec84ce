#include "calendar/CalendarRenderer.h"

#include <algorithm>
#include <vector>

#include "base/ProcessRandom.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "image/VirtualCanvas.h"
#include "resources/Texts.h"

namespace {

// The calendar font of a cell height in the style's face, weight and slant.
fw::Font MakeCalendarFont(const CalendarStyle& style, int cellHeight) {
    const FontLook look = FontLookOf(style.fontStyle);
    return fw::Font(CreateFontA(cellHeight, 0, 0, 0, look.weight, look.italic ? TRUE : FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY,
                                FF_MODERN | VARIABLE_PITCH, style.fontName));
}

// The cell of "8" in the main font; false (message shown) when the font cannot be made.
bool MeasureCell(HWND owner, HDC reference, const CalendarStyle& style, SIZE& cell) {
    const fw::Font font = MakeCalendarFont(style, style.fontSize);
    if (!font) {
        ShowMessage(owner, text::kCalendarFontFailed, MessageKind::Warning);
        return false;
    }
    const fw::SelectedObject selected(reference, font.Get());
    cell = {};
    GetTextExtentPoint32A(reference, "8", 1, &cell);
    return true;
}

void DrawOperation(HDC dc, const TextOperation& op) {
    if (op.inCell) {
        RECT cell{op.left, op.top, op.right, op.bottom};
        DrawTextA(dc, op.text.c_str(), static_cast<int>(op.text.size()), &cell, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
    } else {
        TextOutA(dc, op.left, op.top, op.text.c_str(), static_cast<int>(op.text.size()));
    }
}

// Draws one pass: the main font's texts, then the label font's, each font
// made for its texts and let go after them. False (message shown) when a
// font cannot be made.
bool DrawPass(HWND owner, HDC dc, const CalendarStyle& style, const std::vector<TextOperation>& list) {
    for (TextFont font : {TextFont::Main, TextFont::Label}) {
        const auto uses = [font](const TextOperation& op) { return op.font == font; };
        if (std::none_of(list.begin(), list.end(), uses)) continue;
        const int cellHeight = font == TextFont::Main ? style.fontSize : LabelFontSize(style.fontSize);
        const fw::Font made = MakeCalendarFont(style, cellHeight);
        if (!made) {
            ShowMessage(owner, text::kCalendarFontFailed, MessageKind::Warning);
            return false;
        }
        const fw::SelectedObject selected(dc, made.Get());
        for (const TextOperation& op : list) {
            if (!uses(op)) continue;
            SetTextColor(dc, ColourOf(style, op.colour));
            DrawOperation(dc, op);
        }
    }
    return true;
}

// The part of the background picture under the calendar's screen rectangle,
// 1:1 at the same place on the canvas. Only the part the picture covers is
// drawn, so a calendar hanging off the screen keeps the key colour there.
void DrawBackground(HDC dc, CVirtualDib& background, const RECT& screenRect) {
    const SIZE picture = background.GetSize();
    const RECT covered{std::max<LONG>(screenRect.left, 0), std::max<LONG>(screenRect.top, 0),
                       std::min<LONG>(screenRect.right, picture.cx), std::min<LONG>(screenRect.bottom, picture.cy)};
    if (covered.left >= covered.right || covered.top >= covered.bottom) return;
    background.DrawPart(dc, covered.left - screenRect.left, covered.top - screenRect.top, covered.left, covered.top,
                        covered.right - covered.left, covered.bottom - covered.top);
}

// The device context's own solid brush: it needs nothing made, so it cannot fail.
void FillKeyColour(HDC dc, const CalendarStyle& style) {
    SetDCBrushColor(dc, style.keyColour);
    const RECT all{0, 0, style.width, style.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
}

// Failure messages reach the user even when the owner window is gone.
HWND MessageOwner(HWND owner) { return IsWindow(owner) ? owner : nullptr; }

}  // namespace

PackedDib RenderCalendar(HWND owner, CalendarStyle& style, const HolidayTable& table, CVirtualDib* background,
                         const RECT* screenRect) {
    style.keyColour = ChooseKeyColour(style, ProcessRandom);

    const fw::WindowDc reference(owner);
    const HWND messageOwner = MessageOwner(owner);
    if (!reference) {
        ShowMessage(messageOwner, canvas_text::kCalendar.noDevice, MessageKind::Warning);
        return {};
    }
    // Every pattern pays a day off owed by a Sunday holiday as today's law does.
    const MonthModel month = BuildMonth(style.year, style.month, table, SubstituteRule::NextFreeDay);
    SIZE cell{};
    if (!MeasureCell(messageOwner, reference.Get(), style, cell)) return {};

    const CalendarSize size =
        PatternSize(style.pattern, cell.cx, cell.cy, month.weekRows, month.days, style.margin, style.useShadow == 1);
    style.width = size.width;
    style.height = size.height;

    CVirtualCanvas canvas(canvas_text::kCalendar);
    if (!canvas.OpenOn(reference.Get(), messageOwner, size.width, size.height)) return {};
    FillKeyColour(canvas.Dc(), style);
    if (background && screenRect) DrawBackground(canvas.Dc(), *background, *screenRect);

    std::vector<Pass> passes;
    if (style.useShadow == 1) passes.push_back(Pass::Shadow);
    passes.push_back(Pass::Normal);
    for (Pass pass : passes) {
        if (!DrawPass(messageOwner, canvas.Dc(), style, PassOperations(style, month, cell.cx, cell.cy, pass))) return {};
    }
    return canvas.Snapshot();
}
