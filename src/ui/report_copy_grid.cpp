// The report dialog's copy grid: its headers and cells, the cell cursor, the keys that move it
// and the copies typed into a cell.
#include "ui/report_copy_grid.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "state/game_limits.h"
#include "ui/fitted_text.h"
#include "ui/message_boxes.h"
#include "ui/ui_common.h"

namespace tlx::ui {

namespace {

const char* const kCellStyle = "QLabel { background: white; color: black; border: 1px solid gray; }";
const char* const kCountedStyle = "QLabel { border: 1px solid gray; }";
const char* const kCursorStyle = "QLabel { border: 2px solid palette(highlight); background: transparent; }";
const char* const kTypingStyle =
    "QLabel { border: 2px solid palette(highlight); background: rgb(255,255,224); color: black; }";

}  // namespace

CopyGrid::CopyGrid(QWidget* parent) : QWidget(parent) {
    setObjectName("CopyGrid");
    setFocusPolicy(Qt::StrongFocus);
    cursor_ = new QLabel(this);
    cursor_->setObjectName("CopyCursor");
    cursor_->setAlignment(Qt::AlignCenter);
    cursor_->setTextFormat(Qt::PlainText);
    cursor_->setStyleSheet(kCursorStyle);
    // Clicks go through to the cell under it.
    cursor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cursor_->hide();
}

void CopyGrid::AddCells(int banks, QObject* clicks) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(4);
    for (int p = 0; p < kBankPages; ++p) {
        auto* l = new QLabel(this);
        l->setObjectName(QString("Rpt_%1").arg(p));
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(clicks);
        grid->addWidget(l, 0, p + 1);
        pageLabels_.push_back(l);
    }
    for (int b = 0; b < banks; ++b) {
        auto* l = new QLabel(this);
        l->setObjectName(QString("Bank_%1").arg(b));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(clicks);
        grid->addWidget(l, b + 1, 0);
        bankLabels_.push_back(l);
        for (int p = 0; p < kBankPages; ++p) {
            auto* c = new QLabel(this);
            c->setObjectName(QString("vis_%1").arg(b * kBankPages + p));
            c->setAlignment(Qt::AlignCenter);
            c->setMinimumHeight(26);
            c->setCursor(Qt::PointingHandCursor);
            c->installEventFilter(clicks);
            grid->addWidget(c, b + 1, p + 1);
            cells_.push_back(c);
        }
    }
    rows_ = banks + 1;
    columns_ = kBankPages + 1;
}

void CopyGrid::Show(const ReportDialogModel& model, const ModelState& run) {
    shownVis_.resize(cells_.size());
    shownCounted_.resize(cells_.size(), -1);
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (shownVis_[i] != model.vis[i]) {
            cells_[i]->setText(Q(model.vis[i]));
            shownVis_[i] = model.vis[i];
        }
        const signed char counted = model.visCountedDown[i] ? 1 : 0;
        if (shownCounted_[i] != counted) {
            cells_[i]->setStyleSheet(counted ? kCountedStyle : kCellStyle);
            shownCounted_[i] = counted;
        }
    }
    shownBankTips_.resize(bankLabels_.size());
    for (size_t b = 0; b < bankLabels_.size(); ++b) {
        bankLabels_[b]->setText(Q(model.bankLabels[b]));
        // The row says only the bank's number; its name, however long, is one pointer away.
        // The dialog has rows only for a run result's banks.
        const std::string& name = run.gbankname(static_cast<int>(b) + 1);
        if (b < kMaxBanks && shownBankTips_[b] != name) {
            bankLabels_[b]->setToolTip(PlainToolTip(Q(name)));  // shown as typed
            shownBankTips_[b] = name;
        }
    }
    for (size_t p = 0; p < pageLabels_.size(); ++p) pageLabels_[p]->setText(Q(model.pageLabels[p]));
}

QLabel* CopyGrid::LabelAt(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
    if (row == 0) return column > 0 ? pageLabels_[column - 1] : nullptr;
    if (column == 0) return bankLabels_[row - 1];
    return cells_[(row - 1) * kBankPages + column - 1];
}

bool CopyGrid::PlaceOf(const QObject* label, int* row, int* column) const {
    *row = -1;
    *column = -1;
    for (size_t i = 0; i < cells_.size(); ++i)
        if (label == cells_[i]) {
            *row = static_cast<int>(i) / kBankPages + 1;
            *column = static_cast<int>(i) % kBankPages + 1;
        }
    for (size_t b = 0; b < bankLabels_.size(); ++b)
        if (label == bankLabels_[b]) *row = static_cast<int>(b) + 1, *column = 0;
    for (size_t p = 0; p < pageLabels_.size(); ++p)
        if (label == pageLabels_[p]) *row = 0, *column = static_cast<int>(p) + 1;
    return *row >= 0;
}

void CopyGrid::MoveTo(int row, int column) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || (row == 0 && column == 0)) return;
    CancelEdit();
    row_ = row;
    column_ = column;
    ShowCursor();
    if (moved) moved();
}

void CopyGrid::Step(int dRow, int dColumn) {
    const int row = std::clamp(row_ + dRow, 0, rows_ - 1),
              column = std::clamp(column_ + dColumn, 0, columns_ - 1);
    if (row == 0 && column == 0) return;  // the corner holds nothing
    row_ = row;
    column_ = column;
    ShowCursor();
    if (moved) moved();
}

void CopyGrid::ShowCursor() {
    QLabel* at = LabelAt(row_, column_);
    if (!at || !hasFocus()) {
        // Typing goes on while a message over the dialog holds the focus.
        if (!editing_) cursor_->hide();
        return;
    }
    cursor_->setGeometry(at->geometry());
    cursor_->setText(editing_ ? typed_ + "|" : QString());
    cursor_->setFont(at->font());
    cursor_->raise();
    cursor_->show();
}

bool CopyGrid::Commit() {
    if (!editing_) return true;
    if (!type) {
        CancelEdit();
        return true;
    }
    if (typed_.trimmed().isEmpty()) {
        CancelEdit();  // nothing typed: the cell keeps its copies
        return true;
    }
    QString why;
    if (type(row_, column_, typed_, &why)) {
        editing_ = false;
        typed_.clear();
        cursor_->setStyleSheet(kCursorStyle);
        ShowCursor();
        return true;
    }
    // The refused number goes: the cell shows the copies it holds, and what is typed next is a
    // number of its own, not added to the refused one.
    CancelEdit();
    ShowCursor();
    auto* box =
        new QMessageBox(QMessageBox::Warning, window()->windowTitle(), QString(), QMessageBox::Ok, this);
    SetMessageText(*box, why);
    ShowPanel(box, [grid = QPointer<CopyGrid>(this)](int) {
        if (grid) grid->setFocus(Qt::OtherFocusReason);
    });
    return false;
}

void CopyGrid::CancelEdit() {
    if (!editing_) return;
    editing_ = false;
    typed_.clear();
    cursor_->setStyleSheet(kCursorStyle);
    ShowCursor();
}

void CopyGrid::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool onCell = row_ > 0 && column_ > 0;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            event->accept();
            if (!Commit()) return;
            if (event->key() == Qt::Key_Left) Step(0, -1);
            if (event->key() == Qt::Key_Right) Step(0, 1);
            if (event->key() == Qt::Key_Up) Step(-1, 0);
            if (event->key() == Qt::Key_Down) Step(1, 0);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!editing_) break;  // as elsewhere in the dialog
            event->accept();
            Commit();
            return;
        case Qt::Key_Escape:
            // An Escape is a cancel: the number being typed is dropped and the key goes on to the
            // dialog's close box, so that one Escape closes the page as it does with nothing typed.
            CancelEdit();
            break;
        case Qt::Key_Backspace:
            event->accept();
            if (editing_) {
                typed_.chop(1);
                ShowCursor();
            }
            return;
        case Qt::Key_Space:
            if (editing_) break;
            event->accept();
            if (activate) activate(row_, column_);
            ShowCursor();
            return;
        default:
            break;
    }
    const QString text = event->text();
    if (onCell && !text.isEmpty() && text.at(0).isPrint()) {
        // Whatever is typed is kept as typed and checked whole when it is taken.
        event->accept();
        if (!editing_) {
            editing_ = true;
            typed_.clear();
            cursor_->setStyleSheet(kTypingStyle);
        }
        if (typed_.size() < 12) typed_ += text;
        ShowCursor();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CopyGrid::focusNextPrevChild(bool next) {
    if (!Commit()) return true;
    return QWidget::focusNextPrevChild(next);
}

void CopyGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    ShowCursor();
}

void CopyGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (editing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        // Leaving the grid takes the number, once the click that moved the focus is done.
        QTimer::singleShot(0, this, [this] {
            if (editing_) Commit();
        });
    }
    ShowCursor();
}

void CopyGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowCursor();
}

}  // namespace tlx::ui
