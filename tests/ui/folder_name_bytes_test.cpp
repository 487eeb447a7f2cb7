// A program folder whose name is not UTF-8 (TELLERIX_HOME with a byte of an older system's code
// page): the program uses that very folder, makes no second one of a look-alike name, and shows
// the name with the byte escaped.
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/main_commands_startup.h"
#include "platform/program_info.h"
#include "ui/app_start.h"
#include "ui/ui_common.h"

using namespace tlx;
using namespace tlx::ui;

namespace {

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

class FolderNameBytesTest : public QObject {
    Q_OBJECT

    QByteArray old_;

  private slots:
    void init() { old_ = qgetenv(kProgramHomeVariable); }
    void cleanup() {
        if (old_.isNull())
            qunsetenv(kProgramHomeVariable);
        else
            qputenv(kProgramHomeVariable, old_);
        SetProgramFolder("");
    }

    void theFolderIsTheOneNamedByteForByte_data() {
        QTest::addColumn<bool>("there");
        QTest::newRow("a class folder that is there") << true;
        QTest::newRow("a folder to be made") << false;
    }
    void theFolderIsTheOneNamedByteForByte() {
        QFETCH(bool, there);
        QTemporaryDir tmp;
        const std::string parent = tmp.path().toStdString();
        const std::string folder = parent + "/caf\xE9";
        // QTemporaryDir removes only what a QString can name.
        const struct Remove {
            std::string path;
            ~Remove() { std::filesystem::remove_all(path); }
        } remove{folder};
        if (there) std::filesystem::create_directory(folder);
        qputenv(kProgramHomeVariable, QByteArray::fromStdString(folder));
        QString error;
        bool made = false;
        const QString shown = PrepareProgramHome(&error, &made);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(made, !there);
        QCOMPARE(shown, tmp.path() + "/caf\\xE9");
        // The one folder, and no look-alike made beside it.
        QCOMPARE(Entries(parent), std::vector<std::string>{"caf\xE9"});
        QCOMPARE(DefaultProgramFolder(), folder);
        // What start-up says of a folder it made names it as it is.
        QVERIFY(Q(ProgramFolderMadeNote(folder)).contains("caf\\xE9 did not exist and was made"));
    }
};

QTEST_MAIN(FolderNameBytesTest)
#include "folder_name_bytes_test.moc"
