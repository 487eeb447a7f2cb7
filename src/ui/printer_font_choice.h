// The two small choosers of the options dialog's print options: Print Setup (a printer of the
// catalogue) and the report font (the printer's fonts, sizes 4 to 14).
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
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

// Opens at the stored face and size (10 points when none is stored). Its size box takes a typed
// size or one picked from the list of sizes; OK with a size it cannot take is refused with a
// message and the chooser stays open, the text as typed.
class FontChooser : public QDialog {
    Q_OBJECT
  public:
    FontChooser(const std::vector<std::string>& fonts, const std::string& preset,
                const std::string& presetSize, QWidget* parent = nullptr);
    std::string face() const;
    // The size taken at OK; before it, the size box's when it holds one, else 0.
    double size() const;
    QListWidget* list() const { return list_; }
    QLineEdit* sizeBox() const { return size_; }
    QListWidget* sizeList() const { return sizes_; }

    void accept() override;

  private:
    QListWidget* list_;
    QListWidget* sizes_;
    QLineEdit* size_;
};

// The fonts the report printer offers.
std::vector<std::string> PrinterFonts();

}  // namespace tlx::ui
