// Keys typed before a modal window has the keyboard: handed to it, in the order typed.
#pragma once

namespace tlx::ui {

// A modal window (a question box, a chooser) gets the keyboard from the window system only some
// time after it shows. On X the keys typed in between are delivered for the window below, which
// the modal window blocks, and the toolkit drops them: a fast typist's answer to a question would
// be lost, and the Return after it would take the question's default. Instead, while keys come
// faster than the program takes them, each is taken only after the key before it has acted (the
// key that opens a question has opened it), and goes to the window that has the keyboard by then:
// the keys typed before a question box has the keyboard wait for it and answer it, and those
// typed after the answer go to the window the box leaves. A key never goes to a window a modal
// window blocks. A window that has the keyboard and goes passes it to the window under it, so
// that no key typed as it goes is lost, and a key the window system still gives a window the
// program has closed and destroyed since goes to the window that has the keyboard now. Only the
// keys the window system gives the program's own windows are taken: the program never holds the
// keyboard, and a key typed into another program, or after the teacher clicked one, is that
// program's. Set up once as the program starts; on a window system other than X it does nothing.
void HandEarlyKeysToModalWindows();

}  // namespace tlx::ui
