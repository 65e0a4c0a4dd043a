/*
 * Drives AttemptGuard with a clock that the tests move by hand, so waits of minutes are checked at
 * once and to the millisecond. Failures and successes are recorded under a key, and check then
 * gives either nothing or the text that refuses the entry. Four failures pass, the fifth starts a
 * wait, and further ones lengthen it up to a limit.
 */
#include "shell/attempt_guard.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex::shell;

namespace
{

struct ManualClock {
    qint64 nowMs = 1'000'000;
    // The returned function reads nowMs through this, so the ManualClock must outlive the guard.
    // The tests declare it first, which destroys it last.
    AttemptGuard::Clock clock()
    {
        return [this] { return nowMs; };
    }
};

void failTimes(AttemptGuard& guard, const QString& key, int times)
{
    for (int i = 0; i < times; ++i) {
        guard.recordFailure(key);
    }
}

} // namespace

class tst_AttemptGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fourWrongEntriesAreStillTaken()
    {
        ManualClock time;
        AttemptGuard guard(time.clock());
        failTimes(guard, attemptKeys::controllerPin, 4);
        QCOMPARE(guard.check(attemptKeys::controllerPin), std::nullopt);
    }

    void fifthWrongEntryRefusesForThirtySeconds()
    {
        ManualClock time;
        AttemptGuard guard(time.clock());
        failTimes(guard, attemptKeys::controllerPin, 5);
        QCOMPARE(guard.check(attemptKeys::controllerPin),
            std::optional<QString>(QStringLiteral("Too many attempts — try again in 30 s")));
        // After 29,001 ms there are 999 ms left, shown rounded up as 1 s. Another 999 ms makes
        // exactly 30,000, and the wait is over.
        time.nowMs += 29'001;
        QCOMPARE(guard.check(attemptKeys::controllerPin),
            std::optional<QString>(QStringLiteral("Too many attempts — try again in 1 s")));
        time.nowMs += 999;
        QCOMPARE(guard.check(attemptKeys::controllerPin), std::nullopt);
    }

    // The fifth failure costs 30 s and each further one doubles that, so the eighth costs 240 s.
    // The ninth would cost 480 s but is held at 300 s, as is the twentieth.
    void waitDoublesUpToFiveMinutes_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("waitMs");
        QTest::newRow("5") << 5 << qint64(30'000);
        QTest::newRow("6") << 6 << qint64(60'000);
        QTest::newRow("7") << 7 << qint64(120'000);
        QTest::newRow("8") << 8 << qint64(240'000);
        QTest::newRow("9") << 9 << qint64(300'000);
        QTest::newRow("20") << 20 << qint64(300'000);
    }

    void waitDoublesUpToFiveMinutes()
    {
        QFETCH(int, failures);
        QFETCH(qint64, waitMs);
        ManualClock time;
        AttemptGuard guard(time.clock());
        for (int i = 0; i < failures; ++i) {
            // Each wrong entry is made once the previous wait is over.
            time.nowMs += guard.remainingWaitMs(attemptKeys::controllerPin);
            guard.recordFailure(attemptKeys::controllerPin);
        }
        QCOMPARE(guard.remainingWaitMs(attemptKeys::controllerPin), waitMs);
    }

    void rightEntryStartsTheCountAgain()
    {
        ManualClock time;
        AttemptGuard guard(time.clock());
        failTimes(guard, attemptKeys::controllerPin, 4);
        guard.recordSuccess(attemptKeys::controllerPin);
        // Without the reset these would be failures five to eight, and the entry would be refused.
        failTimes(guard, attemptKeys::controllerPin, 4);
        QCOMPARE(guard.check(attemptKeys::controllerPin), std::nullopt);
        guard.recordFailure(attemptKeys::controllerPin);
        QVERIFY(guard.check(attemptKeys::controllerPin).has_value());
        // The wait is over before the success is recorded. If the count had been kept, the next
        // failure would be the sixth and cost 60 s.
        time.nowMs += 30'000;
        guard.recordSuccess(attemptKeys::controllerPin);
        // After a success the next wrong entry is the first again.
        guard.recordFailure(attemptKeys::controllerPin);
        QCOMPARE(guard.check(attemptKeys::controllerPin), std::nullopt);
    }

    void keysAreCountedApart()
    {
        ManualClock time;
        AttemptGuard guard(time.clock());
        failTimes(guard, attemptKeys::controllerPin, 5);
        QVERIFY(guard.check(attemptKeys::controllerPin).has_value());
        QCOMPARE(guard.check(attemptKeys::manualEntryPassword), std::nullopt);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AttemptGuard)
#include "tst_attempt_guard.moc"
