// Answers the next question box of a window test with a button, or with a key typed into it, and
// keeps its text; when TLX_GRAB_DIR names a folder, a picture of the box is saved there under the
// name given. A box that no test answers fails the test within a second (UnansweredBoxes).
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QtTest/QtTest>
#include <memory>
#include <utility>

#include "double_press.h"
#include "pages.h"

namespace tlx::test {

// How many answers are waiting for a box: while one is, a box is someone's to answer.
inline int& ArmedAnswers() {
    static int armed = 0;
    return armed;
}

struct MessageBoxAnswer {
    int asked = 0;
    QString text;
    QMessageBox::StandardButton button = QMessageBox::Cancel;
    // Set by NextKey: the key typed into the box, and the answer it chose (NoButton when it chose
    // none; the box is then closed, so that the test goes on to fail on what it checks).
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    int pause = 0;
    QMessageBox::StandardButton chosen = QMessageBox::NoButton;
    QTimer poll;
    explicit MessageBoxAnswer(QString pictureName = "question.png") : picture(std::move(pictureName)) {
        poll.setInterval(5);
        // A panel is answered as it shows, a box of its own once the loop that shows it runs.
        QObject::connect(&poll, &QTimer::timeout, [this] { Answer(test::ShownQuestion()); });
    }
    // A panel is answered as it shows, once the window's loop runs (Settle waits for it).
    const OnPanel watch{[this](QMessageBox& box) {
        if (poll.isActive()) Answer(&box);
    }};
    void Answer(QMessageBox* box) {
        {
            if (!box || !box->isVisible()) return;
            Disarm();
            ++asked;
            text = box->text();
            if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
                box->grab().save(QString::fromLocal8Bit(grab) + "/" + picture);
            if (key == 0) {
                box->button(button)->click();
                return;
            }
            // The key goes to the box's window, as the window system delivers it.
            QPointer<QMessageBox> open(box);
            if (pause > 0) QTest::qWait(pause);
            if (!open) return;
            const QMetaObject::Connection seen =
                QObject::connect(box, &QMessageBox::buttonClicked,
                                 [this, box](QAbstractButton* b) { chosen = box->standardButton(b); });
            QTest::keyClick(box->window()->windowHandle(), static_cast<Qt::Key>(key), modifiers);
            // An access key clicks its button as an animation, a moment later.
            for (int i = 0; i < 50 && open && open->isVisible(); ++i) QTest::qWait(10);
            if (open && open->isVisible()) {
                QObject::disconnect(seen);
                open->done(-1);
            }
        }
    }
    ~MessageBoxAnswer() { Disarm(); }
    void Next(QMessageBox::StandardButton b) {
        button = b;
        key = 0;
        Arm();
    }
    // The key is typed as soon as the box shows, or pauseMs milliseconds later: the key that
    // asked the question, typed again at once, would be its repeat, held back.
    void NextKey(int k, Qt::KeyboardModifiers m = Qt::NoModifier, int pauseMs = 0) {
        key = k;
        modifiers = m;
        pause = pauseMs;
        chosen = QMessageBox::NoButton;
        Arm();
    }

  private:
    void Arm() {
        if (!poll.isActive()) ++ArmedAnswers();
        poll.start();
    }
    void Disarm() {
        if (poll.isActive()) --ArmedAnswers();
        poll.stop();
    }
    QString picture;
};

// The key that asked a question (Escape on a window with changes not saved), typed again on the
// question box as the second half of a double tap, afterMs milliseconds after the first press
// (made just after this is made), through the window as the window system delivers it; then,
// past the double-click interval, typed once more. Keeps whether the box was asked, stayed open
// after the repeat, and was answered by the later key.
struct KeyRepeatedOnQuestion {
    bool asked = false, stayedOpen = false, answeredLater = false;
    QString text;
    QTimer poll;
    QElapsedTimer since;
    KeyRepeatedOnQuestion(Qt::Key key, int afterMs) {
        since.start();
        ++ArmedAnswers();
        poll.setInterval(1);
        const auto answer = [this, key, afterMs](QMessageBox* box) {
            if (!box || !box->isVisible()) return;
            Disarm();
            asked = true;
            text = box->text();
            QPointer<QMessageBox> open(box);
            {
                const LongDoubleClickInterval slowBuild;
                if (const qint64 wait = afterMs - since.elapsed(); wait > 0) QTest::qWait(int(wait));
                QTest::keyClick(box->window()->windowHandle(), key);
                QTest::qWait(100);  // an access key clicks a moment later
            }
            stayedOpen = open && open->isVisible();
            if (!stayedOpen) return;
            WaitPastDoubleClickInterval();
            QTest::keyClick(open->window()->windowHandle(), key);
            for (int i = 0; i < 50 && open && open->isVisible(); ++i) QTest::qWait(10);
            answeredLater = !open || !open->isVisible();
            if (open && open->isVisible()) open->done(-1);
        };
        QObject::connect(&poll, &QTimer::timeout, [answer] { answer(test::ShownQuestion()); });
        poll.start();
        watch = std::make_unique<OnPanel>([this, answer](QMessageBox& box) {
            if (poll.isActive()) answer(&box);
        });
    }
    ~KeyRepeatedOnQuestion() { Disarm(); }
    KeyRepeatedOnQuestion(const KeyRepeatedOnQuestion&) = delete;
    KeyRepeatedOnQuestion& operator=(const KeyRepeatedOnQuestion&) = delete;

  private:
    void Disarm() {
        if (poll.isActive()) --ArmedAnswers();
        poll.stop();
    }
    std::unique_ptr<OnPanel> watch;
};

// Watches for a message box that no answer waits for: a test that meets one would else wait for
// it until the test runner's watchdog ends it minutes later. The box is closed after a second and
// its text kept; Check fails the test naming it.
class UnansweredBoxes {
  public:
    UnansweredBoxes() {
        poll_.setInterval(50);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = test::ShownQuestion();
            if (!box || !box->isVisible() || ArmedAnswers() > 0) {
                seen_ = nullptr;
                return;
            }
            if (box != seen_) {
                seen_ = box;
                since_.start();
                return;
            }
            if (since_.elapsed() < 1000) return;
            texts_ << box->text();
            seen_ = nullptr;
            box->done(-1);
        });
        poll_.start();
    }
    // The texts of the boxes closed so far, which are then no longer held against the test.
    QStringList Take() { return std::exchange(texts_, {}); }
    // Fails the test when a box was left unanswered.
    bool Check() const {
        if (texts_.isEmpty()) return true;
        QTest::qFail(
            qPrintable("A message box that the test did not answer was closed: " + texts_.join(" | ")),
            __FILE__, __LINE__);
        return false;
    }

  private:
    QTimer poll_;
    QPointer<QMessageBox> seen_;
    QElapsedTimer since_;
    QStringList texts_;
};

}  // namespace tlx::test
