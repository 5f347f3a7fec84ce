// The modes the tray window runs one at a time: each mode command with its
// mode, the tray tip while it runs and the message shown when it fails, and
// the flags that tell whether a mode is running.
#pragma once

#include <array>
#include <cstddef>

#include "changer/core/ChangerOperation.h"

enum class Mode {
    Version,        // the settings sheet with its version page alone
    AlbumCreation,  // the album layout editor
    AlbumList,
    Calendar,       // the calendar editor
    Settings,       // the settings sheet on its first page
    Direct,         // Wallpaper Direct
    IconColours,    // the desktop icon colour dialog
    ChangerWork,    // a wallpaper changer dialog
};
constexpr std::size_t kModeCount = 8;

// The changer timer's change: a mode start that is no menu command.
constexpr int kTimedChangeCommand = -1;

struct ModeCommand {
    int command;                 // tray menu command, or kTimedChangeCommand
    Mode mode;
    const char* tip;             // the tray icon's tip while the mode runs
    const char* failureMessage;  // shown when the mode's window does not end normally; null for none
    ChangerOperation changerOperation = ChangerOperation::Next;  // read for changer work only
};

// Every mode command, in the order of the tray's mode table.
const ModeCommand* ModeCommands(std::size_t& count);
// The entry of a command, or null when the command starts no mode.
const ModeCommand* FindModeCommand(int command);

// One flag per mode; the system is idle while none is set.
class ModeFlags {
public:
    bool IsIdle() const;
    bool IsSet(Mode mode) const { return set_[Index(mode)]; }
    void Set(Mode mode, bool on) { set_[Index(mode)] = on; }
    void ClearAll() { set_.fill(false); }

private:
    static std::size_t Index(Mode mode) { return static_cast<std::size_t>(mode); }

    std::array<bool, kModeCount> set_{};
};
