#include "platform/buffered_debug_output.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>
#include <thread>

#include "tests/support/test_runner.h"

using tarvex::BufferedDebugOutput;

namespace
{

// What reached the error output and the handler behind the buffer, in the order it got there.
QStringList g_events;

void recordPrevious(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    g_events.append(QStringLiteral("previous %1: %2").arg(type == QtWarningMsg ? "warning" : "other", message));
}

// Qt's own pattern (an empty one would print nothing).
const QString kDefaultPattern = QStringLiteral("%{if-category}%{category}: %{endif}%{message}");

// One pass of the loop up to its wait, where the held lines go out.
void oneLoopPass()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class tst_BufferedDebugOutput : public QObject
{
    Q_OBJECT

    QtMessageHandler m_testsHandler = nullptr;
    bool m_debugWasOn = false;
    bool m_infoWasOn = false;
    QStringList m_writes;

    std::unique_ptr<BufferedDebugOutput> makeOutput()
    {
        return std::make_unique<BufferedDebugOutput>(nullptr, [this](const QByteArray& bytes) {
            m_writes.append(QString::fromUtf8(bytes));
            g_events.append(QStringLiteral("written: ") + QString::fromUtf8(bytes));
        });
    }

private Q_SLOTS:
    void init()
    {
        g_events.clear();
        m_writes.clear();
        qSetMessagePattern(kDefaultPattern);
        // The test runner turns debug output off; these lines are what is tested.
        QLoggingCategory* category = QLoggingCategory::defaultCategory();
        m_debugWasOn = category->isDebugEnabled();
        m_infoWasOn = category->isInfoEnabled();
        category->setEnabled(QtDebugMsg, true);
        category->setEnabled(QtInfoMsg, true);
        m_testsHandler = qInstallMessageHandler(&recordPrevious);
    }
    void cleanup()
    {
        qInstallMessageHandler(m_testsHandler);
        qSetMessagePattern(kDefaultPattern);
        QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, m_debugWasOn);
        QLoggingCategory::defaultCategory()->setEnabled(QtInfoMsg, m_infoWasOn);
    }

    // The lines of one pass go out together, in order, when the loop is about to wait; none before.
    void linesOfOnePassGoOutInOneWriteWhenTheLoopWaits_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Qt's own format") << QString() << QStringLiteral("first\nsecond ü\nthird\n");
        QTest::newRow("a message pattern") << QStringLiteral("%{type}: %{message}")
                                           << QStringLiteral("debug: first\ndebug: second ü\ninfo: third\n");
    }
    void linesOfOnePassGoOutInOneWriteWhenTheLoopWaits()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        if (!pattern.isEmpty()) {
            qSetMessagePattern(pattern);
        }
        const auto output = makeOutput();
        qDebug().noquote() << "first";
        qDebug().noquote() << QStringLiteral("second ü");
        qInfo().noquote() << "third";
        QVERIFY(m_writes.isEmpty());
        oneLoopPass();
        QCOMPARE(m_writes, QStringList { expected });
        oneLoopPass();
        QCOMPARE(m_writes.size(), 1);
        // Nothing of a debug line went to the handler behind.
        QCOMPARE(g_events.filter(QStringLiteral("previous")), QStringList());
    }

    // A warning goes out at once through the handler installed before, after the lines held before it.
    void aWarningGoesOnAtOnceAfterTheLinesBeforeIt()
    {
        const auto output = makeOutput();
        qDebug("before");
        qWarning("careful");
        qDebug("after");
        QCOMPARE(g_events,
            (QStringList { QStringLiteral("written: before\n"), QStringLiteral("previous warning: careful") }));
        oneLoopPass();
        QCOMPARE(g_events.last(), QStringLiteral("written: after\n"));
    }

    void heldLinesOverTheLimitAreWrittenWithoutTheLoop()
    {
        const auto output = makeOutput();
        const QString line(1024, QLatin1Char('x'));
        qsizetype printed = 0;
        while (printed <= BufferedDebugOutput::kHoldLimit) {
            qDebug().noquote() << line;
            printed += line.size() + 1;
        }
        QCOMPARE(m_writes.size(), 1);
        QCOMPARE(m_writes.first().size(), printed);
        QVERIFY(m_writes.first().endsWith(line + QLatin1Char('\n')));
    }

    // Going away it writes what it holds, and later lines reach the handler it took the place of.
    void goingAwayWritesTheRestAndPutsThePreviousHandlerBack()
    {
        auto output = makeOutput();
        qDebug("last of the run");
        output.reset();
        QCOMPARE(m_writes, QStringList { QStringLiteral("last of the run\n") });
        qDebug("later");
        QCOMPARE(g_events.last(), QStringLiteral("previous other: later"));
    }

    void linesFromAnotherThreadAreKeptWhole()
    {
        constexpr int kLines = 2000;
        const auto output = makeOutput();
        std::thread other([] {
            for (int i = 0; i < kLines; ++i) {
                qDebug("from another thread %d", i);
            }
        });
        for (int i = 0; i < kLines; ++i) {
            qDebug("from the test's thread %d", i);
        }
        other.join();
        output->flush();
        const QStringList lines = m_writes.join(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2 * kLines);
        QCOMPARE(lines.filter(QStringLiteral("from another thread")).size(), kLines);
        QCOMPARE(lines.filter(QStringLiteral("from the test's thread ")).size(), kLines);
        QCOMPARE(lines.filter(QStringLiteral("from another thread ") + QString::number(kLines - 1)).size(), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_BufferedDebugOutput)
#include "tst_buffered_debug_output.moc"
