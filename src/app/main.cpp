// The executable: starts the window system and hands over to the main window's start-up.
#include <QApplication>
#include <clocale>
#include <cstring>
#include <iostream>

#include "ui/app_start.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "tellerix " << TLX_VERSION << "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    // Qt takes the desktop's locale for the C library too; on a desktop that writes 5,25 the
    // number formats, the settings reader and the CSV files would follow it. Every figure and
    // file of the game uses the point, whatever the desktop shows.
    std::setlocale(LC_NUMERIC, "C");
    return tlx::ui::RunApplication(app);
}
