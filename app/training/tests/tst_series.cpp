/*
 * Checks the two written forms of a series, the database row and the transfer form, and the ids
 * that new series receive. The form tests share one five-shot series; the differences to watch are
 * key names, how booleans are written and where completion comes from.
 */
#include "tests/support/test_home.h"
#include "training/series.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

// Json has no QTest printer; compare the text forms.
#define QCOMPARE_JSON(actual, expected) QCOMPARE(tarvex::jsonText(actual), tarvex::jsonText(expected))

using namespace tarvex::training;
using tarvex::Json;

class tst_Series : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

    // The totals are set by hand, 5 times 10 and 5 times 10.4, and do not follow if the shots
    // change. The sighting shot is left out of both.
    static Series fiveShotSeries()
    {
        Series series { .id = QStringLiteral("1700000000000"), .index = 2 };
        for (int i = 0; i < 5; ++i) {
            Shot shot;
            shot.score = 10;
            shot.decimalScore = 10.4;
            shot.index = i;
            series.shots.append(shot);
        }
        series.sightingShots.append(Shot { .type = ShotType::sighting });
        series.totalScore = 50;
        series.decimalTotalScore = 52.0;
        return series;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void writesRowForm()
    {
        Series series = fiveShotSeries();
        series.sessionId = QStringLiteral("session-a");
        series.isComplete = true;
        series.startTime = QDateTime(QDate(2025, 1, 2), QTime(10, 0));
        series.undoCount = 3;
        const Json row = series.toMap();
        QStringList keys;
        for (const auto& item : row.items()) {
            keys << QString::fromStdString(item.key());
        }
        // The comparison covers the order of the keys as well as their spelling, including the two
        // written with underscores.
        QCOMPARE(keys,
            QStringList({ "id", "sessionId", "seriesIndex", "totalScore", "decimalTotalScore", "isComplete",
                "startTime", "endTime", "undo_count", "last_undo_time", "position" }));
        QCOMPARE_JSON(row["seriesIndex"], Json(2));
        // The row stores the flag as the number 1, while the transfer form uses a JSON boolean.
        QCOMPARE_JSON(row["isComplete"], Json(1));
        QCOMPARE_JSON(row["startTime"], Json("2025-01-02T10:00:00.000"));
        // An unset time keeps its key and is written as null.
        QVERIFY(row["endTime"].is_null());
        QCOMPARE_JSON(row["undo_count"], Json(3));
        QVERIFY(row["last_undo_time"].is_null());
    }

    void transferFormRecomputesCompletionForTheMode()
    {
        const Series series = fiveShotSeries();
        const Json finals = series.toTransferMap(MatchMode::finals, QStringLiteral("session-b"));
        // The mode decides: 5 shots fill a finals series, but practice needs 10, so the same
        // series is incomplete below.
        QCOMPARE_JSON(finals["isComplete"], Json(true));
        // The session id passed in only fills a gap; a series with its own id keeps it, as the
        // last check shows.
        QCOMPARE_JSON(finals["sessionId"], Json("session-b"));
        QCOMPARE_JSON(finals["index"], Json(2));
        QCOMPARE(finals["shots"].size(), std::size_t(5));
        QCOMPARE(finals["sightingShots"].size(), std::size_t(1));
        QCOMPARE_JSON(finals["shots"][0]["decimalScore"], Json(10.4));

        QCOMPARE_JSON(series.toTransferMap(MatchMode::practice, QString())["isComplete"], Json(false));

        Series own = series;
        own.sessionId = QStringLiteral("own");
        QCOMPARE_JSON(
            own.toTransferMap(MatchMode::practice, QStringLiteral("other"))["sessionId"], Json("own"));
    }

    void newSeriesTakeDistinctMillisecondIds()
    {
        // Taken before the first series is made, so it is a lower limit for the ids.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QList<Series> many;
        for (int i = 0; i < 50; ++i) {
            many.append(Series { .index = i });
        }
        QSet<QString> ids;
        for (const Series& series : many) {
            bool ok = false;
            // A text that is not a number converts to 0 and fails here.
            QVERIFY(series.id.toLongLong(&ok) >= before);
            QVERIFY(ok);
            ids.insert(series.id);
        }
        // The set drops duplicates, so 50 entries mean 50 different ids.
        QCOMPARE(ids.size(), 50);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Series)
#include "tst_series.moc"
