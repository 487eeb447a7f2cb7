// The keyboard at the program's start: its windows take it only from a teacher who has not gone
// on typing or clicking in another program meanwhile.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>

class QWidget;

namespace tlx::ui {

// Watches, from its making on, for a key or a mouse button pressed anywhere on the display, or
// the keyboard moved to another window: the teacher working in another program while this one
// starts. The window system tells a program of the keys typed into its own windows only, so the
// watch asks the X server's input extension for every press as the device made it, on a connection
// of its own; where the server has no such extension, the keyboard's and the mouse buttons' state is
// looked at every few milliseconds instead. A key held as the watch starts (the Return that started
// the program) counts only when pressed again. Watches nothing off the X window system.
class StartInputWatch : public QObject {
  public:
    StartInputWatch();
    ~StartInputWatch() override;
    StartInputWatch(const StartInputWatch&) = delete;
    StartInputWatch& operator=(const StartInputWatch&) = delete;
    // True once the teacher has typed or clicked elsewhere since the watch started.
    bool WorkedElsewhere();

  private:
    void Look();
    // Every press the server told of since the last look, on the watch's own connection.
    void ReadPresses();

    void* connection_ = nullptr;  // the toolkit's X connection; none off X
    void* own_ = nullptr;         // the watch's own, which the server tells of every press
    std::array<uint8_t, 32> keysDown_{};
    uint16_t buttonsDown_ = 0;
    uint32_t focusAtStart_ = 0;
    bool elsewhere_ = false;
    QTimer timer_;
};

// Shows a window of the start-up: with the keyboard when the teacher has not worked in another
// program since the start, else without it, asking for the teacher's attention as desktop programs
// do (the window system's urgency hint), so that no key meant for that program reaches a command
// here.
void ShowStartedWindow(QWidget* window, StartInputWatch& watch);

// Makes a window that never takes the keyboard, not even as it shows (the start-up picture).
void NeverTakesKeyboard(QWidget* window);

}  // namespace tlx::ui
