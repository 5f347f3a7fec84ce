// Answers the dialogs and message boxes a test opens: once a new top-level
// dialog of this thread is up and its modal loop runs, it is recorded and the
// next queued script runs on it.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class DialogDriver {
public:
    using Script = std::function<void(HWND dialog)>;

    // The icon a message box shows: one of the system's standard icons.
    enum class Icon { None, Warning, Information, Question, Error, Other };

    struct Seen {
        std::string caption;
        std::string text;     // a message box's text
        bool topMost;         // system-modal boxes are top-most
        bool hasYesNo;
        bool hasIcon;         // an icon control exists (hidden when the box has no icon)
        Icon icon;            // the icon shown, None when hidden or empty
    };

    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Queues a script for the next dialog that appears.
    void Then(Script script) { scripts_.push_back(std::move(script)); }
    // Queues a click on a button of the next dialog.
    void ThenClick(int id);

    const std::vector<Seen>& seen() const { return seen_; }
    size_t pendingScripts() const { return scripts_.size(); }

private:
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD);
    void Record(HWND dialog);

    HHOOK hook_ = nullptr;
    std::deque<Script> scripts_;
    std::deque<HWND> pending_;
    std::set<HWND> known_;
    std::vector<Seen> seen_;
};

// The icon's name, for test messages.
std::ostream& operator<<(std::ostream& out, DialogDriver::Icon icon);

// A click on a dialog's button as the user makes it.
void ClickButton(HWND dialog, int id);
// Picks a colour in the system's colour chooser by its red, green and blue fields, then OK.
void PickInColourChooser(HWND chooser, COLORREF colour);
std::string WindowText(HWND window);
// Waits, pumping messages, until done() or about five seconds passed.
bool PumpUntil(const std::function<bool()>& done);
