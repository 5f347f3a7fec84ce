/*
 * Lets the user change the calendars' look on a working copy, edited_, and hands it to the
 * caller's style through Apply. Colours and switches go into edited_ as soon as they are clicked,
 * while margin, spacing and the lists are read together by ReadControls when preview or OK calls
 * Apply. ShowStyle goes the other way and needs the lists filled first. Since a preview already
 * changes the caller's style, EditCalendarStyle keeps a copy from before the dialog and puts it
 * back unless OK ended it.
 */
#include "calendar/CalendarStyleDlg.h"

#include <commctrl.h>

#include <cstdlib>
#include <iterator>

#include "base/ShiftJis.h"
#include "calendar/core/StyleChoices.h"
#include "framework/CommonDialogs.h"
#include "resources/Texts.h"
#include "resources/resource.h"

// AddOfferedFace passes the raw Windows values on to IsOfferedFontFace, so the core's own
// constants must equal them.
static_assert(kTrueTypeFontType == TRUETYPE_FONTTYPE && kAnsiCharSet == ANSI_CHARSET &&
              kShiftJisCharSet == SHIFTJIS_CHARSET);

namespace {

// Each colour's button and swatch and the field it edits, in the order of the fields.
struct ColourControl {
    int button;
    int swatch;
    std::uint32_t CalendarStyle::*field;
};
// A row's index is also the index of its swatch in swatches_. A missing row would still compile
// and leave zero ids and a null field at the end.
constexpr ColourControl kColourControls[CCalendarStyleDialog::kColourCount] = {
    {IDC_STYLE_SUNDAY, IDC_STYLE_SUNDAY_SWATCH, &CalendarStyle::sundayColour},
    {IDC_STYLE_SATURDAY, IDC_STYLE_SATURDAY_SWATCH, &CalendarStyle::saturdayColour},
    {IDC_STYLE_HOLIDAY, IDC_STYLE_HOLIDAY_SWATCH, &CalendarStyle::holidayColour},
    {IDC_STYLE_WEEKDAY, IDC_STYLE_WEEKDAY_SWATCH, &CalendarStyle::weekdayColour},
    {IDC_STYLE_YEAR, IDC_STYLE_YEAR_SWATCH, &CalendarStyle::yearColour},
    {IDC_STYLE_MONTH, IDC_STYLE_MONTH_SWATCH, &CalendarStyle::monthColour},
    {IDC_STYLE_SHADOW, IDC_STYLE_SHADOW_SWATCH, &CalendarStyle::shadowColour},
    {IDC_STYLE_FRAME, IDC_STYLE_FRAME_SWATCH, &CalendarStyle::frameColour},
};

// Each switch's check box, the field it sets and the colour button it enables.
struct SwitchControl {
    int checkBox;
    std::int32_t CalendarStyle::*field;
    int colourButton;
};
constexpr SwitchControl kSwitches[] = {
    {IDC_STYLE_USE_SHADOW, &CalendarStyle::useShadow, IDC_STYLE_SHADOW},
    {IDC_STYLE_USE_FRAME, &CalendarStyle::useFrame, IDC_STYLE_FRAME},
};

// The explanation text under the pattern list: black on light yellow; the pattern
// list: black on light pink.
constexpr COLORREF kDescriptionBack = RGB(255, 255, 100);
constexpr COLORREF kPatternBack = RGB(255, 200, 255);

void AddItem(HWND dialog, int list, const char* text) {
    SendDlgItemMessageA(dialog, list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

int ChoiceOf(HWND dialog, int list) { return static_cast<int>(SendDlgItemMessageA(dialog, list, CB_GETCURSEL, 0, 0)); }

void Choose(HWND dialog, int list, int item) { SendDlgItemMessageA(dialog, list, CB_SETCURSEL, item, 0); }

// The texts of a list's items, in the list's order.
std::vector<std::string> ItemsOf(HWND dialog, int list) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendDlgItemMessageA(dialog, list, CB_GETCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        const int length = static_cast<int>(SendDlgItemMessageA(dialog, list, CB_GETLBTEXTLEN, item, 0));
        // The length leaves out the terminator, so one byte is added for it. Windows may report
        // more than the text needs, so the string is cut at its first zero byte afterwards: a
        // length of 4 for "10" gives 5 bytes, then 2.
        std::string text(length > 0 ? length + 1 : 1, '\0');
        SendDlgItemMessageA(dialog, list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(std::char_traits<char>::length(text.c_str()));
        items.push_back(std::move(text));
    }
    return items;
}

// EnumFontFamiliesExA passes an ENUMLOGFONTEXA behind the LOGFONTA pointer, which makes the full
// name readable here. The full name helps decide whether the face is offered, but lfFaceName goes
// into the list, as that is what CreateFontA takes. Returning 0 would stop the enumeration.
int CALLBACK AddOfferedFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM faceList) {
    const auto* described = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
    if (IsOfferedFontFace(static_cast<int>(fontType), font->lfCharSet,
                          reinterpret_cast<const char*>(described->elfFullName)))
        SendMessageA(reinterpret_cast<HWND>(faceList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    return 1;
}

}  // namespace

CCalendarStyleDialog::CCalendarStyleDialog(CalendarStyle& current, int calendarCount, HWND calendarWindow)
    : CDialog(IDD_CALENDAR_STYLE, calendarWindow), current_(current), edited_(current), calendarCount_(calendarCount) {}

BOOL CCalendarStyleDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcons(IDI_PINWALL);
    // Windows does not take over a brush returned for a WM_CTLCOLOR message, so both are members
    // and last as long as the controls may ask for them.
    descriptionBrush_.Reset(CreateSolidBrush(kDescriptionBack));
    patternBrush_.Reset(CreateSolidBrush(kPatternBack));
    for (int i = 0; i < kColourCount; ++i) swatches_[i].SubclassDlgItem(kColourControls[i].swatch, *this);
    for (int spin : {IDC_STYLE_MARGIN_SPIN, IDC_STYLE_SPACING_SPIN})
        SendDlgItemMessageA(m_hWnd, spin, UDM_SETRANGE32, 0, spin == IDC_STYLE_MARGIN_SPIN ? kMaxMargin : kMaxSpacing);
    EnableWindow(GetDlgItem(IDC_STYLE_PREVIEW), calendarCount_ > 0);
    // ShowStyle selects among existing items, so the lists have to be filled before it.
    FillLists();
    ShowStyle();
    return TRUE;
}

void CCalendarStyleDialog::FillLists() const {
    FillFaceList();
    // Font styles and patterns are stored as item numbers, so their items must stay in the order
    // of the values.
    for (const char* style : text::kCalendarFontStyles) AddItem(m_hWnd, IDC_STYLE_FONT_STYLE, style);
    for (const std::string& size : FontSizeItems()) AddItem(m_hWnd, IDC_STYLE_FONT_SIZE, size.c_str());
    for (int number = 0; number < kPatternCount; ++number)
        AddItem(m_hWnd, IDC_STYLE_PATTERN, FindPattern(number)->name);
}

void CCalendarStyleDialog::FillFaceList() const {
    const fw::WindowDc dc(m_hWnd);
    if (!dc) return;
    // An empty face name with DEFAULT_CHARSET asks for every face in every character set;
    // AddOfferedFace picks from them.
    LOGFONTA every{};
    every.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc.Get(), &every, AddOfferedFace, reinterpret_cast<LPARAM>(GetDlgItem(IDC_STYLE_FONT_FACE)),
                        0);
}

void CCalendarStyleDialog::ShowStyle() {
    Choose(m_hWnd, IDC_STYLE_FONT_FACE, ItemShowing(ItemsOf(m_hWnd, IDC_STYLE_FONT_FACE), edited_.fontName));
    Choose(m_hWnd, IDC_STYLE_FONT_SIZE,
           ItemShowing(ItemsOf(m_hWnd, IDC_STYLE_FONT_SIZE), std::to_string(edited_.fontSize)));
    Choose(m_hWnd, IDC_STYLE_FONT_STYLE, edited_.fontStyle);
    Choose(m_hWnd, IDC_STYLE_PATTERN, edited_.pattern);
    CDataExchange show(*this, false);
    // The exchange works on references, so it gets a copy and edited_ cannot change while being
    // shown.
    CalendarStyle shown = edited_;
    for (const SwitchControl& s : kSwitches) {
        show.Check(s.checkBox, shown.*s.field);
        EnableWindow(GetDlgItem(s.colourButton), shown.*s.field != 0);
    }
    show.Int(IDC_STYLE_MARGIN, shown.margin, 0, kMaxMargin);
    show.Int(IDC_STYLE_SPACING, shown.spacing, 0, kMaxSpacing);
    ShowDescription();
    ShowColours();
}

void CCalendarStyleDialog::ShowDescription() const {
    const CalendarPattern* pattern = FindPattern(ChoiceOf(m_hWnd, IDC_STYLE_PATTERN));
    SetDlgItemText(IDC_STYLE_DESCRIPTION, pattern ? pattern->description : "");
}

void CCalendarStyleDialog::ShowColours() {
    for (int i = 0; i < kColourCount; ++i) swatches_[i].Show(true, edited_.*kColourControls[i].field);
}

// Stores the switch as 1 or 0 at once, so the colour button follows the box without waiting for
// ReadControls.
void CCalendarStyleDialog::TakeSwitch(int checkBox) {
    for (const SwitchControl& s : kSwitches) {
        if (s.checkBox != checkBox) continue;
        const bool checked = IsDlgButtonChecked(m_hWnd, checkBox) == BST_CHECKED;
        edited_.*s.field = checked ? 1 : 0;
        EnableWindow(GetDlgItem(s.colourButton), checked);
    }
}

bool CCalendarStyleDialog::OnCommand(UINT id, UINT code, HWND control) {
    for (const ColourControl& colour : kColourControls) {
        if (static_cast<int>(id) != colour.button) continue;
        if (code == BN_CLICKED) ChooseColour(edited_.*colour.field);
        return true;
    }
    switch (id) {
    case IDC_STYLE_USE_SHADOW:
    case IDC_STYLE_USE_FRAME:
        if (code == BN_CLICKED) TakeSwitch(static_cast<int>(id));
        return true;
    case IDC_STYLE_PATTERN:
        if (code == CBN_SELCHANGE) ShowDescription();
        return true;
    case IDC_STYLE_PREVIEW:
        if (code == BN_CLICKED) Preview();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

// colour refers to a field of edited_, so the caller's style is untouched until Apply. The :: is
// needed because this method hides the function of the same name.
void CCalendarStyleDialog::ChooseColour(std::uint32_t& colour) {
    if (::ChooseColour(m_hWnd, colour)) ShowColours();
}

// Collects into a local copy that replaces edited_ at the end, so a margin of 101 leaves the
// earlier values whole.
bool CCalendarStyleDialog::ReadControls() {
    CalendarStyle read = edited_;
    CDataExchange take(*this, true);
    take.Int(IDC_STYLE_MARGIN, read.margin, 0, kMaxMargin);
    take.Int(IDC_STYLE_SPACING, read.spacing, 0, kMaxSpacing);
    if (take.Failed()) return false;
    for (const SwitchControl& s : kSwitches) take.Check(s.checkBox, read.*s.field);

    // The face list's text; without a selection an empty face, the platform's default.
    const std::string face = GetDlgItemText(IDC_STYLE_FONT_FACE);
    sjis::CopyText(read.fontName, sizeof read.fontName, face.c_str(), face.size());
    // A list without a selection (a value no item shows) keeps the field's value.
    if (ChoiceOf(m_hWnd, IDC_STYLE_FONT_SIZE) >= 0)
        read.fontSize = static_cast<std::int32_t>(std::strtol(GetDlgItemText(IDC_STYLE_FONT_SIZE).c_str(), nullptr, 10));
    if (ChoiceOf(m_hWnd, IDC_STYLE_FONT_STYLE) >= 0) read.fontStyle = ChoiceOf(m_hWnd, IDC_STYLE_FONT_STYLE);
    if (ChoiceOf(m_hWnd, IDC_STYLE_PATTERN) >= 0) read.pattern = ChoiceOf(m_hWnd, IDC_STYLE_PATTERN);
    edited_ = read;
    return true;
}

bool CCalendarStyleDialog::Apply() {
    if (!ReadControls()) return false;
    current_ = edited_;
    return true;
}

// SendMessageA returns after the calendar window has handled the command, so the calendars are
// drawn again while the dialog stays open.
void CCalendarStyleDialog::Preview() {
    if (Apply()) ::SendMessageA(OwnerHandle(), WM_COMMAND, MAKEWPARAM(ID_CALENDAR_RENDER_ALL, 0), 0);
}

void CCalendarStyleDialog::OnOK() {
    if (Apply()) EndDialog(IDOK);
}

HBRUSH CCalendarStyleDialog::ControlColours(HWND control, HDC dc) const {
    HWND pattern = GetDlgItem(IDC_STYLE_PATTERN);
    // A combo box's list and edit parts are windows of their own and ask for colours themselves,
    // so their handles are compared too. GetComboBoxInfo fails unless cbSize is set.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    const bool patternPart =
        control == pattern || (GetComboBoxInfo(pattern, &parts) && (control == parts.hwndList || control == parts.hwndItem));
    if (control != GetDlgItem(IDC_STYLE_DESCRIPTION) && !patternPart) return nullptr;
    SetTextColor(dc, RGB(0, 0, 0));
    // The text background has to match the brush, or the letters would stand on boxes of another
    // colour.
    SetBkColor(dc, patternPart ? kPatternBack : kDescriptionBack);
    return patternPart ? patternBrush_.Get() : descriptionBrush_.Get();
}

LRESULT CCalendarStyleDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLOREDIT) {
        if (HBRUSH brush = ControlColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(brush);
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

INT_PTR EditCalendarStyle(HWND calendarWindow, CalendarStyle& current, int calendarCount) {
    const CalendarStyle before = current;
    CCalendarStyleDialog dialog(current, calendarCount, calendarWindow);
    const INT_PTR result = dialog.DoModal();
    // Covers cancel and a dialog that could not be opened alike. The command below is sent in
    // either case, so the calendars match whichever style remains.
    if (result != IDOK) current = before;
    ::SendMessageA(calendarWindow, WM_COMMAND, MAKEWPARAM(ID_CALENDAR_RENDER_ALL, 0), 0);
    return result;
}
