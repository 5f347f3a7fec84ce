// What a changer dialog is opened to do: a tray command or the timer names one.
#pragma once

enum class ChangerOperation {
    Settings = -1,
    Next = 0,
    Previous = 1,
    Random = 2,
    RebuildList = 3,
};
