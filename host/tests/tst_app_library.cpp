/*
 * Checks how the host finds, loads and starts the application library, using the fake library for
 * a real start and two unusable paths for failed loads. The environment belongs to the whole
 * process, so a test that sets a variable unsets it again at its end.
 */
#include "channel/messenger_link.h"
#include "host/app_library.h"

#include "tests/support/test_home.h"

#include <QLibraryInfo>
#include <QTest>
#include <QWidget>
#include "tests/support/test_runner.h"

using tarvex::host::AppLibrary;

class tst_AppLibrary : public QObject
{
    Q_OBJECT

private slots:
    void defaultPathIsNextToTheExecutable()
    {
        tarvex::test::TestHome home;
        // A value inherited from the caller's environment would win over the default path checked
        // next.
        qunsetenv(AppLibrary::kPathVariable);
        QCOMPARE(AppLibrary::defaultPath(), QCoreApplication::applicationDirPath() + "/libtarvex_app.so");
        qputenv(AppLibrary::kPathVariable, "/opt/other/libapp.so");
        QCOMPARE(AppLibrary::defaultPath(), QStringLiteral("/opt/other/libapp.so"));
        qunsetenv(AppLibrary::kPathVariable);
    }

    void loadsAndStartsTheLibrary()
    {
        tarvex::test::TestHome home;
        qputenv("TARVEX_FAKE_APP_LIFECYCLE", "answer");
        AppLibrary library;
        QVERIFY2(library.load(qEnvironmentVariable("TARVEX_FAKE_APP_LIBRARY")), qPrintable(library.errorString()));

        tarvex::channel::MessengerLink link;
        QWidget content;
        QCOMPARE(library.start({ 1, &content, link.appSide() }), 0);
        // The fake entry point returns 3 when it gets no content area, and start passes that code
        // on unchanged.
        QCOMPARE(library.start({ 1, nullptr, link.appSide() }), 3);
        qunsetenv("TARVEX_FAKE_APP_LIFECYCLE");
    }

    void reportsMissingLibrary()
    {
        AppLibrary library;
        QVERIFY(!library.load(QStringLiteral("/nonexistent/libtarvex_app.so")));
        QVERIFY(library.errorString().contains(QStringLiteral("/nonexistent/libtarvex_app.so")));
        // With no library loaded there is no entry point to call, so start answers -1, distinct
        // from the fake's own 3.
        QCOMPARE(library.start({}), -1);
    }

    void reportsMissingEntryPoint()
    {
        // Any library without the entry point will do; Qt's own is always there.
        const QString qtCore
            = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
        if (!QFile::exists(qtCore)) {
            QSKIP("Qt Core library not found at the expected path");
        }
        AppLibrary library;
        // The entry point is looked up during load, so a genuine library without it is refused
        // here and not at start.
        QVERIFY(!library.load(qtCore));
        QVERIFY(library.errorString().contains(QStringLiteral("tarvex_app_start")));
    }
};

// One test creates a QWidget, which needs a QApplication to exist first.
TARVEX_TEST_MAIN(tst_AppLibrary)
#include "tst_app_library.moc"
