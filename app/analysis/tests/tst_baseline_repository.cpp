/*
 * Checks how a compressed, scrambled baseline pack becomes lookup tables, and what the lookups
 * answer at the borders of those tables. Bytes reach the repository through a reader callable, so
 * a test can feed it good or damaged packs built in memory. The coaching service loads the
 * repository in its init step and logs the outcome, so those tests judge a load by the log and by
 * readiness. The lookup test loads the repository directly, and until that load has run a tier
 * lookup has nothing but its "unknown" answer.
 */
#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/mentorix_service.h"
#include "platform/gzip.h"
#include "shell/data_pack_reader.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using storage::test::run;
using training::EventType;

namespace
{

// Compression comes first and scrambling second, so a reader has to undo them in the opposite
// order. The unscrambling function does the scrambling here, which relies on a second pass with
// the same key giving back the input.
QByteArray packOf(const QByteArray& text, const QByteArray& key = shell::dataPackKey())
{
    // The length 4 is needed because the literal holds zero bytes: without it QByteArray would
    // stop at the first one and the header would be three bytes short.
    return QByteArrayLiteral("TXC1") + QByteArray("\x01\x00\x00\x00", 4)
        + shell::unscramblePackPayload(gzipCompress(text), key);
}

// A small document with the edges the tests look at.
QByteArray handMade()
{
    // The gaps are deliberate inputs for the lookups: mean_radius_from_mpi_mm has no p95, one
    // count is a fraction and another is left out, series_4 has no mean, and the rifle tier has no
    // min_score. Filling one in changes what lookupsKeepTheirEdges expects.
    const Json document = Json::parse(R"({
      "version": "test-7",
      "total_shots_analyzed": 1200,
      "events": {
        "AP_M": { "qualification": {
          "total_score": { "p10": 550, "p25": 560, "p50": 570, "p75": 578, "p90": 584, "p95": 587 },
          "group_size_mm": { "p10": 30, "p25": 36, "p50": 44, "p75": 52, "p90": 60, "p95": 66 },
          "mean_radius_from_mpi_mm": { "p10": 10, "p25": 12, "p50": 15, "p75": 18, "p90": 21 },
          "shot_interval_seconds": { "p10": 38, "p25": 46, "p50": 55, "p75": 66, "p90": 80 },
          "score_to_group_size": { "above_585": { "avg_group_size": 31, "median_group_size": 29.5, "count": 12.7 },
                                   "580_585": { "avg_group_size": 35.5, "median_group_size": 34 } },
          "series_fatigue": { "series_1": { "mean": 95.5 }, "series_3": { "mean": 95.1 }, "series_4": {} },
          "clock_position_pct": { "3": 9.5 },
          "shot_sequence_momentum": { "integer_scoring": { "avg_after_10": 9.4 } } } },
        "AR_W": { "qualification": {
          "score_to_group_size": { "600_610": { "avg_group_size": 14.8, "median_group_size": 14.4, "count": 3 },
                                   "below_600": { "avg_group_size": 18, "median_group_size": 17.5 } } } }
      },
      "performance_tiers": {
        "AP": { "qualification": {
          "elite": { "min_score": 585.9, "description": "Elite" },
          "world_class": { "min_score": 578, "description": "World class" },
          "national": { "min_score": 560, "description": "National" } } },
        "AR": { "qualification": { "competitive": { "description": "Anyone" } } }
      }
    })");
    return QByteArray::fromStdString(document.dump());
}

// The bytes are captured by value, so the reader stays valid after the argument is gone and gives
// the same pack at each call.
BaselineRepository::PackReader reader(QByteArray bytes)
{
    return [bytes] { return bytes; };
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds its own repository, so no loaded state passes between them.
class tst_BaselineRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedPackLoads()
    {
        BaselineRepository baselines;
        MentorixService coach(baselines);
        test::LogCapture log;
        QVERIFY(!run(coach.initMentorixService())->error);
        QVERIFY(coach.isReady());
        QVERIFY(log.contains(QStringLiteral("Mentorix: Service initialized (baselines v1.2.1-sample)")));
        for (const auto& [event, male] : { std::pair { EventType::airPistol10m, true }, { EventType::airPistol10m, false },
                 { EventType::airRifle10m, true }, { EventType::airRifle10m, false } }) {
            QVERIFY(baselines.hasEventBaselines(event, male));
            QVERIFY(baselines.baselineShotInterval(event, male));
            // The score 570 lies in different bands by event: for air rifle it falls in below_600,
            // for air pistol in a band under 580_585. Both must be filled for men and women.
            QVERIFY(baselines.baselineGroupSizeForScore(event, male, 570));
        }
        QCOMPARE(baselines.baselineTier(EventType::airRifle10m, 640).key, QStringLiteral("elite"));
    }

    void badPacksFailAndTheNextInitRetries_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QByteArray good = packOf(handMade());
        // Half the bytes still include the whole eight-byte header, so the failure comes from the
        // cut payload and not from the header check.
        QTest::newRow("truncated") << good.left(good.size() / 2) << QString();
        // The header is right and only the payload is wrong: undoing it with the usual key does
        // not give back the gzip data.
        QTest::newRow("scrambled with another key") << packOf(handMade(), QByteArray(32, 'k')) << QString();
        // This payload unpacks and parses, so it gets as far as the check on the JSON type. Rows
        // with a fixed error text pin that text; the others pin only the log prefix.
        QTest::newRow("not an object") << packOf("[1, 2, 3]") << QStringLiteral("the baselines are not a JSON object");
        QTest::newRow("not JSON") << packOf("{\"version\": ") << QString();
        QTest::newRow("no pack") << QByteArray("plain") << QStringLiteral("Not a TXC1 asset");
    }
    void badPacksFailAndTheNextInitRetries()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QByteArray current = bytes;
        int reads = 0;
        // The captures are by reference so that the test can swap the pack between two inits and
        // count how often it is really read.
        BaselineRepository baselines([&] {
            ++reads;
            return current;
        });
        MentorixService coach(baselines);
        test::LogCapture log;
        run(coach.initMentorixService());
        QCOMPARE(log.count(QStringLiteral("Mentorix: Failed to load baselines  -  ") + error), 1);
        QVERIFY(!coach.isReady());
        QCOMPARE(baselines.baselinesVersion(), QStringLiteral("unknown"));
        // The same repository and service are used again: a failed load must not be remembered, or
        // the good pack would never be read.
        current = packOf(handMade());
        run(coach.initMentorixService());
        QVERIFY(coach.isReady());
        // The document has no session count, and the log line prints null for it where a load
        // might otherwise have failed.
        QVERIFY(log.contains(QStringLiteral("Mentorix: Baselines vtest-7 loaded (1200 shots, null sessions)")));
        QVERIFY(log.contains(QStringLiteral("Mentorix: Service initialized (baselines vtest-7)")));
        run(coach.initMentorixService());
        // One read failed and one succeeded; the third init finds the baselines loaded and reads
        // nothing. It still logs that the service is initialized, hence two such lines.
        QCOMPARE(reads, 2);
        QCOMPARE(log.count(QStringLiteral("Mentorix: Service initialized (baselines vtest-7)")), 2);
    }

    void lookupsKeepTheirEdges()
    {
        BaselineRepository baselines(reader(packOf(handMade())));
        // Once loaded, 590 would be elite, since it is over 585.9. Before the load there is no
        // table to compare with.
        QCOMPARE(baselines.baselineTier(EventType::airPistol10m, 590).key, QStringLiteral("unknown"));
        run(baselines.loadBaselines());
        QVERIFY(baselines.isLoaded());

        QCOMPARE(BaselineRepository::baselineEventKey(EventType::airRifle10m, false), std::optional<QString>("AR_W"));
        QCOMPARE(BaselineRepository::baselineEventKey(EventType::rifleProne50m, true), std::nullopt);
        // A 50 m event has no baselines: every lookup gives none, the percentile 50.
        QCOMPARE(baselines.baselinePercentile(EventType::rifleProne50m, true, "total_score", 600), std::optional<int>(50));
        QVERIFY(!baselines.baselineShotInterval(EventType::rifleProne50m, true));
        QVERIFY(!baselines.qualificationBaselines(EventType::rifleProne50m, true));

        const auto percentile = [&](const char* metric, double value) {
            return baselines.baselinePercentile(EventType::airPistol10m, true, QString::fromLatin1(metric), value);
        };
        // For group size, smaller is better, so the scale is turned round: 36 equals p25 and ranks
        // 80, while 70 is beyond p95 (66) and ranks 3. For total_score, 578 equals p75 and also
        // ranks 80. A value equal to an edge gets the better rank.
        QCOMPARE(percentile("group_size_mm", 36), std::optional<int>(80));
        QCOMPARE(percentile("group_size_mm", 70), std::optional<int>(3));
        QCOMPARE(percentile("total_score", 578), std::optional<int>(80));
        QCOMPARE(percentile("total_score", 549.9), std::optional<int>(5));
        QCOMPARE(percentile("total_score", 587), std::optional<int>(97));
        // A metric that is present but lacks p95 gives no answer at all, whereas an unknown metric
        // gives the neutral 50. Callers have to handle both.
        QCOMPARE(percentile("mean_radius_from_mpi_mm", 11), std::nullopt);
        QCOMPARE(percentile("no_such_metric", 11), std::optional<int>(50));

        // The lower bound of a band belongs to it: 585.0 is in above_585 and 584.9 drops to
        // 580_585. The lookups below use these keys, so they must match the names in the document.
        QCOMPARE(BaselineRepository::scoreBandKey(EventType::airPistol10m, 585.0), QStringLiteral("above_585"));
        QCOMPARE(BaselineRepository::scoreBandKey(EventType::airPistol10m, 584.9), QStringLiteral("580_585"));
        QCOMPARE(BaselineRepository::scoreBandKey(EventType::airPistol10m, 539.9), QStringLiteral("below_540"));
        QCOMPARE(BaselineRepository::scoreBandKey(EventType::airRifle10m, 600.0), QStringLiteral("600_610"));
        QCOMPARE(BaselineRepository::scoreBandKey(EventType::airRifle10m, 599.9), QStringLiteral("below_600"));
        // The count 12.7 is cut to 12, not rounded to 13, and a missing count reads as 0 without
        // losing the band.
        QCOMPARE(baselines.baselineGroupSizeForScore(EventType::airPistol10m, true, 585.0)->count, 12);
        QCOMPARE(baselines.baselineGroupSizeForScore(EventType::airPistol10m, true, 584.9)->count, 0);
        QCOMPARE(baselines.baselineGroupSizeForScore(EventType::airRifle10m, false, 600.0)->avgGroupSize, 14.8);
        QCOMPARE(baselines.baselineGroupSizeForScore(EventType::airRifle10m, false, 599.9)->avgGroupSize, 18.0);
        QVERIFY(!baselines.baselineGroupSizeForScore(EventType::airPistol10m, true, 560));

        // min_score is whole when a tier is looked up: 585.9 reads as 585.
        QCOMPARE(baselines.baselineTier(EventType::airPistol10m, 585.0),
            (TierInfo { QStringLiteral("Elite"), 585, QStringLiteral("elite") }));
        QCOMPARE(baselines.baselineTier(EventType::airPistol10m, 578.0).key, QStringLiteral("world_class"));
        // 500 is under the lowest pistol threshold, 560, so the answer is a tier that the document
        // does not list, with minimum 0.
        QCOMPARE(baselines.baselineTier(EventType::airPistol10m, 500.0),
            (TierInfo { QStringLiteral("Developing shooter"), 0, QStringLiteral("developing") }));
        // A tier without min_score takes every score.
        QCOMPARE(baselines.baselineTier(EventType::airRifle10m, 100.0).key, QStringLiteral("competitive"));
        // ... and as a real when the gap is computed.
        const std::optional<NextTierGap> gap = baselines.nextTierGap(EventType::airPistol10m, 580.0);
        QVERIFY(gap);
        QCOMPARE(gap->key, QStringLiteral("elite"));
        // 585.9 - 580 is 5.9; the whole threshold 585 would give 5. The tolerance absorbs the
        // rounding of binary fractions.
        QVERIFY(std::abs(gap->gap - 5.9) < 1e-9);
        QVERIFY(!baselines.nextTierGap(EventType::airPistol10m, 590.0));
        // The national tier's next step up is not in the table.
        QVERIFY(!baselines.nextTierGap(EventType::airPistol10m, 565.0));

        const auto fatigue = baselines.seriesFatigueBaseline(EventType::airPistol10m, true);
        // series_2 is absent and series_4 has no mean; both are left out instead of being given as
        // zero.
        QCOMPARE(fatigue->keys(), QList<int>({ 1, 3 }));
        const auto clock = baselines.clockPositionBaseline(EventType::airPistol10m, true);
        // The clock always has its twelve positions, although the document gives only position 3;
        // the others read 0.
        QCOMPARE(clock->size(), 12);
        QCOMPARE(clock->value(3), 9.5);
        QCOMPARE(clock->value(4), 0.0);
        const auto momentum = baselines.shotSequenceMomentum(EventType::airPistol10m, true);
        QCOMPARE(momentum->avgAfter10, std::optional<double>(9.4));
        // A missing figure inside the block is empty on its own, while a missing block, as for
        // AR_W below, makes the whole result empty.
        QVERIFY(!momentum->avgAfter9);
        QVERIFY(!baselines.shotSequenceMomentum(EventType::airRifle10m, false));
    }
};

// The class is defined in a .cpp file, so the generated .moc file has to be included here to
// supply the meta-object through which QtTest finds the slots.
TARVEX_TEST_GUILESS_MAIN(tst_BaselineRepository)
#include "tst_baseline_repository.moc"
