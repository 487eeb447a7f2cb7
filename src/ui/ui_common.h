// What every window shares: text conversion, the windows' size and font, centring, and the hook
// through which tests drive a page once it shows.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <functional>
#include <string>

#include "platform/text_encoding.h"

class QWidget;

namespace tlx::ui {

// A text of the core as a window shows it: a file name's bytes that are not UTF-8 shown escaped
// ("\xE9"), never as another name.
inline QString Q(const std::string& s) {
    return QString::fromStdString(ShownText(s));
}
inline std::string S(const QString& s) {
    return s.toStdString();
}

// Every window's size.
constexpr int kWindowWidth = 760;
constexpr int kWindowHeight = 560;

// The font of the windows' controls.
QFont WindowFont();

// Places a top-level window at the centre of the screen it is on.
void CentreOnScreen(QWidget* w);

// Drives a page shown (tests) and returns its result.
using DialogRunner = std::function<int(QDialog&)>;

}  // namespace tlx::ui
