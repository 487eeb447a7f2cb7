// Print Setup and font choosers.
#include "ui/printer_font_choice.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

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
}

std::string PrinterChooser::chosen() const {
    return list_->currentItem() ? S(list_->currentItem()->text()) : "";
}

FontChooser::FontChooser(const std::vector<std::string>& fonts, const std::string& preset, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)), size_(new QDoubleSpinBox(this)) {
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
    size_->setRange(kMinSize, kMaxSize);
    size_->setDecimals(1);
    size_->setSingleStep(0.5);
    size_->setValue(10);
    right->addWidget(size_);
    right->addStretch();
    row->addLayout(left, 1);
    row->addLayout(right);
    layout->addLayout(row);
    layout->addWidget(OkCancel(this));
    resize(420, 340);
}

std::string FontChooser::face() const {
    return list_->currentItem() ? S(list_->currentItem()->text()) : "";
}

double FontChooser::size() const {
    return size_->value();
}

std::vector<std::string> PrinterFonts() {
    std::vector<std::string> fonts;
    for (const QString& f : QFontDatabase::families()) fonts.push_back(S(f));
    return fonts;
}

}  // namespace tlx::ui
