/*
 * Plays whole finals against the engine with moves drawn from a seeded generator, and checks the
 * engine's rules after every move. A walk copies the state, lets act() make a move, then has
 * check() compare the new state with the copy, until the final ends, a rule breaks or the step
 * limit is reached. Moves and checks draw from the same generator, so a seed fixes the entire
 * walk, and adding, removing or reordering a draw changes what each seed plays. The test runs many
 * consecutive seeds, or a single one taken from the environment, and reports the seed that failed.
 */
#include "competition/finals/finals_engine.h"
#include "competition/finals/finals_snapshot.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTest>

#include <random>

#include "engine_driver.h"
#include "tests/support/test_runner.h"

using namespace tarvex::finals;

namespace
{

// One random final: scores, range-officer choices among what the console offers, pauses, edits.
class RandomFinal
{
public:
    // Draws 2 to 8 finalists: a remainder of 0 gives 2 and a remainder of 6 gives 8.
    explicit RandomFinal(std::uint32_t seed)
        : m_random(seed)
        , m_finalists(2 + static_cast<int>(m_random() % 7))
        , m_engine(tarvex::finals::test::engineWith(m_finalists))
    {
    }

    // Empty while every check holds, else what broke.
    QString run()
    {
        // The limit guards against a walk that keeps going without ending. Reaching it is no
        // failure, since each state on the way has passed its checks.
        for (int step = 0; step < 900; ++step) {
            // Has to be a copy: act() changes the engine, and check() needs the state from before
            // the move.
            const FinalsEngineState before = m_engine.state();
            const QString action = act();
            if (QString broken = check(before); !broken.isEmpty()) {
                return QStringLiteral("step %1 (%2): %3").arg(step).arg(action, broken);
            }
            // Tested after check(), so the closing state of a final is checked as well.
            if (m_engine.state().stage == FinalsStage::complete
                || m_engine.state().stage == FinalsStage::aborted) {
                return {};
            }
        }
        return {};
    }

    bool medalsDecided() const { return m_medals; }

private:
    // Gives 0 to n - 1. n must be above zero because it is the divisor, so callers test a list for
    // emptiness before picking from it.
    int pick(int n) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // Mostly high scores, with a few low ones and exact repeats so that ties happen.
    double score()
    {
        if (chance(30)) {
            return 10.0;
        }
        // Whole tenths divided by 10.0: the common branch gives 8.5 to 10.9 (85 + 24 = 109, so
        // 10.9), the rare one 0.0 to 10.9.
        return (chance(10) ? pick(110) : 85 + pick(25)) / 10.0;
    }

    // Commands go through here so that a medal decision among their effects is noted, whichever
    // branch of act() sent them.
    QList<FinalsEffect> command(FinalsCommand c)
    {
        const QList<FinalsEffect> effects = m_engine.dispatchFinalsCommand(c);
        note(effects);
        return effects;
    }

    void note(const QList<FinalsEffect>& effects)
    {
        for (const FinalsEffect& e : effects) {
            if (std::holds_alternative<effect::MedalsDecided>(e)) {
                // Latched for the rest of the walk; no later move clears it.
                m_medals = true;
            }
        }
    }

    // Makes one move and returns its name for the failure message. The branches run from rare
    // disturbances down to the regular course of a final, and the first one that applies ends the
    // step.
    QString act()
    {
        const FinalsEngineState& s = m_engine.state();
        const QList<int> active = m_engine.activeLanes();
        // Now and then: an edit, an end, or any command at all (the refusals must hold too).
        if (chance(3)) {
            // With no active lane left, the edit is still tried on lane 1, so the engine also gets
            // edits that have no active target.
            const int lane = active.isEmpty() ? 1 : active.at(pick(static_cast<int>(active.size())));
            switch (pick(4)) {
            case 0:
                m_engine.correctLastShot(lane, score());
                return QStringLiteral("correct L%1").arg(lane);
            case 1:
                m_engine.voidLastShot(lane);
                return QStringLiteral("void L%1").arg(lane);
            case 2:
                m_engine.refireLane(lane);
                return QStringLiteral("refire L%1").arg(lane);
            default:
                // New lanes are 20 to 39. Two remaps may ask for the same number, which puts a
                // clash before the engine too.
                m_engine.remapLane(lane, 20 + pick(20));
                return QStringLiteral("remap L%1").arg(lane);
            }
        }
        if (chance(2)) {
            const auto any = static_cast<FinalsCommand>(pick(11));
            // A drawn stop or abort is dropped and the step goes on below, since ending finals
            // this often would leave few that reach their medals.
            if (any != FinalsCommand::stop && any != FinalsCommand::abort) {
                command(any);
                return enumText(any);
            }
        }
        // About one step in a thousand, so that most walks can run on to a regular end.
        if (pick(1000) == 0) {
            command(chance(50) ? FinalsCommand::stop : FinalsCommand::abort);
            return QStringLiteral("end");
        }
        // Comes before the armed lanes, so a pause usually lasts one step and no regular shot is
        // sent during it.
        if (s.isPaused) {
            command(FinalsCommand::resume);
            return QStringLiteral("resume");
        }
        if (!s.armedLanes.isEmpty()) {
            if (chance(3)) {
                command(FinalsCommand::pause);
                return QStringLiteral("pause");
            }
            if (chance(4)) {
                command(FinalsCommand::timeExpired);
                return QStringLiteral("time expired");
            }
            // Any armed lane may be next, so the shots of a round arrive in a random lane order.
            const int lane = s.armedLanes.at(pick(static_cast<int>(s.armedLanes.size())));
            const FinalsShotResult result = m_engine.applyShot({ lane, score(), 1.0, 1.0 });
            // Shots do not pass through command(), so their effects are noted here.
            note(result.effects);
            return QStringLiteral("shot L%1").arg(lane);
        }
        // Reached when the final is not paused and no lane is armed, so the stage decides what the
        // range officer would press.
        switch (s.stage) {
        case FinalsStage::setup:
            command(FinalsCommand::start);
            return QStringLiteral("start");
        case FinalsStage::presentation:
            // While sighting is open, three times in ten shooting is begun early; otherwise the
            // time runs out first and a later step begins it.
            command(
                s.sightingClosed || chance(30) ? FinalsCommand::beginShooting : FinalsCommand::timeExpired);
            return QStringLiteral("sighting");
        case FinalsStage::shootOff:
            command(FinalsCommand::resolveShootOff);
            return QStringLiteral("resolve");
        default:
            break;
        }
        if (s.pendingEliminationAfter) {
            // The command must stand on the left of the &&, so that the state is read after it
            // ran. One lone effect with the elimination still pending is taken as a refusal, and a
            // shoot-off is started instead.
            const bool refused = command(FinalsCommand::eliminate).size() == 1
                && m_engine.state().pendingEliminationAfter.has_value();
            if (refused) {
                command(FinalsCommand::startShootOff);
                return QStringLiteral("shoot-off");
            }
            return QStringLiteral("eliminate");
        }
        command(FinalsCommand::nextStage);
        return QStringLiteral("next stage");
    }

    // Returns the first broken rule as text, or an empty string.
    QString check(const FinalsEngineState& before)
    {
        const FinalsEngineState& s = m_engine.state();
        const int n = static_cast<int>(s.entries.size());
        QSet<int> ranks;
        int fewest = std::numeric_limits<int>::max();
        int active = 0;
        for (int i = 0; i < n; ++i) {
            const FinalsLaneState& e = s.entries.at(i);
            if (e.finalRank) {
                // Ranks may still be absent midway, but those given must be distinct and lie in
                // 1..n.
                if (*e.finalRank < 1 || *e.finalRank > n || ranks.contains(*e.finalRank)) {
                    return QStringLiteral("rank %1 repeated or out of 1..%2").arg(*e.finalRank).arg(n);
                }
                ranks.insert(*e.finalRank);
            }
            // Compared by position and not by lane, because a remap changes the lane number. This
            // relies on the entries keeping their order and count.
            if (before.entries.at(i).eliminated && !e.eliminated) {
                return QStringLiteral("lane %1 came back").arg(e.lane);
            }
            // Compared in tenths, so that rounding in the binary sum of decimals cannot fail the
            // check.
            if (scoreTenths(e.cumulative) != totalTenths(e.shots)) {
                return QStringLiteral("lane %1 total %2 is not its shots' sum").arg(e.lane).arg(e.cumulative);
            }
            if (!e.eliminated) {
                ++active;
                fewest = std::min(fewest, static_cast<int>(e.shots.size()));
            }
        }
        // The shot number follows the active lane that is furthest behind: lanes with 5, 5 and 4
        // shots give 4. Eliminated lanes do not count.
        if (s.shotNumber != (active == 0 ? 0 : fewest)) {
            return QStringLiteral("shotNumber %1, fewest shots %2").arg(s.shotNumber).arg(fewest);
        }
        // The ranks are already known to be distinct and in range, so n of them means that 1..n is
        // filled without a gap.
        if (m_medals && s.stage == FinalsStage::complete && ranks.size() != n) {
            return QStringLiteral("medals decided with %1 of %2 ranked").arg(ranks.size()).arg(n);
        }
        // Writing is the slow part of a step: one state in 64 at random, and every last one.
        const bool last = s.stage == FinalsStage::complete || s.stage == FinalsStage::aborted;
        // For a closing state the draw is skipped. Otherwise it takes a number from the walk's
        // generator, so changing this sampling changes the moves that follow.
        if ((last || pick(64) == 0) && !(engineStateFromJson(engineStateToJson(s)) == s)) {
            return QStringLiteral("state does not read back equal");
        }
        return {};
    }

    // The declaration order matters: the finalist count is drawn from the generator, and the
    // engine is built with that count.
    std::mt19937 m_random;
    int m_finalists;
    FinalsEngine m_engine;
    bool m_medals = false;
};

} // namespace

class tst_FinalsEngineProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomFinalsKeepTheRules()
    {
        // TARVEX_FINALS_SEED replays a reported run.
        const QByteArray given = qgetenv("TARVEX_FINALS_SEED");
        // An unset and an empty variable both select the full run. Text that is not a number
        // converts to 0, which is then used as the seed.
        const std::uint32_t base = given.isEmpty() ? 20261217u : given.toUInt();
        const int runs = given.isEmpty() ? 2000 : 1;
        int withMedals = 0;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < runs; ++i) {
            // The message below prints this sum and not the base, so setting the variable to it
            // replays the same walk with i = 0.
            const std::uint32_t seed = base + static_cast<std::uint32_t>(i);
            RandomFinal final(seed);
            const QString broken = final.run();
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(broken)));
            withMedals += final.medalsDecided() ? 1 : 0;
        }
        qInfo("%d random finals, %d with medals, %lld ms", runs, withMedals, timer.elapsed());
        // The walk must reach the end of a final often, or it tests little.
        QVERIFY(given.isEmpty() ? withMedals > runs / 4 : true);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsEngineProperty)
#include "tst_finals_engine_property.moc"
