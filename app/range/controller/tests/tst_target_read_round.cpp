#include "range/controller/target_read_round.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "tests/support/test_runner.h"

using namespace tarvex::range;

namespace
{

// Long beside one pass of the loop, so that the passes below, however slow the machine, fall inside
// it; the rounds it holds back still come by its timer.
constexpr std::chrono::milliseconds kWait { 1000 };
// A guard against a hang, not a speed asked for: a round held back comes after kWait.
constexpr int kGuardMs = 20000;

struct Rounds {
    QList<QStringList> done;
    QStringList current;
};

// Runs the loop as the application does (each pass may block, so the round's hook runs) until `until`.
void runLoopUntil(const std::function<bool()>& until)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (until()) {
            loop.quit();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start();
    guard.start(kGuardMs);
    loop.exec();
}

} // namespace

class tst_TargetReadRound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void targetsHeardWithinTheWaitShareTheNextRound()
    {
        Rounds rounds;
        TargetReadRound round(
            kWait, [&](const QString& key) { rounds.current.append(key); },
            [&] { rounds.done.append(std::exchange(rounds.current, {})); });

        // The first target after a quiet spell is read in the pass that heard it, not after the wait.
        round.heard(QStringLiteral("a"));
        QEventLoop first;
        QTimer::singleShot(0, &first, &QEventLoop::quit);
        first.exec();
        QCOMPARE(rounds.done, QList<QStringList> { { QStringLiteral("a") } });

        // One heard now and one a pass later, both within the wait of the round before: one round.
        round.heard(QStringLiteral("b"));
        QEventLoop pass;
        QTimer::singleShot(0, &pass, [&] {
            round.heard(QStringLiteral("c"));
            round.heard(QStringLiteral("b"));
            pass.quit();
        });
        pass.exec();
        QCOMPARE(rounds.done.size(), 1);
        runLoopUntil([&] { return rounds.done.size() == 2; });
        QCOMPARE(rounds.done,
            (QList<QStringList> { { QStringLiteral("a") }, { QStringLiteral("b"), QStringLiteral("c") } }));
    }

    void aTargetHeardLateInTheWaitIsReadWhenTheWaitEnds()
    {
        Rounds rounds;
        QElapsedTimer sinceRound;
        QList<qint64> roundsAtMs;
        TargetReadRound round(
            kWait, [&](const QString& key) { rounds.current.append(key); },
            [&] {
                rounds.done.append(std::exchange(rounds.current, {}));
                roundsAtMs.append(sinceRound.isValid() ? sinceRound.elapsed() : 0);
                if (!sinceRound.isValid()) {
                    sinceRound.start();
                }
            });
        round.heard(QStringLiteral("a"));
        runLoopUntil([&] { return rounds.done.size() == 1; });
        // Heard when most of the wait since that round has passed.
        runLoopUntil([&] { return sinceRound.elapsed() >= kWait.count() * 3 / 5; });
        QElapsedTimer sinceHeard;
        sinceHeard.start();
        round.heard(QStringLiteral("b"));
        runLoopUntil([&] { return rounds.done.size() == 2; });
        const qint64 heardFor = sinceHeard.elapsed();
        QCOMPARE(rounds.done, (QList<QStringList> { { QStringLiteral("a") }, { QStringLiteral("b") } }));
        // Not before the wait since the round before (within the timer's millisecond), and not a whole wait after it was heard: only what
        // was left of the wait (two fifths of it), with room for a slow pass of the loop.
        QVERIFY2(roundsAtMs.at(1) >= kWait.count() * 19 / 20, qPrintable(QString::number(roundsAtMs.at(1))));
        QVERIFY2(heardFor < kWait.count() * 9 / 10, qPrintable(QString::number(heardFor)));
    }

    void aWaitOfNothingReadsInEveryPass()
    {
        Rounds rounds;
        TargetReadRound round(
            std::chrono::milliseconds(0), [&](const QString& key) { rounds.current.append(key); },
            [&] { rounds.done.append(std::exchange(rounds.current, {})); });
        round.heard(QStringLiteral("a"));
        runLoopUntil([&] { return rounds.done.size() == 1; });
        round.heard(QStringLiteral("b"));
        runLoopUntil([&] { return rounds.done.size() == 2; });
        QCOMPARE(rounds.done, (QList<QStringList> { { QStringLiteral("a") }, { QStringLiteral("b") } }));
    }

    void aTargetGoingIsReadAtOnceWithinTheWait()
    {
        Rounds rounds;
        TargetReadRound round(
            kWait, [&](const QString& key) { rounds.current.append(key); },
            [&] { rounds.done.append(std::exchange(rounds.current, {})); });
        round.heard(QStringLiteral("a"));
        runLoopUntil([&] { return rounds.done.size() == 1; });
        // Held back by the wait, but a socket about to go is read before it goes.
        round.heard(QStringLiteral("b"));
        round.readNowFor(QStringLiteral("b"));
        QCOMPARE(rounds.done, (QList<QStringList> { { QStringLiteral("a") }, { QStringLiteral("b") } }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetReadRound)

#include "tst_target_read_round.moc"
