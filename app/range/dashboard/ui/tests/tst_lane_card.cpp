#include "players/player.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/lane_card.h"

#include <QTest>

#include "tests/support/picture_compare.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::MatchPhase;

class tst_LaneCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownShotByShotItDrawsWhatAFreshCardDraws_data()
    {
        // The event, session type and phase as their enumerations' numbers.
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("autoZoom");
        // From this shot on the card is another size (0: never).
        QTest::addColumn<int>("resizedFrom");
        const auto number = [](auto value) { return static_cast<int>(value); };
        QTest::newRow("match, into the second series")
            << number(training::EventType::airRifle10m) << number(SessionType::match60)
            << number(MatchPhase::match) << 13 << true << 0;
        QTest::newRow("sighting shots")
            << number(training::EventType::airPistol10m) << number(SessionType::match60)
            << number(MatchPhase::sighting) << 6 << true << 0;
        QTest::newRow("unlimited practice, fixed zoom")
            << number(training::EventType::airRifle10m) << number(SessionType::unlimited)
            << number(MatchPhase::match) << 7 << false << 0;
        // The zoom the same before and after the new series: only the shots tell the series apart.
        QTest::newRow("match at a fixed zoom, into the second series")
            << number(training::EventType::airRifle10m) << number(SessionType::match60)
            << number(MatchPhase::match) << 14 << false << 0;
        // The face's rounded corners are kept across zoom changes: a new size must not reuse them.
        QTest::newRow("match, zoom changing, the card resized")
            << number(training::EventType::airRifle10m) << number(SessionType::match60)
            << number(MatchPhase::match) << 8 << true << 4;
    }

    void shownShotByShotItDrawsWhatAFreshCardDraws()
    {
        // A card keeps what it drew of the shots that came before; shown one shot after another it
        // must look as a card given only the last state does, across a new series too.
        QFETCH(int, event);
        QFETCH(int, type);
        QFETCH(int, phase);
        QFETCH(int, shots);
        QFETCH(bool, autoZoom);
        QFETCH(int, resizedFrom);
        LaneManager lanes;
        players::Player shooter;
        shooter.id = QStringLiteral("p1");
        shooter.name = QStringLiteral("Anna Berg");
        QVERIFY(lanes.registerVirtualLane(
            1, static_cast<training::EventType>(event), static_cast<SessionType>(type), shooter, false));
        const auto inPhase = static_cast<MatchPhase>(phase);
        lanes.changeLanePhase(1, inPhase);
        QSize size(236, 214);
        LaneCard shown(LaneCardActions {});
        shown.resize(size);
        for (int n = 0; n < shots; ++n) {
            training::Shot hit;
            hit.x = (n % 5) * 1.3 - 2.6 + n * 0.05;
            hit.y = (n % 3) * 1.7 - 1.7;
            hit.score = 10 - n % 3;
            hit.decimalScore = 10.6 - (n % 7) * 0.3;
            hit.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + n);
            if (resizedFrom > 0 && n + 1 == resizedFrom) {
                size = QSize(263, 239);
                shown.resize(size);
            }
            QVERIFY(lanes.addShot(1, hit, inPhase == MatchPhase::sighting));
            LaneCardInputs inputs;
            inputs.laneState = *lanes.lanePointer(1);
            inputs.autoZoom = autoZoom;
            shown.setInputs(inputs);
            const QImage seen = shown.grab().toImage();
            LaneCard fresh(LaneCardActions {});
            fresh.resize(size);
            fresh.setInputs(inputs);
            const tarvex::test::PictureDifference difference
                = tarvex::test::comparePictures(seen, fresh.grab().toImage(), 2);
            QVERIFY(difference.sizesMatch);
            if (difference.differingPixels != 0) {
                QFAIL(qPrintable(QStringLiteral("after shot %1: %2 pixels differ")
                                     .arg(n + 1)
                                     .arg(difference.differingPixels)));
            }
        }
        QCOMPARE(shown.shownShots(), shots);
    }
};

TARVEX_TEST_MAIN(tst_LaneCard)
#include "tst_lane_card.moc"
