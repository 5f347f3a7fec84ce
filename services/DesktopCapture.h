// The desktop's background as the desktop shows it behind its icons (the
// installed wallpaper centred, tiled or stretched on the desktop colour),
// copied 1:1 onto a screen-sized surface. Album composition and the
// calendar mode start from it.
#pragma once

#include <windows.h>

// Paints the desktop into a transient borderless top-most window over the
// whole screen (dialog 189) and copies width x height of it from (0, 0) onto
// target at (0, 0); the window is gone again before it returns, and the
// windows it covered have repainted. Where the desktop cannot be painted in
// this process (under Wine), the installed wallpaper is drawn as the desktop
// draws it instead. False when the window cannot be made, the copy fails or
// the installed wallpaper cannot be loaded; target is then unspecified.
bool CaptureDesktop(HDC target, int width, int height);
