// Where the program keeps its games: TELLERIX_HOME, else "Tellerix" in the user's documents folder,
// created at first start; never the executable's folder.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "commands/game_state.h"
#include "filesafety/write_advice.h"
#include "pages.h"
#include "platform/program_info.h"
#include "ui/app_start.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui_test_game.h"

using namespace tlx;
using namespace tlx::ui;

class ProgramHomeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> homeDir;
    QTemporaryDir& home() { return *homeDir; }
    QByteArray oldHome, oldTellerix, oldConfig;

  private slots:
    void init() {
        homeDir = std::make_unique<QTemporaryDir>();
        oldHome = qgetenv("HOME");
        oldTellerix = qgetenv(kProgramHomeVariable);
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        // A user of our own with no desktop settings: the documents folder is ~/Documents.
        qputenv("HOME", home().path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv(kProgramHomeVariable);
    }
    void cleanup() {
        qputenv("HOME", oldHome);
        if (oldTellerix.isNull())
            qunsetenv(kProgramHomeVariable);
        else
            qputenv(kProgramHomeVariable, oldTellerix);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        SetProgramFolder("");
    }

    // First start without TELLERIX_HOME: the folder is made in the documents folder and the first
    // game goes there, not beside the executable.
    void firstStartUsesTheDocumentsFolder() {
        const QString exeDir = QCoreApplication::applicationDirPath();
        const bool exeHadSettings = QFileInfo::exists(exeDir + "/GAMEINI.TLX");
        QString error;
        const QString folder = PrepareProgramHome(&error);
        QCOMPARE(folder, home().path() + "/Documents/Tellerix");
        QVERIFY(QFileInfo(folder).isDir());
        SetProgramFolder(folder.toStdString());

        auto gs = MakeGameState();
        TlxMain w(*gs, nullptr);
        const test::OnPage closePages([](QDialog&) {});
        const auto quick = test::QuickStart();
        w.main(quick);
        test::Settle();
        QVERIFY(QFileInfo::exists(folder + "/GAMEINI.TLX"));
        QVERIFY(QFileInfo::exists(folder + "/DECIS01.TLX"));
        QCOMPARE(QFileInfo::exists(exeDir + "/GAMEINI.TLX"), exeHadSettings);
        QVERIFY(!QFileInfo::exists(exeDir + "/DECIS01.TLX"));
    }

    void tellerixHomeNamesAnotherFolder() {
        const QString shared = home().path() + "/class/section 3";
        qputenv(kProgramHomeVariable, shared.toUtf8());
        QString error;
        QCOMPARE(PrepareProgramHome(&error), shared);
        QVERIFY(QFileInfo(shared).isDir());
        QVERIFY(!QFileInfo::exists(home().path() + "/Documents/Tellerix"));
    }

    // Without HOME the windows take the folder the platform layer decides, which is the desktop's
    // documents folder of the account; nothing is made at the top of the file system.
    void withoutHomeTheFolderIsThePlatformsChoice() {
        const QString config = home().path() + "/config";
        QVERIFY(QDir().mkpath(config));
        QFile dirs(config + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(("XDG_DOCUMENTS_DIR=\"" + home().path() + "/My Documents\"\n").toUtf8());
        dirs.close();
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qunsetenv("HOME");
        const bool topHadIt = QFileInfo::exists("/Documents/Tellerix");
        QString error;
        const QString folder = PrepareProgramHome(&error);
        QCOMPARE(folder, home().path() + "/My Documents/Tellerix");
        QCOMPARE(folder.toStdString(), DefaultProgramFolder());
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo::exists("/Documents/Tellerix"), topHadIt);
    }

    // A TELLERIX_HOME that names no folder yet (a typo, say) makes it, and the start says so, naming
    // it, on the status line and in the first game's options note; the next start has nothing to tell.
    void aStartThatMakesTheFolderSaysSo() {
        const QString typed = home().path() + "/class/secton 3";
        qputenv(kProgramHomeVariable, typed.toUtf8());
        const QString said =
            "The program folder " + typed + " did not exist and was made, as TELLERIX_HOME names it";
        for (const bool first : {true, false}) {
            QString error;
            bool made = !first;
            const QString folder = PrepareProgramHome(&error, &made);
            QCOMPARE(folder, typed);
            QCOMPARE(made, first);
            SetProgramFolder(folder.toStdString());
            SetProgramFolderMade(made);
            auto gs = MakeGameState();
            TlxMain w(*gs, nullptr);
            QString note, tip;
            const test::OnPage onPage([&](QDialog& d) {
                if (auto* parms = qobject_cast<Parms*>(&d)) {
                    parms->show();
                    (void)QTest::qWaitForWindowExposed(parms);
                    note = parms->loadNote()->text();
                    tip = parms->loadNote()->toolTip();
                    if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
                        parms->grab().save(dir + "/made_folder_options.png");
                }
            });
            w.main(test::QuickStart());
            test::Settle();
            const QString line =
                w.statusLine()->toolTip().isEmpty() ? w.statusLine()->text() : w.statusLine()->toolTip();
            if (first) {
                QVERIFY2(line.startsWith(said + "; "), qPrintable(line));
                QVERIFY2(
                    (tip.isEmpty() ? note : tip).startsWith(said + ". The settings file lists no game yet"),
                    qPrintable(note));
                if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
                    w.grab().save(dir + "/made_folder_main.png");
            } else {
                QVERIFY2(!line.contains("did not exist"), qPrintable(line));
            }
        }
    }

    // A file where the folder or a folder above it should be is named as the file it is, with the
    // ways out: another folder, or the file moved aside by the command the message ends with, which
    // run through a shell lets the next start make the folder.
    void aFolderThatCannotBeMadeIsSaid() {
        const QString afile = home().path() + "/afile";
        const QString moveAside =
            "; this user can move it out of the way with: mv -n " + afile + " " + afile + ".moved";
        const struct {
            QString folder, said;
        } cases[] = {
            {afile, "The program folder " + afile +
                        " cannot be made: a file of that name stands where the folder should be; set "
                        "TELLERIX_HOME to a folder this user may write, or move the file out of the way and "
                        "start the program again" +
                        moveAside},
            {afile + "/games",
             "The program folder " + afile + "/games cannot be made: a file, " + afile +
                 ", stands where a folder above it should be; set TELLERIX_HOME to a "
                 "folder this user may write, or move the file out of the way and start the "
                 "program again" +
                 moveAside},
        };
        for (const auto& c : cases) {
            QDir(afile).removeRecursively();
            QFile::remove(afile + ".moved");
            QFile file(afile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            qputenv(kProgramHomeVariable, c.folder.toUtf8());
            QString error;
            bool made = true;
            QCOMPARE(PrepareProgramHome(&error, &made), QString());
            QVERIFY(!made);
            QCOMPARE(error, c.said);
            QVERIFY(QFileInfo(afile).isFile());
            // The command, from after "with: " to the end of the line, as pasted into a shell.
            const QString command = error.mid(error.lastIndexOf(" with: ") + 7);
            QCOMPARE(std::system(("sh -c " + ShellQuoted(command.toStdString())).c_str()), 0);
            QCOMPARE(PrepareProgramHome(&error, &made), c.folder);
            QVERIFY(made);
            QVERIFY(QFileInfo(afile + ".moved").isFile());
        }
    }
};

QTEST_MAIN(ProgramHomeTest)
#include "program_home_test.moc"
