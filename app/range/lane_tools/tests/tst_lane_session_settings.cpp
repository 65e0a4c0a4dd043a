/*
 * Checks the functions that derive a lane's settings view: event and session type chips, player
 * search, the reset when a shooter leaves, the scoring summary and the competitor card. They take
 * plain values and return plain values, so the tests need no database or server. The lane tests
 * fill a LaneChanges, apply it with LaneState::forLane(n).with(c) and hand the resulting state to
 * the function under test. No state is shared between tests, so their order does not matter.
 */
#include "range/lane_tools/lane_session_settings.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::EventType;

Q_DECLARE_METATYPE(QList<EventType>)

namespace
{

// An empty model still yields a device object, one whose number is missing. That is a different
// input from a null DeviceInfoPtr, and the event chip rows depend on the difference.
target::DeviceInfoPtr deviceOfModel(std::optional<qint64> model)
{
    auto info = std::make_shared<target::DeviceInfo>();
    info->model = model;
    return info;
}

// The whole score is the decimal cut off, not rounded: 9.8 becomes 9 and 10.4 becomes 10. From
// 10.2 up the shot is also an inner ten.
ShotList shotsScoring(const QList<double>& decimals)
{
    std::vector<training::Shot> list;
    for (double decimal : decimals) {
        training::Shot shot;
        shot.decimalScore = decimal;
        shot.score = static_cast<int>(decimal);
        shot.isInnerTen = decimal >= 10.2;
        list.push_back(shot);
    }
    return ShotList(std::move(list));
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows, and the slot
// of the same name runs once for each row.
class tst_LaneSessionSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventChipsFollowTheRangeAndTheTarget_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<EventType>>("events");
        // Absent values travel through the int columns as negatives. For the range, -1 means none;
        // for the model, -2 means no device and -1 a device without a number. The test body
        // decodes these same values, so both places have to change together.
        const int noRange = -1;
        const int noDevice = -2;
        const int missingNumber = -1;
        QTest::newRow("no range") << noRange << noDevice
                                  << QList<EventType> { EventType::airPistol10m, EventType::airRifle10m };
        QTest::newRow("25 m without a device")
            << int(shell::RangeType::range25m) << noDevice
            << QList<EventType> { EventType::sportsPistol25m, EventType::standardPistol25m,
                   EventType::centreFire25m, EventType::rapidFire25m };
        // Without a device all four 25 m events are offered, but a device lacking a model number
        // gets none at that distance.
        QTest::newRow("legacy target at 25 m")
            << int(shell::RangeType::range25m) << missingNumber << QList<EventType> {};
        QTest::newRow("legacy target at 10 m")
            << int(shell::RangeType::range10m) << missingNumber
            << QList<EventType> { EventType::airPistol10m, EventType::airRifle10m };
        QTest::newRow("model2 at 50 m")
            << int(shell::RangeType::range50m) << 2
            << QList<EventType> { EventType::freePistol50m, EventType::rifleProne50m, EventType::rifle3P50m };
        QTest::newRow("model3 takes only the rifles")
            << int(shell::RangeType::range50m) << 3
            << QList<EventType> { EventType::rifleProne50m, EventType::rifle3P50m };
    }
    void eventChipsFollowTheRangeAndTheTarget()
    {
        QFETCH(int, range);
        QFETCH(int, model);
        QFETCH(QList<EventType>, events);
        const std::optional<shell::RangeType> type
            = range < 0 ? std::nullopt : std::optional(shell::RangeType(range));
        target::DeviceInfoPtr device;
        if (model != -2) {
            device = deviceOfModel(model < 0 ? std::nullopt : std::optional<qint64>(model));
        }
        QCOMPARE(laneEventChoices(type, device), events);
    }

    void sessionTypeChipsInTheirOrder()
    {
        QStringList labels;
        for (const SessionTypeChip& chip : sessionTypeChips()) {
            labels.append(chip.label + QLatin1Char('/') + chip.subLabel);
        }
        QCOMPARE(labels,
            QStringList({ "Unlimited/No limit", "40-Shot/40 shots", "60-Shot/60 shots", "Finals/No limit" }));
    }

    void searchIgnoresCaseAndMatchesAnywhere()
    {
        QList<players::Player> all;
        for (const char* name : { "Anna Berg", "Jonas Lind", "Marianne Holt" }) {
            players::Player player;
            player.name = QString::fromUtf8(name);
            all.append(player);
        }
        const auto names = [](const QList<players::Player>& list) {
            QStringList out;
            for (const players::Player& player : list) {
                out.append(player.name);
            }
            return out;
        };
        // ANN is found at the start of Anna and inside Marianne; the matches stay in input order.
        QCOMPARE(
            names(filterPlayers(all, QStringLiteral("ANN"))), QStringList({ "Anna Berg", "Marianne Holt" }));
        QCOMPARE(names(filterPlayers(all, QStringLiteral("lind"))), QStringList({ "Jonas Lind" }));
        QCOMPARE(filterPlayers(all, QString()).size(), 3);
        QVERIFY(filterPlayers(all, QStringLiteral("zz")).isEmpty());
    }

    void changingShooterKeepsOnlyTheLanesSetup()
    {
        // The lane is filled as in a running match, so that a value wrongly surviving the
        // shooter's removal shows up below. The shots agree with the total: 10.4 + 9.8 = 20.2.
        LaneChanges c;
        c.targetIp = QStringLiteral("127.0.0.4:10901");
        c.deviceInfo = deviceOfModel(1);
        c.connected = true;
        c.shooter = std::make_shared<const players::Player>();
        c.eventType = EventType::airRifle10m;
        c.sessionType = SessionType::match60;
        c.isSessionActive = true;
        c.phase = training::MatchPhase::match;
        c.matchShots = shotsScoring({ 10.4, 9.8 });
        c.matchShotCount = 2;
        c.totalScore = 20.2;
        c.useDecimal = true;
        c.timerStartedAt = 5;
        const LaneState before = LaneState::forLane(4).with(c);
        const LaneState after = laneWithoutShooter(before);
        QCOMPARE(after.lane, 4);
        QCOMPARE(after.targetIp, before.targetIp);
        QCOMPARE(after.deviceInfo, before.deviceInfo);
        QVERIFY(after.connected);
        QCOMPARE(after.eventType, std::optional(EventType::airRifle10m));
        QCOMPARE(after.sessionType, std::optional(SessionType::match60));
        // From here on the values belong to the shooter or the running match and must be back at
        // their starting state.
        QVERIFY(!after.shooter);
        QVERIFY(after.matchShots.empty());
        QVERIFY(!after.isSessionActive);
        QCOMPARE(after.phase, training::MatchPhase::preparation);
        QCOMPARE(after.matchShotCount, 0);
        QVERIFY(!after.useDecimal);
        QVERIFY(!after.timerStartedAt);
    }

    void scoringSummaryFollowsTheDecimalSwitch_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // The text reads as badge, total, last shot, shot count and highlight. Integer scoring
        // puts the whole score first and the decimal in brackets, while decimal scoring shows the
        // decimal alone.
        QTest::newRow("integer 60-shot")
            << false << int(SessionType::match60) << "Integer 19 (20.2) 10* (10.4) 2/60 hi";
        QTest::newRow("decimal 40-shot") << true << int(SessionType::match40) << "Decimal 20.2 10.4 2/40 hi";
        // The number after the slash comes from the session type; finals have no limit, so only
        // the count is shown.
        QTest::newRow("finals counts shots")
            << true << int(SessionType::finals) << "Decimal 20.2 10.4 2 shots hi";
    }
    void scoringSummaryFollowsTheDecimalSwitch()
    {
        QFETCH(bool, decimal);
        QFETCH(int, type);
        LaneChanges c;
        c.sessionType = SessionType(type);
        // Order matters, since 10.4 is reported as the last shot. The whole scores are 9 + 10 =
        // 19, as in totalScoreInt.
        c.matchShots = shotsScoring({ 9.8, 10.4 });
        c.matchShotCount = 2;
        c.totalScore = 20.2;
        c.totalScoreInt = 19;
        c.useDecimal = decimal;
        const ScoringSummary summary = scoringSummary(LaneState::forLane(1).with(c));
        QTEST(QStringList({ summary.badge, summary.total, summary.lastShot, summary.shots,
                              summary.lastShotHighlighted ? QStringLiteral("hi") : QStringLiteral("lo") })
                  .join(QLatin1Char(' ')),
            "text");
        QVERIFY(!summary.sighting);
    }

    void competitorCardNamesBibRegionAndEvent()
    {
        // The bib is found through the lane number: lane 6 is assigned bib 7 and shows #7, while
        // lane 2 has neither assignment nor shooter and falls back to the placeholder name without
        // a bib.
        CompetitionContext context;
        context.active = true;
        competition::Assignment assignment;
        assignment.laneNumber = 6;
        assignment.bibNumber = 7;
        context.assignments.append(assignment);
        competition::CompEvent event;
        event.eventType = EventType::airRifle10m;
        event.matchType = training::MatchMode::match60;
        event.ruleSet = competition::RuleSet::nr;
        event.matchNumber = QStringLiteral("M2");
        context.event = event;
        auto shooter = std::make_shared<players::Player>();
        shooter->name = QStringLiteral("Anna Berg");
        shooter->state = QStringLiteral("Vestland");
        LaneChanges c;
        c.shooter = shooter;
        const CompetitorCardView card = competitorCard(LaneState::forLane(6).with(c), context);
        QCOMPARE(card.bib, std::optional(QStringLiteral("#7")));
        QCOMPARE(card.name, QStringLiteral("Anna Berg"));
        QCOMPARE(card.region, QStringLiteral("Vestland"));
        QCOMPARE(card.chips.mid(1), QStringList({ "NR", "M2", "60 Shot Match" }));
        QVERIFY(!card.transferOffered);
        QCOMPARE(competitorCard(LaneState::forLane(2), context).name, QStringLiteral("No shooter"));
        QVERIFY(!competitorCard(LaneState::forLane(2), context).bib);
    }
};

TARVEX_TEST_MAIN(tst_LaneSessionSettings)
#include "tst_lane_session_settings.moc"
