/*
 * Checks the main window by itself, without the rest of the host: its title and size, how it keeps
 * its frame when content is installed, how its size survives a restart, and that closing is only a
 * request. Tests about the stored size stand in for two starts of the program with two windows, or
 * a prepared file and one window, that share an ini file in a temporary folder. The constructor
 * must read that file, since sizes are compared without showing the second window.
 */
#include "host/main_window.h"

#include "tests/support/test_runner.h"
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
        // Read back after showing, because the window system may have adjusted the requested
        // frame. Only a change caused by the content counts.
        const QRect before = window.geometry();

        auto* content = new QWidget;
        // Larger than the window's 900x640 both ways, so a window that followed its content would
        // visibly grow.
        content->resize(1600, 1200);
        window.installContent(content);

        QCOMPARE(window.centralWidget(), content);
        QCOMPARE(window.geometry(), before);
    }

    // The user sets the window to a size; the next start (also one after a kill, which saves
    // nothing at the end) opens it at that size.
    void theSizeIsKeptForTheNextStart()
    {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("config/window.ini"));
        {
            MainWindow first(file);
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.resize(1920, 1080);
            // Waits inside the block, while the first window is still alive. The file must
            // therefore come from the resize and not from the window's destruction, which a killed
            // program never reaches.
            QTRY_VERIFY(QFileInfo::exists(file));
        }
        MainWindow second(file);
        QCOMPARE(second.size(), QSize(1920, 1080));
        QVERIFY(!second.isMaximized());
    }

    void aStoredSizeNoScreenWasLaidOutForIsNotTaken_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // Each row is well-formed as an ini file but useless as a size, and must lead to the
        // initial size rather than to a clamped one.
        QTest::newRow("too small") << QByteArray("[window]\nwidth=200\nheight=100\n");
        QTest::newRow("not numbers") << QByteArray("[window]\nwidth=wide\nheight=tall\n");
        QTest::newRow("beyond any screen") << QByteArray("[window]\nwidth=99999\nheight=99999\n");
    }
    void aStoredSizeNoScreenWasLaidOutForIsNotTaken()
    {
        QFETCH(QByteArray, stored);
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("window.ini"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(stored);
        // Writes the buffered text to disk before the window is constructed and reads it.
        out.close();
        MainWindow window(file);
        QCOMPARE(window.size(), QSize(MainWindow::kInitialWidth, MainWindow::kInitialHeight));
    }

    void aMaximisedWindowStartsMaximised()
    {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("window.ini"));
        {
            MainWindow first(file);
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.showMaximized();
            // Saved by a direct call, so the test need not wait for the window to save by itself.
            first.saveSize();
        }
        MainWindow second(file);
        // Looks at the state flag, because this window is never shown.
        QVERIFY(second.windowState().testFlag(Qt::WindowMaximized));
    }

    void closingAsksForAQuitAndStaysOpen()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy quit(&window, &MainWindow::quitRequested);

        // close() returns false when the window refuses the close event. The signal is emitted
        // during the call, so it can be counted without waiting.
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
