/*
 * Checks the screen that counts down and then takes up the last connection again unless the user
 * taps it. The label test builds the text from a stored mode and lane through resumeLabelsFor and
 * reads it back without showing the screen. The other tests give the screen a short countdown, run
 * the event loop and count which callback ran.
 */
#include "target/ui/connection/resume_connection_screen.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

class tst_ResumeConnectionScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLineNamesWhatIsResumed_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QString>("line");
        // A stored lane must not leak into the direct text, which is why this row carries a 7 that
        // the expected line leaves out.
        QTest::newRow("direct") << "direct"
                                << "7" << QStringLiteral("Resuming Direct / Target connection…");
        QTest::newRow("networked, lane 4") << "controller"
                                           << "4" << QStringLiteral("Resuming Networked / Lane 4…");
        QTest::newRow("no lane stored") << "controller"
                                        << "" << QStringLiteral("Resuming Networked / Lane ?…");
    }

    void theLineNamesWhatIsResumed()
    {
        QFETCH(QString, mode);
        QFETCH(QString, lane);
        QFETCH(QString, line);
        const ResumeLabels labels = resumeLabelsFor(mode, lane);
        ResumeConnectionScreen screen(labels.kind, labels.target, {}, {});
        QCOMPARE(screen.lineText(), line);
    }

    void theCountdownResumes()
    {
        int resumed = 0;
        int changed = 0;
        ResumeConnectionScreen screen(
            QStringLiteral("Direct"), QStringLiteral("Target connection"), [&] { ++resumed; },
            [&] { ++changed; }, 100);
        screen.show();
        QVERIFY(screen.isCounting());
        QVERIFY(waitUntil([&] { return resumed == 1; }));
        QCOMPARE(changed, 0);
    }

    void aTapChangesInsteadOfResuming()
    {
        int resumed = 0;
        int changed = 0;
        ResumeConnectionScreen screen(
            QStringLiteral("Networked"), QStringLiteral("Lane 4"), [&] { ++resumed; }, [&] { ++changed; },
            150);
        screen.resize(400, 300);
        screen.show();
        spinFor(100);
        // The click has to land inside the countdown: about 100 of its 150 ms have gone. The 200
        // ms that follow carry the test past the end, so a countdown still running would show up
        // as a resume.
        QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(20, 20));
        spinFor(200);
        QCOMPARE(changed, 1);
        QCOMPARE(resumed, 0);
        QVERIFY(!screen.isCounting());
    }

    void closingTheScreenRunsNeither()
    {
        // Both callbacks raise this one counter, so either of them running after the screen is
        // destroyed fails the test. The 200 ms wait outlasts the 80 ms countdown.
        int runs = 0;
        auto screen = std::make_unique<ResumeConnectionScreen>(
            QStringLiteral("Direct"), QStringLiteral("Target connection"), [&] { ++runs; }, [&] { ++runs; },
            80);
        screen->show();
        screen.reset();
        spinFor(200);
        QCOMPARE(runs, 0);
    }
};

TARVEX_TEST_MAIN(tst_ResumeConnectionScreen)
#include "tst_resume_connection_screen.moc"
