// The executable: starts the window system and hands over to the main window's start-up.
#include <QApplication>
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
    return tlx::ui::RunApplication(app);
}
