// Another X client beside the program (xcb_other_client), as the teacher's other program: its
// window, and the keys and focus it said it got, read as it says them.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QtTest/QtTest>

namespace tlx::test {

class OtherClient {
  public:
    OtherClient() {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] { Read(); });
    }
    ~OtherClient() { Stop(); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Starts it and waits until its window shows; the test fails where it does not.
    void Start() {
        process_.start(QCoreApplication::applicationDirPath() + "/xcb_other_client", {});
        QVERIFY2(process_.waitForStarted(), "the other X client did not start");
        QVERIFY2(QTest::qWaitFor([&] { return output_.contains("ready"); }, 10000),
                 "the other X client did not show its window");
        for (const QString& line : output_.split('\n'))
            if (line.startsWith("ready ")) window_ = line.mid(6).trimmed();
    }

    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }

    // What it said so far is forgotten, its keys with it.
    void Forget() {
        Read();
        output_.clear();
        keys_.clear();
    }

    // The key codes it got, what it said in all, and its window's id.
    const QStringList& Keys() const { return keys_; }
    const QString& Output() const { return output_; }
    const QString& Window() const { return window_; }

  private:
    void Read() {
        output_ += QString::fromLatin1(process_.readAllStandardOutput());
        keys_.clear();
        for (const QString& line : output_.split('\n'))
            if (line.startsWith("key ")) keys_ << line.mid(4);
    }

    QProcess process_;
    QStringList keys_;
    QString output_;
    QString window_;
};

}  // namespace tlx::test
