// Answers the next question box of a window test with a button and keeps its text; when
// TLX_GRAB_DIR names a folder, a picture of the box is saved there under the name given.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

namespace tlx::test {

struct MessageBoxAnswer {
    int asked = 0;
    QString text;
    QMessageBox::StandardButton button = QMessageBox::Cancel;
    QTimer poll;
    explicit MessageBoxAnswer(QString pictureName = "question.png") : picture(std::move(pictureName)) {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            poll.stop();
            ++asked;
            text = box->text();
            if (const QByteArray grab = qgetenv("TLX_GRAB_DIR"); !grab.isEmpty())
                box->grab().save(QString::fromLocal8Bit(grab) + "/" + picture);
            box->button(button)->click();
        });
    }
    void Next(QMessageBox::StandardButton b) {
        button = b;
        poll.start();
    }

  private:
    QString picture;
};

}  // namespace tlx::test
