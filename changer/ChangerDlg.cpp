/*
 * Carries out a wallpaper change or list rebuild while the dialog initialises, or lets the user
 * edit the changer's settings. In the second case the controls are filled from the stored settings
 * and hold the form's state from then on, except for the background colour, which is kept in
 * backColour_. Edits end in ApplyEnabling, which works out the usable controls afresh from the
 * current state. OnOK checks the load limit, stores the whole form and then rebuilds the list from
 * it.
 */
#include "changer/ChangerDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "base/ProcessRandom.h"
#include "changer/ChangerList.h"
#include "changer/ChangerSettings.h"
#include "changer/ChangerWork.h"
#include "changer/core/ChangerList.h"
#include "changer/core/ChangerTiming.h"
#include "framework/Application.h"
#include "framework/CommonDialogs.h"
#include "framework/MessageBoxes.h"
#include "resources/resource.h"
#include "resources/Texts.h"

using namespace changer_list;
namespace {

constexpr int kButtonIconSize = 16;
constexpr int kViewListWidth = 340;  // pixels: the longest display method in full
constexpr COLORREF kLabelBackground = RGB(255, 255, 128);

// Ties a check box to its setting. The key is held by reference, so it must outlive the table.
struct CheckKey {
    int id;
    const settings::IntKey& key;
};
// ReadSettings and WriteSettings both walk this table, so a box listed here is loaded and stored
// without further code.
constexpr CheckKey kChecks[] = {
    {IDC_CHANGER_STEP_FLAG, settings::kChangerStepTimeFlag},
    {IDC_CHANGER_DAILY_FLAG, settings::kChangerEntryTimeFlag},
    {IDC_CHANGER_START_CHANGE, settings::kChangerChangeAtStart},
    {IDC_CHANGER_SS_CHECK, settings::kChangerScreenSaverCheck},
    {IDC_CHANGER_LOAD_CHECK, settings::kChangerLoadCheck},
    {IDC_CHANGER_SOUND_FLAG, settings::kChangerSoundFlag},
    {IDC_CHANGER_RESTART, settings::kChangerRunAfterSettings},
};

// Ties a combo box to its setting and its rows. The stored value is the row's index, so reordering
// the texts changes what existing settings mean.
struct ComboKey {
    int id;
    const settings::IntKey& key;
    // The row selected when nothing is stored. It may differ from the key's own fallback, which is
    // why it is given separately.
    int shownWhenMissing;
    const char* const* texts;
    int count;
};
const ComboKey kCombos[] = {
    {IDC_CHANGER_FOLDER_ENTRY, settings::kChangerFolderEntry, settings::kChangerFolderEntry.fallback,
     text::kChangerFolderEntries, static_cast<int>(std::size(text::kChangerFolderEntries))},
    {IDC_CHANGER_ORDER, settings::kChangerOrder, settings::kChangerOrderShownWhenMissing, text::kChangerOrders,
     static_cast<int>(std::size(text::kChangerOrders))},
    {IDC_CHANGER_VIEW_MODE, settings::kChangerViewMode, settings::kChangerViewModeShownWhenMissing,
     text::kChangerViewModes, static_cast<int>(std::size(text::kChangerViewModes))},
    {IDC_CHANGER_BACK_MODE, settings::kChangerBackMode, settings::kChangerBackMode.fallback, text::kChangerBackModes,
     static_cast<int>(std::size(text::kChangerBackModes))},
};

// The labels that LabelBrush paints on the coloured background.
constexpr int kLabels[] = {IDC_CHANGER_FOLDER_LABEL, IDC_CHANGER_ORDER_LABEL, IDC_CHANGER_VIEW_LABEL,
                           IDC_CHANGER_COLOUR_LABEL};

// Whatever is neither Previous nor Random counts as Next. RunOperation deals with RebuildList
// before calling this, and Settings never gets there.
ChangeDirection DirectionOf(ChangerOperation operation) {
    if (operation == ChangerOperation::Previous) return ChangeDirection::Previous;
    return operation == ChangerOperation::Random ? ChangeDirection::Random : ChangeDirection::Next;
}

}  // namespace

// handBack serves both as the parent and as the window that OnDestroy makes the main window again.
CChangerDlg::CChangerDlg(ChangerOperation operation, CWnd* handBack)
    : CDialog(IDD_CHANGER, handBack), operation_(operation), handBack_(handBack) {
    // ShuffleFolders draws from this generator, so it is seeded before any button can be pressed.
    SeedProcessRandom(GetTickCount());
}

BOOL CChangerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // An operation ends the dialog from here, so none of the controls below are set up for it.
    if (operation_ != ChangerOperation::Settings) {
        RunOperation();
        return TRUE;
    }
    // The button does not take ownership of the icon, so the member has to keep it while the
    // button shows it.
    colourIcon_.Reset(static_cast<HICON>(LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_COLOUR_BUTTON),
                                                    IMAGE_ICON, kButtonIconSize, kButtonIconSize, 0)));
    ::SendMessageA(GetDlgItem(IDC_CHANGER_COLOUR), BM_SETIMAGE, IMAGE_ICON,
                   reinterpret_cast<LPARAM>(colourIcon_.Get()));
    swatch_.SubclassDlgItem(IDC_CHANGER_SWATCH, *this);
    folders_ = CListCtrl(GetDlgItem(IDC_CHANGER_FOLDERS));
    dailyTimes_ = CListCtrl(GetDlgItem(IDC_CHANGER_DAILY_TIMES));
    folders_.InsertColumn(0, text::kChangerFolderColumn);
    dailyTimes_.InsertColumn(0, text::kChangerTimeColumn);
    // The list objects are copied here and in the helpers below. Each copy addresses the same
    // control.
    for (CListCtrl list : {folders_, dailyTimes_}) list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    ::SendMessageA(GetDlgItem(IDC_CHANGER_STEP_TIME), DTM_SETFORMATA, 0,
                   reinterpret_cast<LPARAM>(text::kChangerStepFormat));
    ::SendMessageA(GetDlgItem(IDC_CHANGER_DAILY_TIME), DTM_SETFORMATA, 0,
                   reinterpret_cast<LPARAM>(text::kChangerDailyFormat));
    ::SendMessageA(GetDlgItem(IDC_CHANGER_LOAD_SPIN), UDM_SETRANGE32, 0, 100);
    ::SendMessageA(GetDlgItem(IDC_CHANGER_VIEW_MODE), CB_SETDROPPEDWIDTH, kViewListWidth, 0);
    // The order matters: a combo needs its rows before ReadSettings can select one, and the swatch
    // and the enabling are worked out from those selections.
    FillCombos();
    ReadSettings();
    ShowSwatch();
    ApplyEnabling();
    return TRUE;
}

// The work of a change or a rebuild, before the window is ever shown.
void CChangerDlg::RunOperation() {
    if (operation_ == ChangerOperation::RebuildList) {
        // The tray tells of a list that could not be recorded.
        EndDialog(RebuildChangerList() < 0 ? IDABORT : IDOK);
        return;
    }
    ChangeWallpaper(DirectionOf(operation_));
    EndDialog(IDOK);
}

// Adds the rows in table order, which the stored indexes rely on.
void CChangerDlg::FillCombos() {
    for (const ComboKey& combo : kCombos) {
        HWND box = GetDlgItem(combo.id);
        for (int i = 0; i < combo.count; ++i)
            ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(combo.texts[i]));
    }
}

// Loads the stored settings into the controls. The two lists are appended to, not cleared, so this
// runs once, on empty lists.
void CChangerDlg::ReadSettings() {
    for (const ComboKey& combo : kCombos)
        ::SendMessageA(GetDlgItem(combo.id), CB_SETCURSEL, settings_.Read(combo.key, combo.shownWhenMissing), 0);
    // Only a stored 1 checks the box; any other number leaves it clear.
    for (const CheckKey& check : kChecks)
        CheckDlgButton(m_hWnd, check.id, settings_.Read(check.key) == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Without a stored colour the system's desktop colour is taken. The setting is an int, so the
    // colour is cast on the way in and again in WriteSettings.
    backColour_ = static_cast<COLORREF>(
        settings_.Read(settings::kChangerBackColour, static_cast<int>(GetSysColor(COLOR_BACKGROUND))));
    SetDlgItemInt(m_hWnd, IDC_CHANGER_LOAD_LIMIT,
                  static_cast<UINT>(settings_.Read(settings::kChangerLoadLimit)), FALSE);
    SetDlgItemTextA(IDC_CHANGER_SOUND_FILE, settings_.ReadText(settings::kChangerSoundFile).c_str());
    SetTime(IDC_CHANGER_STEP_TIME, ParseStoredTime(settings_.ReadText(settings::kChangerStepTime)));
    FillList(folders_, settings_.ReadTexts(settings::kChangerFolders, kMaxFolders));
    FillList(dailyTimes_, DailyTimeRows(ReadEntryTimes(settings_)));
}

// Appends the rows, then fits the only column to the wider of its contents and header, stretched
// to the width of the list.
void CChangerDlg::FillList(CListCtrl list, const std::vector<std::string>& rows) {
    for (const std::string& row : rows) list.InsertItem(list.GetItemCount(), row.c_str());
    list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

std::vector<std::string> CChangerDlg::Rows(CListCtrl list) const {
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i, 0));
    return rows;
}

// The first selected row, or -1 when there is none. Callers test for that before using it.
int CChangerDlg::SelectedRow(CListCtrl list) const { return list.GetNextItem(-1, LVNI_SELECTED); }

// The selected row counted from 0, or -1 (CB_ERR) when nothing is selected.
int CChangerDlg::ComboChoice(int id) const {
    return static_cast<int>(::SendMessageA(GetDlgItem(id), CB_GETCURSEL, 0, 0));
}

bool CChangerDlg::Checked(int id) const { return IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

// The picker takes a complete date and time and refuses an invalid date, so today's date fills the
// fields that TimeOfDay lacks.
void CChangerDlg::SetTime(int picker, TimeOfDay time) {
    SYSTEMTIME moment{};
    GetLocalTime(&moment);
    moment.wHour = static_cast<WORD>(time.hour);
    moment.wMinute = static_cast<WORD>(time.minute);
    moment.wSecond = static_cast<WORD>(time.second);
    moment.wMilliseconds = 0;
    ::SendMessageA(GetDlgItem(picker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&moment));
}

TimeOfDay CChangerDlg::Time(int picker) const {
    SYSTEMTIME moment{};
    ::SendMessageA(GetDlgItem(picker), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&moment));
    return {moment.wHour, moment.wMinute, moment.wSecond};
}

// Takes a snapshot of the form, has EnablingOf decide on it, and applies the answer to every
// listed control. Nothing is remembered between calls, so it can be repeated after any change.
void CChangerDlg::ApplyEnabling() {
    // The values are matched to the fields by position, so their order must follow
    // ChangerFormState. The folder list passes its selected row, while the daily times pass only
    // whether a row is selected.
    const ChangerFormState state{ComboChoice(IDC_CHANGER_FOLDER_ENTRY),
                                 folders_.GetItemCount(),
                                 SelectedRow(folders_),
                                 ComboChoice(IDC_CHANGER_BACK_MODE),
                                 Checked(IDC_CHANGER_STEP_FLAG),
                                 Checked(IDC_CHANGER_DAILY_FLAG),
                                 dailyTimes_.GetItemCount(),
                                 SelectedRow(dailyTimes_) >= 0,
                                 Checked(IDC_CHANGER_LOAD_CHECK),
                                 Checked(IDC_CHANGER_SOUND_FLAG)};
    const ChangerEnabling e = EnablingOf(state);
    // Controls that belong together share one flag, such as the load limit's box, spin button and
    // percent sign.
    const struct {
        int id;
        bool enabled;
    } controls[] = {
        {IDC_CHANGER_FOLDERS, e.folders},          {IDC_CHANGER_FOLDER_UP, e.folderUp},
        {IDC_CHANGER_FOLDER_DOWN, e.folderDown},   {IDC_CHANGER_SHUFFLE, e.shuffle},
        {IDC_CHANGER_FOLDER_ADD, e.folderAdd},     {IDC_CHANGER_FOLDER_DELETE, e.folderDelete},
        {IDC_CHANGER_SWATCH, e.colour},            {IDC_CHANGER_COLOUR, e.colour},
        {IDC_CHANGER_STEP_TIME, e.stepTime},       {IDC_CHANGER_STEP_NOTE, e.stepTime},
        {IDC_CHANGER_DAILY_TIMES, e.dailyTimes},   {IDC_CHANGER_DAILY_TIME, e.dailyTimes},
        {IDC_CHANGER_TIME_ADD, e.timeAdd},         {IDC_CHANGER_TIME_DELETE, e.timeDelete},
        {IDC_CHANGER_LOAD_LIMIT, e.loadLimit},     {IDC_CHANGER_LOAD_SPIN, e.loadLimit},
        {IDC_CHANGER_LOAD_PERCENT, e.loadLimit},   {IDC_CHANGER_SOUND_FILE, e.sound},
        {IDC_CHANGER_SOUND_BROWSE, e.sound},
    };
    for (const auto& control : controls) EnableWindow(GetDlgItem(control.id), control.enabled ? TRUE : FALSE);
}

// The flag is true for row 1 of the background modes alone, so this must run again after a change
// of that combo or of backColour_.
void CChangerDlg::ShowSwatch() { swatch_.Show(ComboChoice(IDC_CHANGER_BACK_MODE) == 1, backColour_); }

// Returns true for what it has handled. Combo changes are picked out first, since the switch below
// deals with clicks only.
bool CChangerDlg::OnCommand(UINT id, UINT code, HWND control) {
    const bool isCombo = std::any_of(std::begin(kCombos), std::end(kCombos),
                                     [id](const ComboKey& combo) { return combo.id == static_cast<int>(id); });
    if (isCombo && code == CBN_SELCHANGE) {
        if (id == IDC_CHANGER_BACK_MODE) ShowSwatch();
        ApplyEnabling();
        return true;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(id, code, control);
    switch (id) {
    case IDC_CHANGER_STEP_FLAG: OnTimingClicked(true); break;
    case IDC_CHANGER_DAILY_FLAG: OnTimingClicked(false); break;
    case IDC_CHANGER_FOLDER_UP: MoveFolder(-1); break;
    case IDC_CHANGER_FOLDER_DOWN: MoveFolder(1); break;
    case IDC_CHANGER_SHUFFLE: ShuffleFolders(); break;
    case IDC_CHANGER_FOLDER_ADD: AddFolder(); break;
    case IDC_CHANGER_FOLDER_DELETE: DeleteRow(folders_); break;
    case IDC_CHANGER_TIME_ADD: AddDailyTime(); break;
    case IDC_CHANGER_TIME_DELETE: DeleteRow(dailyTimes_); break;
    case IDC_CHANGER_COLOUR: ChooseColour(); break;
    case IDC_CHANGER_SOUND_BROWSE: BrowseSound(); break;
    // These two boxes have no work of their own, but other controls depend on them, so they go on
    // to ApplyEnabling instead of the default branch.
    case IDC_CHANGER_LOAD_CHECK:
    case IDC_CHANGER_SOUND_FLAG: break;
    default: return CDialog::OnCommand(id, code, control);
    }
    ApplyEnabling();
    return true;
}

bool CChangerDlg::OnNotify(NMHDR* header, LRESULT& result) {
    const bool ourList = header->idFrom == IDC_CHANGER_FOLDERS || header->idFrom == IDC_CHANGER_DAILY_TIMES;
    // A new selection in a list is reported here and not through OnCommand, and the state of the
    // buttons depends on the selected row.
    if (ourList && header->code == LVN_ITEMCHANGED) ApplyEnabling();
    return CDialog::OnNotify(header, result);
}

// Reads both boxes, lets KeepOneTiming adjust the pair knowing which one was clicked, and writes
// both back. CheckDlgButton sends no click notice, so this does not call itself again.
void CChangerDlg::OnTimingClicked(bool stepClicked) {
    bool step = Checked(IDC_CHANGER_STEP_FLAG);
    bool daily = Checked(IDC_CHANGER_DAILY_FLAG);
    KeepOneTiming(step, daily, stepClicked);
    CheckDlgButton(m_hWnd, IDC_CHANGER_STEP_FLAG, step ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_CHANGER_DAILY_FLAG, daily ? BST_CHECKED : BST_UNCHECKED);
}

// Swaps the selected folder's text with its neighbour's: -1 moves it up, 1 down. The selection
// follows the folder, so repeated clicks carry it further.
void CChangerDlg::MoveFolder(int by) {
    const int row = SelectedRow(folders_);
    const int other = row + by;
    // The row needs its own test: with nothing selected, row -1 and by 1 give other = 0, which
    // looks like a valid row.
    if (row < 0 || other < 0 || other >= folders_.GetItemCount()) return;
    const std::string moved = folders_.GetItemText(row, 0);
    folders_.SetItemText(row, 0, folders_.GetItemText(other, 0).c_str());
    folders_.SetItemText(other, 0, moved.c_str());
    folders_.SelectItem(other);
}

// Shuffles a copy of the texts and writes them back over the same rows. The number of rows stays
// the same, and the selection stays at its position instead of following a folder.
void CChangerDlg::ShuffleFolders() {
    std::vector<std::string> rows = Rows(folders_);
    ShuffleRows(rows, ProcessRandom);
    for (size_t i = 0; i < rows.size(); ++i) folders_.SetItemText(static_cast<int>(i), 0, rows[i].c_str());
}

// Appends a chosen folder unless the list is full. The limit is tested first, so that nobody picks
// a folder in vain.
void CChangerDlg::AddFolder() {
    if (folders_.GetItemCount() >= kMaxFolders) return;
    std::string folder;
    if (!ChooseFolder(lastFolder_, folder)) return;
    const std::vector<std::string> rows = Rows(folders_);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Names are compared byte for byte. A folder already present is selected and reported
        // instead of being added twice.
        if (rows[i] != folder) continue;
        folders_.SelectItem(static_cast<int>(i));
        ShowMessage(m_hWnd, text::kAlreadyListed, MessageKind::Warning);
        return;
    }
    const int row = folders_.InsertItem(folders_.GetItemCount(), folder.c_str());
    // The next browse starts from the folder added last; a cancelled or repeated choice leaves
    // this as it was.
    lastFolder_ = folder;
    folders_.SelectItem(row);
    folders_.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

void CChangerDlg::DeleteRow(CListCtrl list) {
    const int row = SelectedRow(list);
    if (row >= 0) list.DeleteItem(row);
}

// Inserts the picker's time at the place SortedPosition gives, so the list stays in order without
// being sorted again.
void CChangerDlg::AddDailyTime() {
    if (dailyTimes_.GetItemCount() >= static_cast<int>(kMaxEntryTimes)) return;
    const std::string row = DailyTimeRow(Time(IDC_CHANGER_DAILY_TIME));
    const std::vector<std::string> rows = Rows(dailyTimes_);
    const size_t at = SortedPosition(rows, row);
    // The position may be one past the last row, meaning append, so the bound is tested before the
    // row is read.
    if (at < rows.size() && rows[at] == row) {
        dailyTimes_.SelectItem(static_cast<int>(at));
        ShowMessage(m_hWnd, text::kAlreadyListed, MessageKind::Warning);
        return;
    }
    dailyTimes_.SelectItem(dailyTimes_.InsertItem(static_cast<int>(at), row.c_str()));
}

void CChangerDlg::ChooseColour() {
    // The leading colons reach the global function, which this method's own name would otherwise
    // hide. The swatch is redrawn only when a colour was accepted.
    if (::ChooseColour(m_hWnd, backColour_, CC_FULLOPEN)) ShowSwatch();
}

void CChangerDlg::BrowseSound() {
    std::string chosen;
    if (ChooseSoundFile(GetDlgItemTextA(IDC_CHANGER_SOUND_FILE), chosen))
        SetDlgItemTextA(IDC_CHANGER_SOUND_FILE, chosen.c_str());
}

bool CChangerDlg::ChooseFolder(const std::string& initial, std::string& folder) {
    return BrowseForFolder(m_hWnd, text::kChangerFolderTitle, initial.c_str(), folder);
}

bool CChangerDlg::ChooseSoundFile(const std::string& current, std::string& file) {
    char workingFolder[kPathBytes] = {};
    // The file dialog can change the process's current folder, so it is noted here and put back
    // after the dialog closes.
    const DWORD saved = GetCurrentDirectoryA(sizeof workingFolder, workingFolder);
    char folder[kPathBytes] = {};
    char name[kPathBytes] = {};
    // The current path is split so that the dialog opens in its folder with its name filled in.
    PathPart(PathPartKind::Folder, current.c_str(), folder, sizeof folder);
    PathPart(PathPartKind::Name, current.c_str(), name, sizeof name);
    CFileDialog chooser(true, nullptr, name, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, text::kChangerSoundFilter, m_hWnd);
    chooser.SetTitle(text::kChangerSoundTitle);
    chooser.SetInitialFolder(folder);
    const bool chosen = chooser.DoModal() == IDOK;
    if (chosen) file = chooser.GetPathName();
    // When the buffer is too small the call returns the size it needs, and on failure 0. In both
    // cases there is no complete path to restore.
    if (saved > 0 && saved < sizeof workingFolder) SetCurrentDirectoryA(workingFolder);
    return chosen;
}

// Checks, stores, then rebuilds, as the list is to follow the new settings. A load limit outside 0
// to 100 or a failed write returns without EndDialog, so the form stays open with its entries.
void CChangerDlg::OnOK() {
    int loadLimit = 0;
    CDataExchange exchange(*this, true);
    exchange.Int(IDC_CHANGER_LOAD_LIMIT, loadLimit, 0, 100);
    if (exchange.Failed()) return;
    if (!WriteSettings()) {
        ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
        return;
    }
    // The settings are stored; a list that could not be recorded is told, and
    // the next rebuild tries again.
    if (RebuildChangerList() < 0) ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
    EndDialog(IDOK);
}

bool CChangerDlg::WriteSettings() const {
    bool written = true;
    // The write stands before the &&, so it is carried out even after an earlier one has failed.
    // One failure makes the result false but does not keep the remaining settings from being
    // stored.
    auto write = [&](const settings::Key& key, const auto& value) { written = settings_.Write(key, value) && written; };
    auto writeNumbered = [&](const settings::NumberedKeys& keys, const std::vector<std::string>& values) {
        WriteNumbered(values, [&](int i, const std::string& v) { written = settings_.Write(keys, i, v) && written; });
    };
    for (const ComboKey& combo : kCombos) write(combo.key, ComboChoice(combo.id));
    for (const CheckKey& check : kChecks) write(check.key, Checked(check.id) ? 1 : 0);
    write(settings::kChangerBackColour, static_cast<int>(backColour_));
    // Read straight from the box without a check of its own; OnOK has already held it to 0 to 100.
    write(settings::kChangerLoadLimit, static_cast<int>(GetDlgItemInt(m_hWnd, IDC_CHANGER_LOAD_LIMIT, nullptr, FALSE)));
    write(settings::kChangerSoundFile, GetDlgItemTextA(IDC_CHANGER_SOUND_FILE));
    write(settings::kChangerStepTime, StoredTime(Time(IDC_CHANGER_STEP_TIME)));
    writeNumbered(settings::kChangerFolders, Rows(folders_));
    std::vector<std::string> times;
    // The rows hold the display form, so each is parsed and turned into the stored form. A row
    // that does not parse is left out.
    for (const std::string& row : Rows(dailyTimes_)) {
        TimeOfDay time{};
        if (ParseDailyTimeRow(row, time)) times.push_back(StoredTime(time));
    }
    writeNumbered(settings::kChangerEntryTimes, times);
    return written;
}

// Gives the brush for one of the labels in kLabels and sets the colours of its text. Null for any
// other control, which then keeps its usual look.
HBRUSH CChangerDlg::LabelBrush(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    if (std::find(std::begin(kLabels), std::end(kLabels), id) == std::end(kLabels)) return nullptr;
    // Made on first use and kept, since the window does not delete a brush returned for
    // WM_CTLCOLORSTATIC.
    if (!labelBrush_) labelBrush_.Reset(CreateSolidBrush(kLabelBackground));
    SetTextColor(dc, RGB(0, 0, 0));
    // The text paints its own background, which must match the brush or it would stand out as a
    // box.
    SetBkColor(dc, kLabelBackground);
    return labelBrush_.Get();
}

LRESULT CChangerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC)
        if (HBRUSH brush = LabelBrush(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(brush);
    return CDialog::WindowProc(message, wParam, lParam);
}

void CChangerDlg::OnDestroy() {
    CWinApp* app = AfxGetApp();
    // The application's main window must not go on naming a destroyed dialog. It is changed only
    // if it is this one, so another main window is left alone.
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    CDialog::OnDestroy();
}
