#include "host/main_window.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::host::MainWindow;

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTitleAndSize()
    {
        MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvex Quillon"));
        QCOMPARE(window.size(), QSize(MainWindow::kInitialWidth, MainWindow::kInitialHeight));
    }

    void keepsItsFrameWhenTheContentIsInstalled_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("before show") << false;
        QTest::newRow("while shown") << true;
    }

    void keepsItsFrameWhenTheContentIsInstalled()
    {
        QFETCH(bool, shownFirst);
        MainWindow window;
        window.setGeometry(QRect(40, 60, 900, 640));
        if (shownFirst) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        const QRect before = window.geometry();

        auto* content = new QWidget;
        content->resize(1600, 1200);
        window.installContent(content);

        QCOMPARE(window.centralWidget(), content);
        QCOMPARE(window.geometry(), before);
    }

    void closingAsksForAQuitAndStaysOpen()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy quit(&window, &MainWindow::quitRequested);

        QVERIFY(!window.close());
        QCOMPARE(quit.count(), 1);
        QVERIFY(window.isVisible());
    }

    void quitCommandAsksForAQuit()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy quit(&window, &MainWindow::quitRequested);

        QCOMPARE(window.quitAction()->shortcut(), QKeySequence(QKeySequence::Quit));
        window.quitAction()->trigger();
        QCOMPARE(quit.count(), 1);
        QVERIFY(window.isVisible());
    }
};

TARVEX_TEST_MAIN(tst_MainWindow)
#include "tst_main_window.moc"
