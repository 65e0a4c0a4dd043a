/*
 * Fills a FinalsShotRecords in one of two ways, live through addShootOff or from stored shots
 * through rebuild, and compares the JSON text that shootOffsForLane gives for lane 4. Each data
 * row carries its own fill function and the exact texts expected, so key order and number format
 * count as well as which keys are present.
 */
#include "competition/finals/finals_shot_records.h"
#include "training/shot.h"

#include <QTest>

#include <functional>

#include "tests/support/test_runner.h"

using namespace tarvex::finals;
using tarvex::Json;

namespace
{

using Fill = std::function<void(FinalsShotRecords&)>;

tarvex::training::Shot shotAt(double x, double y, double decimal)
{
    tarvex::training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    return shot;
}

FinalsEntry entryOnLane(const QString& id, int lane)
{
    FinalsEntry entry;
    entry.id = id;
    entry.lane = lane;
    return entry;
}

FinalsShot storedShootOff(const QString& entryId, std::optional<double> x, std::optional<int> round)
{
    FinalsShot shot;
    shot.entryId = entryId;
    shot.decimalScore = 10.2;
    shot.x = x;
    shot.y = x;
    shot.isShootOff = true;
    shot.afterShot = 24;
    shot.soRound = round;
    return shot;
}

} // namespace

// QVariant needs this to carry a Fill through addColumn and QFETCH. The macro specialises a
// template of the global namespace, so it stands outside the unnamed one.
Q_DECLARE_METATYPE(Fill)

// The shoot-off shots a lane's display is given in its snapshot: what a shot lacks is left out,
// never sent as null.
class tst_FinalsShotRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLaneGetsItsShootOffsWithOnlyTheKeysTheyHave_data()
    {
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QStringList>("lane4");
        QTest::newRow("no shoot-off") << Fill([](FinalsShotRecords&) {}) << QStringList {};
        QTest::newRow("another lane's only")
            << Fill([](FinalsShotRecords& records) { records.addShootOff(5, 24, 1, shotAt(1.0, 2.0, 10.1)); })
            << QStringList {};
        QTest::newRow("live, with its round") << Fill([](FinalsShotRecords& records) {
            records.addShootOff(4, 24, 1, shotAt(1.5, -2.0, 10.4));
            records.addShootOff(5, 24, 1, shotAt(0.0, 0.0, 10.9));
        }) << QStringList { R"({"afterShot":24,"round":1,"score":10.4,"x":1.5,"y":-2.0})" };
        QTest::newRow("live, without a round") << Fill([](FinalsShotRecords& records) {
            records.addShootOff(4, 24, std::nullopt, shotAt(1.5, -2.0, 10.4));
        }) << QStringList { R"({"afterShot":24,"score":10.4,"x":1.5,"y":-2.0})" };
        // Stored shots name an entry, not a lane, so the entries passed alongside tie e4 to lane
        // 4. The e5 shot, which has a position, must not turn up in the result.
        QTest::newRow("resumed, without a position") << Fill([](FinalsShotRecords& records) {
            records.rebuild({ storedShootOff(QStringLiteral("e4"), std::nullopt, 2),
                                storedShootOff(QStringLiteral("e5"), 1.0, 2) },
                { entryOnLane(QStringLiteral("e4"), 4), entryOnLane(QStringLiteral("e5"), 5) });
        }) << QStringList { R"({"afterShot":24,"round":2,"score":10.2})" };
    }
    void aLaneGetsItsShootOffsWithOnlyTheKeysTheyHave()
    {
        QFETCH(Fill, fill);
        QFETCH(QStringList, lane4);
        FinalsShotRecords records;
        fill(records);
        QStringList rows;
        for (const Json& row : records.shootOffsForLane(4)) {
            rows.append(QString::fromStdString(row.dump()));
        }
        QCOMPARE(rows, lane4);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsShotRecords)
#include "tst_finals_shot_records.moc"
