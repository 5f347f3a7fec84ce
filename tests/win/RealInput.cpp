#include "tests/win/RealInput.h"

#include <atomic>
#include <thread>

namespace {

void PumpMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void SendMouse(DWORD flags, POINT at) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

void SendKey(WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // The arrow keys are extended keys: without the flag the keypad's digits would come.
    input.ki.dwFlags = flags | KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof input);
}

// Runs steps on another thread while this one pumps messages.
template <typename Steps>
void WhilePumping(Steps steps) {
    std::atomic<bool> done{false};
    std::thread hand([&] {
        steps();
        done = true;
    });
    while (!done) {
        PumpMessages();
        Sleep(1);
    }
    hand.join();
    PumpMessages();
}

}  // namespace

void RealDrag(POINT from, POINT to) {
    WhilePumping([&] {
        SendMouse(0, from);
        Sleep(30);
        SendMouse(MOUSEEVENTF_LEFTDOWN, from);
        Sleep(30);
        SendMouse(0, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        Sleep(30);
        SendMouse(0, to);
        Sleep(30);
        SendMouse(MOUSEEVENTF_LEFTUP, to);
        Sleep(30);
    });
}

void RealKey(WORD virtualKey, int count) {
    WhilePumping([&] {
        for (int i = 0; i < count; ++i) {
            SendKey(virtualKey, 0);
            Sleep(10);
            SendKey(virtualKey, KEYEVENTF_KEYUP);
            Sleep(10);
        }
        Sleep(30);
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
