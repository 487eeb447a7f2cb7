// The report dialog: copies of every page of every bank, the instructor and spreadsheet boxes,
// the counters, and the Print command that runs the print job. Bound to ReportDialogModel.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "platform/registry_store.h"
#include "printing/print_job.h"
#include "printing/report_dialog_logic.h"
#include "ui/mouse_moved.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tlx::ui {

// The copy cells under their page headers, a bank header before each row, as one control: it
// takes the focus, the arrow keys move a cell cursor over cells and headers, Space on any of them
// does what a click does, and a number typed into a cell becomes its copies when Enter, an arrow,
// Tab or leaving the grid takes it (Escape drops it). Row 0 holds the page headers, column 0 the
// bank headers.
class CopyGrid : public QWidget {
  public:
    explicit CopyGrid(QWidget* parent);

    // Bound by the dialog: the label at a place, what a click there does, and the copies typed
    // into a cell (false with the reason when they are refused).
    std::function<QLabel*(int row, int column)> labelAt;
    std::function<void(int row, int column)> activate;
    std::function<bool(int row, int column, const QString& text, QString* why)> type;
    // Told whenever the cursor moves.
    std::function<void()> moved;
    int rows = 1, columns = 1;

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

    QLabel* cursor_ = nullptr;
    int row_ = 1, column_ = 1;
    bool editing_ = false;
    QString typed_;
};

class ReportDialog : public QDialog {
    Q_OBJECT

  public:
    // The print run switches the default printer of the program's printer profile (none: left alone).
    ReportDialog(GameState& gs, PrintDevice& device, RegistryStore& registry, const ReportPages& pages,
                 SystemPrinterProfile* printers = nullptr, QWidget* parent = nullptr);
    ~ReportDialog() override;

    ReportDialogModel& Model() { return model_; }
    // The mouse-moved flag of the main window that opened the dialog (none: the dialog's own).
    void UseMouseMoved(MouseMoved& flag) { mouseMoved_ = &flag; }
    // Shows the model in the controls; a control is set only where the model changed.
    void Refresh();
    bool Running() const { return running_; }

  public slots:
    // Returns true when it printed (a number being typed that is refused, or nothing chosen,
    // prints nothing).
    bool Print();
    void Reset();
    void Exit();
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class Host;
    void Build();
    void Command(int index);
    // A print run's pump: shows the model and lets pending events run, at the pace of the pacer.
    void RunProgress();
    // Names the bank of the row the grid's cursor is on.
    void ShowCursorBank();
    // Shows text (none: nothing) on the failure line.
    void ShowFailure(const QString& text);

    GameState& gs_;
    MouseMoved ownMouseMoved_;
    MouseMoved* mouseMoved_ = &ownMouseMoved_;
    PrintDevice& device_;
    RegistryStore& registry_;
    const ReportPages& pages_;
    SystemPrinterProfile* printers_;
    ReportDialogModel model_;
    std::unique_ptr<Host> host_;
    bool running_ = false;
    bool cursorSet_ = false;
    ReportRefreshPacer pacer_;
    QElapsedTimer clock_;

    // What the cells and row labels show now: a style sheet is costly to set (the cell is polished
    // and laid out again), so it is set only when a cell's state changes.
    std::vector<std::string> shownVis_;
    std::vector<signed char> shownCounted_;  // -1: not set yet
    std::vector<std::string> shownBankTips_;

    QLabel* quarter_ = nullptr;
    CopyGrid* grid_ = nullptr;
    // Under the grid: the name of the bank whose row the grid's cursor is on.
    QLabel* cursorBank_ = nullptr;
    std::vector<QLabel*> cells_, bankLabels_, pageLabels_;
    QLabel* total_ = nullptr;
    QLabel* toGo_ = nullptr;
    QCheckBox* printInstr_ = nullptr;
    QCheckBox* printInstr2_ = nullptr;
    QCheckBox* createSpreadsheets_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QPushButton* buttons_[4] = {};
    QAction* printAction_ = nullptr;
    QAction* resetAction_ = nullptr;
    QAction* setupAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QTimer* timer_ = nullptr;
    // Below the grid: what went wrong with the last print of this dialog, in the error colour.
    QWidget* failureRoom_ = nullptr;
    QLabel* failure_ = nullptr;
};

// The main window's Print Reports command: shows the report dialog for the current game as a page
// of parent's window, in place of the page shown there (ShowPage), printing on the printers of the
// program's printer profile; registry is the program's registry store (none: one for this dialog
// only); mouseMoved is the mouse-moved flag of the window that opens it. Returns at once; closed
// runs as the dialog closes.
void ShowReportDialogAndPrint(QWidget* parent, GameState& gs, SystemPrinterProfile* printers,
                              RegistryStore* registry = nullptr, MouseMoved* mouseMoved = nullptr,
                              std::function<void()> closed = {});

}  // namespace tlx::ui
