// Real mouse and keyboard input through the system's input queue, as a user
// makes it, for tests of windows that answer what the user does. Each piece
// of input is sent once the one before has arrived and been handled by this
// thread's windows; one that does not arrive fails the test.
#pragma once

#include <windows.h>

// Presses the left button at from, moves to to and releases it there, from
// another thread while this one pumps messages (a move or size loop of the
// window manager waits for the release).
void RealDrag(POINT from, POINT to);
// Presses and releases a key count times.
void RealKey(WORD virtualKey, int count = 1);
// Puts the cursor at the point and waits until the system reports it there
// (under Wine the pointer events still on their way can move it again); false
// when it never does within two seconds.
bool PlaceCursor(POINT at);
