#include "tests/support/log_capture.h"

#include <QTest>
#include <QtGlobal>

#include <thread>

#include "tests/support/test_runner.h"

// The capture every test uses to read what was printed: Qt's own threads print too (its network
// proxy, host lookups, D-Bus) while the test's thread prints and reads, and a capture that appended
// from both at once lost lines and corrupted its list (a test crashed destroying it).
class tst_LogCapture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesPrintedByAnotherThreadAtTheSameTimeAreAllKept()
    {
        constexpr int kLines = 20000;
        // Printing each line to the error output would take most of the test's time.
        const QtMessageHandler quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        {
            tarvex::test::LogCapture outer;
            tarvex::test::LogCapture inner;
            std::thread other([] {
                for (int i = 0; i < kLines; ++i) {
                    qDebug("from another thread %d", i);
                }
            });
            int seen = 0;
            for (int i = 0; i < kLines; ++i) {
                qDebug("from the test's thread %d", i);
                if (i % 1000 == 0) {
                    seen = inner.count(QStringLiteral("from another thread"));
                }
            }
            other.join();
            QVERIFY(seen <= kLines);
            QCOMPARE(inner.count(QStringLiteral("from another thread")), kLines);
            QCOMPARE(inner.count(QStringLiteral("from the test's thread")), kLines);
            QCOMPARE(outer.lines().size(), 2 * kLines);
        }
        qInstallMessageHandler(quiet);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LogCapture)
#include "tst_log_capture.moc"
