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
#include <utility>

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
    QMessageBox::StandardButton chosen = QMessageBox::NoButton;
    QTimer poll;
    explicit MessageBoxAnswer(QString pictureName = "question.png") : picture(std::move(pictureName)) {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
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
            const QMetaObject::Connection seen =
                QObject::connect(box, &QMessageBox::buttonClicked,
                                 [this, box](QAbstractButton* b) { chosen = box->standardButton(b); });
            QTest::keyClick(box->windowHandle(), static_cast<Qt::Key>(key), modifiers);
            // An access key clicks its button as an animation, a moment later.
            for (int i = 0; i < 50 && open && open->isVisible(); ++i) QTest::qWait(10);
            if (open && open->isVisible()) {
                QObject::disconnect(seen);
                open->done(-1);
            }
        });
    }
    ~MessageBoxAnswer() { Disarm(); }
    void Next(QMessageBox::StandardButton b) {
        button = b;
        key = 0;
        Arm();
    }
    void NextKey(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        key = k;
        modifiers = m;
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

// Watches for a message box that no answer waits for: a test that meets one would else wait for
// it until the test runner's watchdog ends it minutes later. The box is closed after a second and
// its text kept; Check fails the test naming it.
class UnansweredBoxes {
  public:
    UnansweredBoxes() {
        poll_.setInterval(50);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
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
