/*
 * Checks how a LaneState becomes the texts, colours and signal bars of a lane card. The tests
 * start from configuredLane(), a connected lane with a shooter and an event, and change just the
 * fields under test. They write those fields directly, without a LaneManager, so counts and totals
 * that belong together have to be set together.
 */
#include "range/dashboard/lane_card_model.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;

Q_DECLARE_METATYPE(CardStatus)

namespace
{

// Unchanged, this lane counts as ready: it has an address, a link, a shooter and an event, but no
// active session. No rssi is set, which noRssiShowsTheDot relies on.
LaneState configuredLane()
{
    LaneState lane = LaneState::forLane(7);
    lane.targetIp = QStringLiteral("127.0.0.2");
    lane.connected = true;
    auto shooter = std::make_shared<tarvex::players::Player>();
    shooter->id = QStringLiteral("p1");
    shooter->name = QStringLiteral("Anna");
    lane.shooter = shooter;
    lane.eventType = EventType::airRifle10m;
    lane.sessionType = SessionType::match60;
    return lane;
}

} // namespace

class tst_LaneCardModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The kind column picks the case in the switch of statusAndColour(). Kind 2 has no case of its
    // own and leaves the configured lane as it is.
    void statusAndColour_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<CardStatus>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("never had a target") << 0 << CardStatus::empty << "EMPTY" << QColor(0x6E, 0x76, 0x81);
        QTest::newRow("address known, link down")
            << 1 << CardStatus::disconnected << "DISCONNECTED" << QColor(0xF8, 0x51, 0x49);
        QTest::newRow("configured") << 2 << CardStatus::ready << "READY" << QColor(0x58, 0xA6, 0xFF);
        QTest::newRow("shooting") << 3 << CardStatus::live << "LIVE" << QColor(0x3F, 0xB9, 0x50);
        QTest::newRow("paused") << 4 << CardStatus::paused << "PAUSED" << QColor(0xFF, 0x6B, 0x35);
        QTest::newRow("complete") << 5 << CardStatus::done << "DONE" << QColor(0x8B, 0x94, 0x9E);
        QTest::newRow("connected, nobody") << 6 << CardStatus::empty << "EMPTY" << QColor(0x6E, 0x76, 0x81);
    }
    void statusAndColour()
    {
        QFETCH(int, kind);
        QFETCH(CardStatus, status);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        LaneState lane = configuredLane();
        switch (kind) {
        case 0:
            // Replaces the whole lane, so the address is gone too. That is what makes it empty and
            // not disconnected.
            lane = LaneState::forLane(7);
            break;
        case 1:
            // The session stays active on purpose: a lost link has to win over live.
            lane.connected = false;
            lane.isSessionActive = true;
            break;
        case 3:
            lane.isSessionActive = true;
            break;
        case 4:
            // A paused lane still has an active session, so the pause has to be checked ahead of
            // live.
            lane.isSessionActive = true;
            lane.isPaused = true;
            break;
        case 5:
            // The phase alone gives done here, as no session is active.
            lane.phase = MatchPhase::complete;
            break;
        case 6:
            // A lane with a link but no shooter shows the same status as a lane that never had a
            // target.
            lane.shooter = nullptr;
            break;
        default:
            break;
        }
        QCOMPARE(cardStatus(lane), status);
        QCOMPARE(cardStatusText(status), text);
        QCOMPARE(cardStatusColour(status), colour);
    }

    // Weaker readings give fewer bars. The limit for two bars includes -70, so -71 drops to one.
    void signalBarsFromRssi_data()
    {
        QTest::addColumn<int>("rssi");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("bars");
        QTest::newRow("-50") << -50 << true << 4;
        QTest::newRow("-60") << -60 << true << 3;
        QTest::newRow("-70") << -70 << true << 2;
        QTest::newRow("-71") << -71 << true << 1;
        // Zero and positive readings count as no signal, although as plain numbers they are
        // greater than -50.
        QTest::newRow("0 is no signal value") << 0 << true << 0;
        QTest::newRow("positive") << 5 << true << 0;
        // The reading of -50 would give 4 bars, but a lane without a link shows none whatever its
        // last reading was.
        QTest::newRow("disconnected") << -50 << false << 0;
    }
    void signalBarsFromRssi()
    {
        QFETCH(int, rssi);
        QFETCH(bool, connected);
        QFETCH(int, bars);
        LaneState lane = configuredLane();
        lane.connected = connected;
        lane.rssi = rssi;
        QCOMPARE(signalBars(lane), bars);
    }

    // The lane is connected, so the zero comes from the missing reading and not from the link.
    void noRssiShowsTheDot() { QCOMPARE(signalBars(configuredLane()), 0); }

    // Zeros are added on the left up to three digits; longer numbers are kept whole.
    void bibPadsToThree()
    {
        QCOMPARE(bibLabel(QStringLiteral("7")), QStringLiteral("#007"));
        QCOMPARE(bibLabel(QStringLiteral("1234")), QStringLiteral("#1234"));
    }

    // Having no club value differs from having an empty one. With nullopt the session label "60"
    // stays; a present value drops it, and an empty value also leaves no separator behind.
    void subtitleHidesSessionLabelWithAClubValue()
    {
        const LaneState lane = configuredLane();
        QCOMPARE(laneSubtitle(lane, std::nullopt), QStringLiteral("AR 10m • 60"));
        QCOMPARE(laneSubtitle(lane, QStringLiteral("SSV")), QStringLiteral("SSV • AR 10m"));
        QCOMPARE(laneSubtitle(lane, QString()), QStringLiteral("AR 10m"));
    }

    // Follows one lane from sighting into the match, so each step builds on the fields set before
    // it.
    void progressAndScoreLabels()
    {
        LaneState lane = configuredLane();
        lane.isSessionActive = true;
        lane.phase = MatchPhase::sighting;
        tarvex::training::Shot shot;
        shot.score = 9;
        shot.decimalScore = 9.8;
        // Sighting has no shot limit to show, only a count. The score covers both shots: 2 * 9 =
        // 18 and 2 * 9.8 = 19.6.
        lane.sightingShots = ShotList(std::vector<tarvex::training::Shot> { shot, shot });
        QCOMPARE(laneProgressText(lane), QStringLiteral("2 shots"));
        QCOMPARE(laneProgressScore(lane), QStringLiteral("18 (19.6)"));
        lane.phase = MatchPhase::match;
        lane.matchShots = ShotList(std::vector<tarvex::training::Shot> { shot });
        // Count and totals are set by hand beside the shot list, as nothing here keeps them in
        // step. The 60 in "1/60" comes from the match60 session type.
        lane.matchShotCount = 1;
        lane.totalScoreInt = 9;
        lane.totalScore = 9.8;
        QCOMPARE(laneProgressText(lane), QStringLiteral("1/60"));
        // With decimal scoring on, the decimal total stands alone, without the integer score in
        // front.
        lane.useDecimal = true;
        QCOMPARE(laneProgressScore(lane), QStringLiteral("9.8"));
        // Shots the lane kept aside are told beside its count; the score stays that of the counted ones.
        QCOMPARE(laneUncountedText(lane), QString());
        lane.uncountedShots = 2;
        QCOMPARE(laneProgressText(lane), QStringLiteral("1/60 +2 not counted"));
        QCOMPARE(laneUncountedText(lane), QStringLiteral("+2 not counted"));
        QCOMPARE(laneProgressScore(lane), QStringLiteral("9.8"));
    }

    // No sync state means no tooltip. The two others name the state and what a tap does: recheck
    // while pending, resync when behind.
    void syncChipTooltips()
    {
        QVERIFY(syncChipTooltip(LaneSyncStatus::none).isEmpty());
        QCOMPARE(syncChipTooltip(LaneSyncStatus::pending),
            QStringLiteral("Waiting for Lane Display ack — tap to recheck"));
        QCOMPARE(
            syncChipTooltip(LaneSyncStatus::behind), QStringLiteral("Lane Display behind — tap to resync"));
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_LaneCardModel)
#include "tst_lane_card_model.moc"
