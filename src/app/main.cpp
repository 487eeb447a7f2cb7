// The executable: starts the window system and hands over to the main window's start-up.
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "filesafety/file_replace.h"
#include "platform/display_check.h"
#include "platform/heap_tuning.h"
#include "platform/vector_state.h"
#include "ui/app_start.h"

namespace {

// Every event is handled with the wide vector registers' upper halves clear, and leaves them
// clear. Parts of Qt and of the libraries it loads use AVX and may leave those halves in use;
// the model and the maths library's pow are plain SSE code, and on some processors every SSE
// instruction then pays for the wide state: the model ran several times slower after Qt had started.
// A Run, and the model between its yields to the window system, runs inside event handling, so
// clearing around each event keeps it at full speed whatever a painted window or a printer
// dialog used before. Clearing is one instruction, and nothing where the processor has no AVX.
class Application : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        tlx::ClearUpperVectorState();
        const bool done = QApplication::notify(receiver, event);
        tlx::ClearUpperVectorState();
        return done;
    }
};

// The window system platform named for the toolkit (QT_QPA_PLATFORM, or -platform as the tests
// choose offscreen); empty when none is, and the toolkit picks the desktop's display itself.
std::string NamedPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    const char* value = std::getenv("QT_QPA_PLATFORM");
    return value ? value : "";
}

// What the toolkit said while it started, kept back: where it cannot open the display it ends the
// program with abort (and advice to reinstall it); the teacher is told which display instead, and
// the program ends as it does for a display that does not answer.
std::string startupPlatform;
std::vector<std::string> toolkitSaid;
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (type != QtFatalMsg) {
        toolkitSaid.push_back(text.toStdString());
        return;
    }
    // The toolkit's own first words of the trouble, one line.
    const std::string first = (toolkitSaid.empty() ? text.toStdString() : toolkitSaid.front());
    std::cerr << tlx::DisplayOpenRefusal(startupPlatform, first.substr(0, first.find('\n'))) << "\n";
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "tellerix " << TLX_VERSION << "\n";
            return 0;
        }
    }
    // Without a display that answers the toolkit would abort with advice to reinstall: the
    // teacher on a text console or in a stale SSH session is told which display and what to do.
    if (const std::string why = tlx::DisplayRefusal(NamedPlatform(argc, argv)); !why.empty()) {
        std::cerr << why << "\n";
        return 1;
    }
    // Before Qt starts any thread: the print workers' heaps follow it (see heap_tuning.h).
    tlx::TuneHeapForPrinting();
    // Under a file-size limit (ulimit -f) a save or a print that grows a file past it must fail
    // as on a full disk, the typed work kept on screen, not end the program. Before Qt starts its
    // threads, which share the setting.
    tlx::IgnoreFileSizeLimitSignal();
    startupPlatform = NamedPlatform(argc, argv);
    qInstallMessageHandler(StartupMessages);
    Application app(argc, argv);
    qInstallMessageHandler(nullptr);
    // What was kept back of a start that went on is said as the toolkit would have said it.
    for (const std::string& line : toolkitSaid) std::cerr << line << "\n";
    // Qt's start-up is the first place that can leave the wide registers in use.
    tlx::ClearUpperVectorState();
    // Qt takes the desktop's locale for the C library too; on a desktop that writes 5,25 the
    // number formats, the settings reader and the CSV files would follow it. Every figure and
    // file of the game uses the point, whatever the desktop shows.
    std::setlocale(LC_NUMERIC, "C");
    return tlx::ui::RunApplication(app);
}
