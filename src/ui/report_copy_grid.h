// The report dialog's copy grid: the copy cells under their page headers with a bank header before
// each row, the cell cursor and the keys that move it, click a place and type copies into a cell.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "printing/report_dialog_logic.h"
#include "state/model_state.h"

class QLabel;

namespace tlx::ui {

// The copy cells under their page headers, a bank header before each row, as one control: it
// takes the focus, the arrow keys move a cell cursor over cells and headers, Space on any of them
// does what a click does, and a number typed into a cell becomes its copies when Enter, an arrow,
// Tab or leaving the grid takes it (Escape drops it and closes the dialog). Row 0 holds the page headers,
// column 0 the bank headers.
class CopyGrid : public QWidget {
  public:
    explicit CopyGrid(QWidget* parent);

    // Bound by the dialog: what a click there does, and the copies typed into a cell (false with
    // the reason when they are refused).
    std::function<void(int row, int column)> activate;
    std::function<bool(int row, int column, const QString& text, QString* why)> type;
    // Told whenever the cursor moves.
    std::function<void()> moved;

    // Lays out the page headers and, for each of banks, a bank header and its row of cells; clicks
    // watches the events of each of them.
    void AddCells(int banks, QObject* clicks);
    // Shows the model's copies, page and bank headers; a bank header's tip names its bank of run.
    // A cell's text and look are set only where they changed.
    void Show(const ReportDialogModel& model, const ModelState& run);
    // The header or cell at a place (none for the corner or outside the grid).
    QLabel* LabelAt(int row, int column) const;
    // The place of a header or cell of the grid; false for any other object.
    bool PlaceOf(const QObject* label, int* row, int* column) const;
    int Banks() const { return static_cast<int>(bankLabels_.size()); }

    int row() const { return row_; }
    int column() const { return column_; }
    bool Editing() const { return editing_; }
    // The cursor at a place (the corner has none); a pending number is dropped.
    void MoveTo(int row, int column);
    // Takes the number being typed: true when there was none or it was taken; a refused one is
    // told and dropped (the cell shows its copies again), and the grid keeps the focus.
    bool Commit();
    void CancelEdit();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowCursor();
    void Step(int dRow, int dColumn);

    int rows_ = 1, columns_ = 1;
    QLabel* cursor_ = nullptr;
    int row_ = 1, column_ = 1;
    bool editing_ = false;
    QString typed_;
    std::vector<QLabel*> cells_, bankLabels_, pageLabels_;
    // What the cells and row labels show now: a style sheet is costly to set (the cell is polished
    // and laid out again), so it is set only when a cell's state changes.
    std::vector<std::string> shownVis_;
    std::vector<signed char> shownCounted_;  // -1: not set yet
    std::vector<std::string> shownBankTips_;
};

}  // namespace tlx::ui
