// The two small choosers of the options dialog's print options: Print Setup (a printer of the
// catalogue) and the report font (the printer's fonts, sizes 4 to 14).
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QDoubleSpinBox;
class QListWidget;

namespace tlx::ui {

class PrinterChooser : public QDialog {
    Q_OBJECT
  public:
    PrinterChooser(const std::vector<std::string>& printers, const std::string& current,
                   QWidget* parent = nullptr);
    std::string chosen() const;
    QListWidget* list() const { return list_; }

  private:
    QListWidget* list_;
};

class FontChooser : public QDialog {
    Q_OBJECT
  public:
    static constexpr double kMinSize = 4;
    static constexpr double kMaxSize = 14;

    FontChooser(const std::vector<std::string>& fonts, const std::string& preset, QWidget* parent = nullptr);
    std::string face() const;
    double size() const;
    QListWidget* list() const { return list_; }
    QDoubleSpinBox* sizeBox() const { return size_; }

  private:
    QListWidget* list_;
    QDoubleSpinBox* size_;
};

// The fonts the report printer offers.
std::vector<std::string> PrinterFonts();

}  // namespace tlx::ui
