// The About box: the program's title over a background, and the diagnostic block that a click on
// the program's icon prints instead. Not modal.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "platform/system_printer_profile.h"

class QLabel;
class QPushButton;

namespace tlx::ui {

// The picture box that texts are printed into, line under line from its top left corner; a line
// too long for the box continues on the next line at the same indent, so nothing is cut off.
class AboutText : public QWidget {
    Q_OBJECT
  public:
    explicit AboutText(QWidget* parent = nullptr);
    void Cls() { lines_.clear(), update(); }
    void Print(const std::vector<std::string>& lines);
    const std::vector<std::string>& lines() const { return lines_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<std::string> lines_;
};

class AboutForm : public QDialog {
    Q_OBJECT
  public:
    // Loading the box shows it with the title text.
    AboutForm(const GameState& gs, const SystemPrinterProfile* printers, QWidget* parent = nullptr);

    void ShowDiagnostics();
    AboutText* aboutText() const { return abouttext_; }
    QLabel* icon() const { return picture3_; }
    QPushButton* okButton() const { return command1_; }

  private:
    const GameState& gs_;
    const SystemPrinterProfile* printers_;
    AboutText* abouttext_;
    QLabel* picture3_;
    QPushButton* command1_;
};

// The program's 32 by 32 icon.
QPixmap ProgramIcon();

}  // namespace tlx::ui
