// What every window shares: text conversion, the windows' size and font, and centring.
#pragma once

#include <QFont>
#include <QString>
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

}  // namespace tlx::ui
