// The report dialog: copies of every page of every bank, the instructor and spreadsheet boxes,
// the counters, and the Print command that runs the print job. Bound to ReportDialogModel.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "commands/game_state.h"
#include "platform/registry_store.h"
#include "printing/print_job.h"
#include "printing/report_dialog_logic.h"
#include "ui/mouse_moved.h"
#include "ui/report_copy_grid.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tlx::ui {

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

    // Its window activated again: the command of the failure line is weighed again against the
    // files and disks as they are now (StillNeeded); the words of what failed stay.
    void WeighStatusAgain();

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
    // Shows text (none: nothing) on the failure line, with the command it ends with alone (none:
    // it gives none).
    void ShowFailure(const QString& text, const QString& command = {});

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

    QLabel* quarter_ = nullptr;
    CopyGrid* grid_ = nullptr;
    // Under the grid: the name of the bank whose row the grid's cursor is on.
    QLabel* cursorBank_ = nullptr;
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
