// The window system comes up offscreen and a widget can be shown and closed.
#include <QtTest/QtTest>
#include <QWidget>

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void showsAWindow() {
        QWidget w;
        w.resize(760, 560);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.width(), 760);
    }
};

QTEST_MAIN(SmokeTest)
#include "smoke_test.moc"
