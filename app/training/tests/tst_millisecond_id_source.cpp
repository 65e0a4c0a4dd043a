/*
 * Checks that ids made from a millisecond clock stay distinct and rising when the clock stands
 * still or goes back. One test drives a source of its own; the other freezes the shared source,
 * from which new series draw their ids.
 */
#include "tests/support/test_home.h"
#include "training/millisecond_id_source.h"
#include "training/series.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::training;

class tst_MillisecondIdSource : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup()
    {
        // The shared source outlives the test, so a clock set on it must be taken off again or the
        // next test would run with it.
        MillisecondIdSource::shared().setClock({});
        m_home.reset();
    }

    void neverRepeatsUnderAFrozenClock()
    {
        qint64 now = 1'700'000'000'000;
        // The clock reads the variable by reference, so changing it moves the time.
        MillisecondIdSource source([&now] { return now; });
        QCOMPARE(source.next(), QStringLiteral("1700000000000"));
        QCOMPARE(source.next(), QStringLiteral("1700000000001"));
        QCOMPARE(source.next(), QStringLiteral("1700000000002"));

        // Once the clock passes the last id, ids follow the clock again.
        now += 10;
        QCOMPARE(source.next(), QStringLiteral("1700000000010"));
        // A clock that goes back never brings an old id back.
        now -= 60'000;
        // The clock is now behind the last id, so the next one is that id plus one.
        QCOMPARE(source.next(), QStringLiteral("1700000000011"));
    }

    void seriesMadeInTheSameMillisecondGetDistinctIds()
    {
        MillisecondIdSource::shared().setClock([] { return qint64(1'800'000'000'000); });
        const Series first { .index = 0 };
        const Series second { .index = 1 };
        const Series third { .index = 2 };
        QVERIFY(first.id != second.id);
        QVERIFY(second.id != third.id);
        QCOMPARE(second.id.toLongLong(), first.id.toLongLong() + 1);
        QCOMPARE(third.id.toLongLong(), first.id.toLongLong() + 2);

        // A caller's own id is kept and uses up nothing.
        const Series given { .id = QStringLiteral("lane-uuid"), .index = 3 };
        QCOMPARE(given.id, QStringLiteral("lane-uuid"));
        // Only the fourth id drawn, hence plus 3: the series with a given id took none.
        QCOMPARE(Series { .index = 4 }.id.toLongLong(), first.id.toLongLong() + 3);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_MillisecondIdSource)
#include "tst_millisecond_id_source.moc"
