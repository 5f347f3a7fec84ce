#include "tests/win/RealInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

// Generous bound for one piece of input to arrive; past it the test fails.
constexpr DWORD kArrivalMilliseconds = 10000;

void PumpMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The button and key messages the pumping thread has taken from its queue, in
// any of its message loops (a window manager's move or size loop too),
// counted by hooks on that thread.
struct TakenInput {
    std::atomic<unsigned> presses{0};
    std::atomic<unsigned> releases{0};
    std::atomic<unsigned> keys{0};
};
TakenInput taken;

LRESULT CALLBACK CountMouse(int code, WPARAM message, LPARAM details) {
    if (code == HC_ACTION) {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: ++taken.presses; break;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP: ++taken.releases; break;
        default: break;
        }
    }
    return CallNextHookEx(nullptr, code, message, details);
}

LRESULT CALLBACK CountKeys(int code, WPARAM key, LPARAM details) {
    if (code == HC_ACTION) ++taken.keys;
    return CallNextHookEx(nullptr, code, key, details);
}

// A hook on this thread for the object's life.
class ThreadHook {
public:
    ThreadHook(int kind, HOOKPROC procedure)
        : hook_(SetWindowsHookExA(kind, procedure, nullptr, GetCurrentThreadId())) {}
    ~ThreadHook() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    ThreadHook(const ThreadHook&) = delete;
    ThreadHook& operator=(const ThreadHook&) = delete;
    explicit operator bool() const { return hook_ != nullptr; }

private:
    HHOOK hook_;
};

constexpr UINT kMakeInput = WM_APP + 1;  // lParam: the INPUT to make

LRESULT CALLBACK MakeInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMakeInput) return SendInput(1, reinterpret_cast<INPUT*>(lParam), sizeof(INPUT));
    return DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window of the pumping thread that makes the input on that
// thread, in whatever message loop it is: under Wine, input made on another
// thread reaches the windows out of step with the cursor (under load about
// half the drags ended short). A message sent to it returns once the thread
// asks for messages again, after the input it had taken is handled.
class InputMaker {
public:
    InputMaker() {
        static const ATOM kind = [] {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = MakeInput;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.lpszClassName = "PinWallTestInput";
            return RegisterClassA(&windowClass);
        }();
        if (kind)
            window_ = CreateWindowExA(0, MAKEINTATOM(kind), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    }
    ~InputMaker() {
        if (window_) DestroyWindow(window_);
    }
    InputMaker(const InputMaker&) = delete;
    InputMaker& operator=(const InputMaker&) = delete;
    explicit operator bool() const { return window_ != nullptr; }

    // From another thread: the input made on the pumping thread.
    bool Make(INPUT input) const { return Send(kMakeInput, reinterpret_cast<LPARAM>(&input)) == 1; }
    // From another thread: true once the pumping thread has asked for messages again.
    bool Pass() const { return Send(WM_NULL, 0) == 0; }

private:
    // The answer of the window, or -1 when it gave none in time.
    LRESULT Send(UINT message, LPARAM lParam) const {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(window_, message, 0, lParam, SMTO_NORMAL, kArrivalMilliseconds, &result)) return -1;
        return static_cast<LRESULT>(result);
    }

    HWND window_ = nullptr;
};

// The steps of one piece of real input, run on another thread: a press, a
// release or a key waits until the pumping thread has taken and handled its
// message, and with it every move made before. A move itself is not waited
// for, so that the press or release after it comes at once: under Wine
// GetCursorPos, which the windows read, gives the X pointer instead of the
// last move once that move is 100 ms old, and the pointer need not follow.
// The first input that does not arrive is told; the rest is still made, so
// that a pressed button is let go, but no longer waited for.
class InputSteps {
public:
    explicit InputSteps(const InputMaker& maker) : maker_(maker) {}

    // Not waited for: the press or release after it is, and input is taken in order.
    void Move(POINT to) { MakeMouse(0, to); }
    void Press(POINT at) {
        const unsigned before = taken.presses;
        MakeMouse(MOUSEEVENTF_LEFTDOWN, at);
        WaitUntilHandled("the press at " + Text(at), [&] { return taken.presses != before; });
    }
    void Release(POINT at) {
        const unsigned before = taken.releases;
        MakeMouse(MOUSEEVENTF_LEFTUP, at);
        WaitUntilHandled("the release at " + Text(at), [&] { return taken.releases != before; });
    }
    void Key(WORD virtualKey, DWORD flags) {
        const unsigned before = taken.keys;
        MakeKey(virtualKey, flags);
        WaitUntilHandled("key " + std::to_string(virtualKey), [&] { return taken.keys != before; });
    }

    // What did not arrive; empty when everything did.
    const std::string& missing() const { return missing_; }

private:
    static std::string Text(POINT at) { return std::to_string(at.x) + "," + std::to_string(at.y); }

    void MakeMouse(DWORD flags, POINT at) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        Make(input);
    }
    void MakeKey(WORD virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        // The arrow keys are extended keys: without the flag the keypad's digits would come.
        input.ki.dwFlags = flags | KEYEVENTF_EXTENDEDKEY;
        Make(input);
    }
    // Made even after something did not arrive, so that a pressed button is let go.
    void Make(const INPUT& input) {
        if (!maker_.Make(input) && missing_.empty()) missing_ = "input could not be made";
    }

    // Waits until arrived(); false, with what is missing told, when it does not come.
    bool WaitUntil(const std::string& what, const std::function<bool()>& arrived) {
        if (!missing_.empty()) return false;
        const DWORD start = GetTickCount();
        while (!arrived()) {
            if (GetTickCount() - start > kArrivalMilliseconds) {
                missing_ = what + " did not arrive";
                return false;
            }
            Sleep(1);
        }
        return true;
    }
    // Waits until arrived() and the pumping thread has handled what it took.
    void WaitUntilHandled(const std::string& what, const std::function<bool()>& arrived) {
        if (WaitUntil(what, arrived) && !maker_.Pass()) missing_ = what + " was never handled";
    }

    const InputMaker& maker_;
    std::string missing_;
};

// Runs steps on another thread while this one pumps messages (a move or size
// loop of the window manager waits for the release), then fails the test with
// what did not arrive.
void WhilePumping(const std::function<void(InputSteps&)>& steps) {
    const ThreadHook mouse(WH_MOUSE, CountMouse);
    const ThreadHook keys(WH_KEYBOARD, CountKeys);
    const InputMaker maker;
    ASSERT_TRUE(mouse && keys && maker);
    InputSteps input(maker);
    std::atomic<bool> done{false};
    std::thread hand([&] {
        steps(input);
        done = true;
    });
    while (!done) {
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    hand.join();
    PumpMessages();
    EXPECT_EQ(input.missing(), "");
}

}  // namespace

// One move while the button is down: under Wine a window moved by one move
// can be followed, a moment later, by a move of the system's own at that
// move's place, which would land after a further move of ours.
void RealDrag(POINT from, POINT to) {
    WhilePumping([&](InputSteps& input) {
        input.Move(from);
        input.Press(from);
        input.Move(to);
        input.Release(to);
    });
}

void RealKey(WORD virtualKey, int count) {
    WhilePumping([&](InputSteps& input) {
        for (int i = 0; i < count; ++i) {
            input.Key(virtualKey, 0);
            input.Key(virtualKey, KEYEVENTF_KEYUP);
        }
    });
}

bool PlaceCursor(POINT at) {
    constexpr int kTries = 400;
    constexpr DWORD kPauseMilliseconds = 5;
    for (int tries = 0; tries < kTries; ++tries) {
        SetCursorPos(at.x, at.y);
        PumpMessages();
        POINT now{};
        GetCursorPos(&now);
        if (now.x == at.x && now.y == at.y) return true;
        Sleep(kPauseMilliseconds);
    }
    return false;
}
