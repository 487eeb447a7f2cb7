// Message boxes that name a file in a long folder: each fits the screen, the folder shortened
// within with its start and its end kept, and the whole text can be read under its details.
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QtTest>
#include <cerrno>
#include <cstring>
#include <optional>

#include "commands/game_state.h"
#include "filesafety/write_failure.h"
#include "label_fit.h"
#include "pages.h"
#include "platform/registry_store.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"
#include "ui/report_dialog.h"
#include "ui/ui_common.h"
#include "ui_test_game.h"

using namespace tlx;
using namespace tlx::ui;

namespace {

const QChar kEllipsis(0x2026);

// A folder name of 180 characters without a blank, as a teacher's synced drive may make them.
QString LongFolderName() {
    QString name;
    while (name.size() < 180) name += "Finance301_Fall_Section_Two_Tuesday_and_Thursday_Mornings_";
    return name.left(180);
}

// What the next message box showed, measured while it was open; it is then closed with its OK
// button. Before the box is looked at, beforeLook runs (a write limit is lifted there, so that
// the picture can be saved). When TLX_GRAB_DIR names a folder the box's picture goes there.
struct SeenBox {
    int shown = 0;
    QString text, details;
    bool insideScreen = false, textFits = false, selectable = false, detailsFit = false;
    QTimer poll;
    std::function<void()> beforeLook;

    std::unique_ptr<test::OnPanel> watch;

    explicit SeenBox(const QString& picture) {
        poll.setInterval(5);
        const auto look = [this, picture](QMessageBox* box) {
            if (!box || !box->isVisible() || !poll.isActive()) return;
            poll.stop();
            if (beforeLook) beforeLook();
            ++shown;
            text = box->text();
            details = box->detailedText();
            const QRect screen = box->screen()->availableGeometry();
            insideScreen = screen.contains(box->frameGeometry());
            const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            textFits = label && test::TextFitsLabel(label) &&
                       label->mapTo(box, QPoint(label->width(), 0)).x() <= box->width();
            selectable = label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
            if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
                box->grab().save(dir + "/" + picture);
            // With its details shown, the box still fits.
            for (QAbstractButton* b : box->buttons()) {
                if (box->buttonRole(b) != QMessageBox::ActionRole) continue;
                b->click();
                QApplication::processEvents();
                detailsFit = screen.contains(box->frameGeometry());
                if (const QString dir = qEnvironmentVariable("TLX_GRAB_DIR"); !dir.isEmpty())
                    box->grab().save(dir + "/details_" + picture);
            }
            box->button(QMessageBox::Ok)->click();
        };
        QObject::connect(&poll, &QTimer::timeout, [look] { look(test::ShownQuestion()); });
        watch = std::make_unique<test::OnPanel>([look](QMessageBox& box) { look(&box); });
        poll.start();
    }
};

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

    // The box fits the screen, with its details shown too, and its text fits its label; the text
    // begins as the whole does, the folder shortened within, and the whole text with the whole
    // folder is under the details.
    static void CheckShortened(const SeenBox& seen, const QString& start) {
        QCOMPARE(seen.shown, 1);
        QVERIFY2(seen.insideScreen, qPrintable(seen.text));
        QVERIFY2(seen.textFits, qPrintable(seen.text));
        QVERIFY2(seen.detailsFit, qPrintable(seen.text));
        QVERIFY(seen.selectable);
        QVERIFY2(seen.text.contains(kEllipsis), qPrintable(seen.text));
        QVERIFY2(seen.text.startsWith(start), qPrintable(seen.text));
        QVERIFY(!seen.text.contains(LongFolderName()));
        QVERIFY2(seen.details.startsWith(start), qPrintable(seen.details));
        QVERIFY(seen.details.contains(LongFolderName()));
    }

  private slots:
    // Set Options > Save and Return on a settings file that cannot be written.
    void aFailedOptionsSaveFitsTheScreen() {
        test::UiProgram p(LongFolderName());
        test::WriteGame(p, 7, 7);
        TlxMain w(*p.gs, &p.profile);
        std::optional<test::FileSizeLimit> full;
        SeenBox seen("message_settings_not_written.png");
        seen.beforeLook = [&] { full.reset(); };
        const test::OnPage onPage([&](QDialog& d) {
            if (auto* parms = qobject_cast<Parms*>(&d)) {
                parms->profBox()->setText("Professor Maria Gonzalez-Whitfield");
                full.emplace(16);
                parms->SaveAndReturn();
                test::Settle();
                full.reset();
            }
            return d.result();
        });
        w.main(test::QuickStart());
        test::Settle();
        QTest::mouseClick(w.optionsButton(), Qt::LeftButton);
        test::Settle();
        CheckShortened(seen, "Could not write the settings file " + p.dir.path() + "/Finance301_");
        QCOMPARE(seen.details, "Could not write the settings file " + QString::fromStdString(p.Ini()) + " (" +
                                   QString::fromLocal8Bit(std::strerror(EFBIG)) + "); nothing was saved.");
        // The end of the path, the file's own name, is kept.
        QVERIFY2(seen.text.contains("GAMEINI.TLX"), qPrintable(seen.text));
        QVERIFY(p.Key("DATA01", "Instructor") != "Professor Maria Gonzalez-Whitfield");
    }

    // A print whose files could not be written names each of them.
    void unwrittenReportFilesFitTheScreen() {
        test::UiProgram p(LongFolderName());
        test::WriteGame(p, 7, 7);
        WritePrivateProfileString("DATA", "PRINTER", kPdfPrinterName, p.Ini());
        TlxMain w(*p.gs, &p.profile);
        RegistryStore registry;
        w.setReportOpener([&](GameState& gs, QWidget* parent, std::function<void()> closed) {
            ShowReportDialogAndPrint(parent, gs, &p.profile, &registry, nullptr, closed);
            // The report dialog's Print on a disk that takes no file larger than 4 KB.
            if (auto* d = qobject_cast<ReportDialog*>(test::ShownPage())) {
                {
                    test::FileSizeLimit full(4096);
                    d->Print();
                }
                d->Exit();
            }
        });
        w.main(test::QuickStart());
        test::Settle();
        w.fullCycleAction()->trigger();
        test::Settle();
        QCOMPARE(w.statusLine()->text(), QString("Finished Running Cycle 2.3"));
        SeenBox seen("message_files_not_written.png");
        w.reportsAction()->trigger();
        test::Settle();
        CheckShortened(seen, "2 files could not be written:");
        const QString folder = QString::fromStdString(p.Folder());
        for (const QString name :
             {"New Game 01 Bank 1 Quarter 2-3.pdf", "New Game 01 Bank 1 Quarter 2-3.csv"}) {
            QVERIFY2(seen.details.contains(folder + "/" + name), qPrintable(name));
            // Each file's own name stays whole in the box.
            QVERIFY2(seen.text.contains(name), qPrintable(seen.text));
        }
    }

    // A text without a long piece is shown as it is, without details; one too tall for the screen
    // keeps its first and last lines and gives up lines from its middle, with the whole under the
    // details.
    void shortAndTallTexts() {
        QMessageBox plain(QMessageBox::Information, "Tellerix Bank Game XII", QString(), QMessageBox::Ok);
        SetMessageText(plain, "Import inactive in this version");
        QCOMPARE(plain.text(), QString("Import inactive in this version"));
        QVERIFY(plain.detailedText().isEmpty());
        QCOMPARE(plain.textFormat(), Qt::PlainText);

        QString tall = "40 files could not be written:\n";
        for (int i = 1; i <= 40; ++i) tall += QString("\n/home/teacher/Reports/Bank %1.pdf").arg(i);
        tall += "\n\nA file of an earlier print under the same name is still the old report.";
        QMessageBox box(QMessageBox::Information, "Tellerix Bank Game XII", QString(), QMessageBox::Ok);
        SetMessageText(box, tall);
        QVERIFY(box.text().startsWith("40 files could not be written:\n"));
        QVERIFY(
            box.text().endsWith("\nA file of an earlier print under the same name is still the old report."));
        QVERIFY(box.text().contains("\n" + QString(kEllipsis) + "\n"));
        QVERIFY(!box.text().contains("Bank 20.pdf"));
        QCOMPARE(box.detailedText(), tall);
        SeenBox seen("message_tall.png");
        box.exec();
        QVERIFY(seen.insideScreen);
        QVERIFY(seen.detailsFit);
        QVERIFY(seen.textFits);
    }

    // Ctrl+C, typed on the box's button, copies the whole message with its folders whole (the
    // command of a refusal among them), however the box shortened them for the screen.
    void ctrlCCopiesTheWholeMessage() {
        const QString text = "Could not write the settings file /srv/" + LongFolderName() +
                             "/GAMEINI.TLX (Permission denied); nothing was saved; its owner teacha or the "
                             "administrator can let this user write it with: chmod g+rw '/srv/" +
                             LongFolderName() + "/GAMEINI.TLX'";
        QMessageBox box(QMessageBox::Warning, "Tellerix Bank Game XII", QString(), QMessageBox::Ok);
        SetMessageText(box, text);
        QVERIFY(box.text() != text);
        QGuiApplication::clipboard()->setText("before");
        QTimer::singleShot(50, [&] {
            QTest::keyClick(box.button(QMessageBox::Ok), Qt::Key_C, Qt::ControlModifier);
            box.button(QMessageBox::Ok)->click();
        });
        box.exec();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
