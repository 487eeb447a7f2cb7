// Keys typed at once after a page or a question panel closes: they act once the command that
// waited for it has gone on, in the order typed.
#pragma once

namespace tlx::ui {

// A page or a question panel of the window closes. The command that showed it waits for it in a
// loop of events that ends only once the window system's events at hand are handled: the keys
// typed at once after the key that closed it would act before that command goes on (a form
// reopened by Alt+D before the one closed by Escape has been put away, a value typed before the
// answer to a question has been carried out). They wait instead, in the window that had them,
// and act in the order typed as soon as the program is back from that command, or as soon as a
// page or a panel that the command opened is shown (GiveHeldKeys). No key changes window, and
// none typed into another program is taken.
void HoldKeysAfterClosing();

// The keys held since a page or a panel closed act now, in the order typed, on the page or panel
// shown: called as one is shown and waits.
void GiveHeldKeys();

// Installs the watch, once, as the program starts (with the other filters of keys).
void InstallClosingKeys();

}  // namespace tlx::ui
