// Print Setup and font choosers.
#include "ui/printer_font_choice.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

#include "commands/options_logic.h"
#include "ui/keyboard_focus.h"
#include "ui/message_boxes.h"
#include "ui/ui_common.h"

namespace tlx::ui {

namespace {

QDialogButtonBox* OkCancel(QDialog* d) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

}  // namespace

PrinterChooser::PrinterChooser(const std::vector<std::string>& printers, const std::string& current,
                               QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle("Print Setup");
    setFont(WindowFont());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Printer", this));
    for (const std::string& p : printers) {
        list_->addItem(Q(p));
        if (p == current) list_->setCurrentRow(list_->count() - 1);
    }
    if (list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
    layout->addWidget(list_);
    layout->addWidget(OkCancel(this));
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(360, 280);
    ShowFocusAtOnce(this);
}

std::string PrinterChooser::chosen() const {
    return list_->currentItem() ? S(list_->currentItem()->text()) : "";
}

FontChooser::FontChooser(const std::vector<std::string>& fonts, const std::string& preset,
                         const std::string& presetSize, QWidget* parent)
    : QDialog(parent),
      list_(new QListWidget(this)),
      sizes_(new QListWidget(this)),
      size_(new QLineEdit(this)) {
    setWindowTitle("Font");
    setFont(WindowFont());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Font", this));
    for (const std::string& f : fonts) {
        list_->addItem(Q(f));
        if (f == preset) list_->setCurrentRow(list_->count() - 1);
    }
    left->addWidget(list_);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Size", this));
    // The stored size as the settings file holds it, so that OK keeps it or says why it cannot;
    // a file that names no size (blank, or 0) prints in the default size, which the box offers.
    const bool noSize = !FontSizeOfText(presetSize) && FontSizeSettingNote(presetSize).empty();
    size_->setText(noSize ? QString::number(kDefaultFontSize) : Q(presetSize));
    right->addWidget(size_);
    for (int points = static_cast<int>(kMinFontSize); points <= static_cast<int>(kMaxFontSize); ++points) {
        sizes_->addItem(QString::number(points));
        if (sizes_->item(sizes_->count() - 1)->text() == size_->text().trimmed())
            sizes_->setCurrentRow(sizes_->count() - 1);
    }
    size_->setFixedWidth(80);
    sizes_->setFixedWidth(80);
    right->addWidget(sizes_);
    // A size chosen in the list goes into the box; the list's cursor alone (the keyboard passing
    // through a list that holds no entry for the stored size) changes nothing.
    connect(sizes_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = sizes_->selectedItems();
        if (!chosen.isEmpty()) size_->setText(chosen.front()->text());
    });
    connect(sizes_, &QListWidget::itemDoubleClicked, this, &FontChooser::accept);
    row->addLayout(left, 1);
    row->addLayout(right);
    layout->addLayout(row);
    layout->addWidget(OkCancel(this));
    // Tab goes as the eye does: the faces, then the size box above the list of sizes.
    QWidget::setTabOrder(list_, size_);
    QWidget::setTabOrder(size_, sizes_);
    resize(420, 340);
    ShowFocusAtOnce(this);
}

std::string FontChooser::face() const {
    // The face chosen, not the entry the keyboard passed: a list given the focus with none chosen
    // puts its cursor on the first entry without choosing it.
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    return chosen.isEmpty() ? "" : S(chosen.front()->text());
}

double FontChooser::size() const {
    double size = 0;
    return FontSizeTaken(S(size_->text()), &size) ? size : 0;
}

void FontChooser::accept() {
    double size = 0;
    if (FontSizeTaken(S(size_->text()), &size)) {
        QDialog::accept();
        return;
    }
    // A panel over the chooser; the size is typed again once it is read.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::Ok, this);
    SetMessageText(*box, Q(FontSizeRefusal()));
    ShowPanel(box, [chooser = QPointer<FontChooser>(this)](int) {
        if (!chooser) return;
        chooser->size_->setFocus();
        chooser->size_->selectAll();
    });
}

std::vector<std::string> PrinterFonts() {
    std::vector<std::string> fonts;
    for (const QString& f : QFontDatabase::families()) fonts.push_back(S(f));
    return fonts;
}

}  // namespace tlx::ui
