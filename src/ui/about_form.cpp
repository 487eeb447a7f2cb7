// The About box's window, its text box and the program icon.
#include "ui/about_form.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "ui/click_label.h"
#include "ui/double_press_guard.h"
#include "ui/ui_common.h"

namespace tlx::ui {

QPixmap ProgramIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 70, 140));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    p.setPen(QColor(255, 215, 0));
    QFont f("Liberation Serif");
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, "T");
    return pm;
}

AboutText::AboutText(QWidget* parent) : QWidget(parent) {}

void AboutText::Print(const std::vector<std::string>& lines) {
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    update();
}

void AboutText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(120, 160, 210));
    bg.setColorAt(1, QColor(235, 242, 250));
    p.fillRect(rect(), bg);
    p.setPen(Qt::black);
    p.setFont(font());
    const QFontMetrics fm(font());
    int y = fm.ascent();
    for (const std::string& line : lines_) {
        const QString text = QString::fromStdString(line);
        qsizetype lead = 0;
        while (lead < text.size() && text[lead] == ' ') ++lead;
        const int indent = fm.horizontalAdvance(text.left(lead));
        QString rest = text.mid(lead);
        const int room = std::max(40, width() - indent - 4);
        do {
            qsizetype n = rest.size();
            while (n > 1 && fm.horizontalAdvance(rest.left(n)) > room) --n;
            p.drawText(indent, y, rest.left(n));
            rest = rest.mid(n);
            y += fm.lineSpacing();
        } while (!rest.isEmpty());
    }
}

AboutForm::AboutForm(const GameState& gs, const SystemPrinterProfile* printers, QWidget* parent)
    : QDialog(parent),
      gs_(gs),
      printers_(printers),
      abouttext_(new AboutText(this)),
      // The icon prints the diagnostic block on a click, and from the keyboard too: Tab reaches
      // it after OK, and Space or Return acts as the click.
      picture3_(new ClickLabel(
          "", this, [this] { ShowDiagnostics(); }, ClickLabel::Focus::Keyboard)),
      command1_(new QPushButton("&OK", this)) {
    setWindowTitle("The Tellerix Bank Game XII");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(WindowFont());
    setFixedSize(kWindowWidth, kWindowHeight);

    abouttext_->setGeometry(12, 12, kWindowWidth - 24, 470);
    QFont tf = WindowFont();
    tf.setPixelSize(13);
    tf.setBold(true);
    abouttext_->setFont(tf);
    picture3_->setPixmap(ProgramIcon());
    // The icon's 32 by 32 at its place, inside a frame that shows when the keyboard is on it.
    picture3_->setGeometry(22, 494, 36, 36);
    picture3_->setAlignment(Qt::AlignCenter);
    picture3_->setStyleSheet(
        "QLabel { border: 2px solid transparent; }"
        "QLabel:focus { border: 2px solid palette(highlight); }");
    picture3_->setToolTip("Shows the program's folders and files");
    command1_->setGeometry(kWindowWidth - 112, 496, 96, 32);
    // A double-click or a key typed twice on OK closes the box and does nothing in the window
    // behind it.
    CommandButtons({command1_});
    connect(command1_, &QPushButton::clicked, this, &QDialog::close);
    // OK has the focus as the box opens, so that Return closes it.
    setTabOrder(command1_, picture3_);
    command1_->setFocus();

    CentreOnScreen(this);
    show();
    abouttext_->Cls();
    abouttext_->Print(AboutTitleLines());
}

void AboutForm::ShowDiagnostics() {
    abouttext_->Cls();
    abouttext_->Print(AboutDiagnosticLines(gs_, printers_));
}

}  // namespace tlx::ui
