/*
 * Table-driven checks of the rules that decide whether an academy mode may start: which blocker
 * text applies, whether a run goes unrecorded, when entry to the lane is refused and what a
 * guest's session context holds. Each slot ending in _data fills the rows that Qt Test feeds, one
 * run per row, to the slot of the same name without that ending. The slots share no state: those
 * that need a display service build their own link and dispose the service as their last step.
 */
#include "modes/academy/solo_academy_rules.h"
#include "lane_display/tests/display_link_fixture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;

namespace
{

// Goes through PracticeShooter, as the guest and the saved player do below, so all kinds of
// athlete take the same conversion. Its own event is air pistol while the rows that use it ask for
// air rifle.
AcademyAthlete profile(const QString& id)
{
    players::TabletPlayer tablet;
    tablet.id = id;
    tablet.name = QStringLiteral("Local");
    tablet.eventType = training::EventType::airPistol10m;
    return academyAthleteOf(lane_display::PracticeShooter(tablet));
}

} // namespace

class tst_SoloAcademyRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first row has two reasons to block, a 25 m event and no athlete, and expects the event's
    // text: that pins the event being judged before the athlete.
    void blockersComeInTheirOrder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("athlete");
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("notRecorded");
        // athlete: 0 none, 1 guest, 2 tablet profile, 3 saved player
        QTest::newRow("25 m before no athlete")
            << "spread" << 0 << training::EventType::rapidFire25m << "COMING SOON" << false;
        QTest::newRow("no athlete") << "rankMe" << 0 << training::EventType::airRifle10m << "PICK AN ATHLETE"
                                    << false;
        // Only the key differs from the next row: the same tablet profile is turned away from
        // challenger but passes for txFinals.
        QTest::newRow("profile, training")
            << "challenger" << 2 << training::EventType::airRifle10m << "PROFILE NEEDED" << false;
        QTest::newRow("profile, competition")
            << "txFinals" << 2 << training::EventType::airRifle10m << "" << false;
        QTest::newRow("guest, training") << "catchMe" << 1 << training::EventType::airPistol10m << "" << true;
        QTest::newRow("saved player, training")
            << "spread" << 3 << training::EventType::airRifle10m << "" << false;
    }

    void blockersComeInTheirOrder()
    {
        QFETCH(QString, key);
        QFETCH(int, athlete);
        QFETCH(training::EventType, event);
        QFETCH(QString, blocker);
        QFETCH(bool, notRecorded);
        // Code 0 falls through the branches and leaves this empty, which is how the rules learn
        // that nobody was picked.
        std::optional<AcademyAthlete> chosen;
        if (athlete == 1) {
            chosen = academyAthleteOf(lane_display::PracticeShooter(lane_display::GuestShooter {}));
        } else if (athlete == 2) {
            chosen = profile(QStringLiteral("tablet-7"));
        } else if (athlete == 3) {
            players::Player player;
            player.id = QStringLiteral("p-3");
            chosen = academyAthleteOf(lane_display::PracticeShooter(player));
        }
        // A missing blocker is read as an empty string, so the rows write "" for "may start".
        QCOMPARE(laneModeBlocker(key, event, chosen).value_or(QString()), blocker);
        QCOMPARE(laneModeNotRecorded(key, event, chosen), notRecorded);
    }

    void theGuardRefusesWhileASessionRunsOnTheTarget_data()
    {
        QTest::addColumn<lane_display::DisplayMode>("mode");
        QTest::addColumn<bool>("refused");
        QTest::newRow("waiting") << lane_display::DisplayMode::waiting << false;
        QTest::newRow("sighting") << lane_display::DisplayMode::sighting << true;
        QTest::newRow("match") << lane_display::DisplayMode::match << true;
        QTest::newRow("paused") << lane_display::DisplayMode::paused << true;
        // The results state refuses too; of these five, waiting alone lets a mode in.
        QTest::newRow("results") << lane_display::DisplayMode::results << true;
    }

    void theGuardRefusesWhileASessionRunsOnTheTarget()
    {
        QFETCH(lane_display::DisplayMode, mode);
        QFETCH(bool, refused);
        lane_display::test::StandaloneLink alone;
        QVERIFY(alone.connected);
        // A new link must allow entry before the mode is set, so that a refusal further down can
        // only come from the mode of the row.
        QVERIFY(!academyEntryRefusal(*alone.link.service));
        alone.link.service->updateDisplayState([mode](lane_display::DisplayState& s) { s.mode = mode; });
        QCOMPARE(academyEntryRefusal(*alone.link.service).value_or(QString()),
            refused ? QStringLiteral("A session is already running on this target. Finish or stop it first.")
                    : QString());
        alone.link.service->dispose();
    }

    void aGuestsContextKeepsNoPlayer()
    {
        lane_display::test::StandaloneLink alone;
        const AcademyAthlete guest
            = academyAthleteOf(lane_display::PracticeShooter(lane_display::GuestShooter {}));
        const lane_display::AcademySessionContext context
            = academySessionContext(*alone.link.service, guest, training::EventType::airPistol10m);
        QCOMPARE(context.athleteId, QStringLiteral("builtin-guest"));
        QVERIFY(context.athleteFlag);
        // The guest has an athlete id but no player id, so code that stores by player finds
        // nothing to store under.
        QVERIFY(!context.playerId);
        QCOMPARE(context.event, training::EventType::airPistol10m);
        alone.link.service->dispose();
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after the
// class; without it the build lacks the meta-object.
TARVEX_TEST_MAIN(tst_SoloAcademyRules)
#include "tst_solo_academy_rules.moc"
