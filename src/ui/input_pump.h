// The pump of a long command (a run, a print): lets the window system's events through while the
// command works, and the keys and clicks it held act the moment the program waits for input again.
#pragma once

namespace tlx::ui {

// Handles the window system's pending events other than the user's (repaints, a window shown):
// no key or click can start another command or change the game under the one that works. What
// the user typed or clicked meanwhile waits, and acts in the order typed as soon as the command
// has ended and the program waits for input again, with nothing more typed or moved: the window
// system hands held input on only with something new from it, so the program asks it for that.
void PumpEventsHoldingInput();

// From now on, a key typed as a menu closes, which the window system addresses to the menu, goes to
// the window the menu belonged to, as the teacher typed it there. Installed once, as the program
// starts.
void GiveKeysOfClosedMenusToTheirWindow();

}  // namespace tlx::ui
