/*
 * Checks how focus rows, curves and session records are narrowed to what surrounds one shot, and
 * how the results are worded. Small helpers build session rows and turn date text into
 * milliseconds, while the focus rows are spelled out in the tests around one fixed break time.
 * Where a slot has a partner ending in _data, Qt Test fills the table from that partner and then
 * runs the slot once per row, so column names and types must agree with the QFETCH lines. The
 * tests share no mutable state and can run in any order.
 */
#include "biometrics/analysis/focus_around_shot.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

constexpr qint64 kBreakMs = 5'000'000;

Json sessionRow(const QString& id, const QString& start, const std::optional<QString>& lastUpdated)
{
    Json row { { "id", id.toStdString() }, { "startTime", start.toStdString() } };
    // The key is left out entirely when there is no value, so the lookup meets a row without an
    // end time rather than a null one.
    if (lastUpdated) {
        row["lastUpdated"] = lastUpdated->toStdString();
    }
    return row;
}

qint64 msOf(const QString& text)
{
    // Qt reads ISO text without an offset as local time, so the spans computed from it are local
    // times as well.
    return QDateTime::fromString(text, Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

class tst_FocusAroundShot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowEdges_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<int>("values");
        QTest::newRow("exactly 10 s before") << kBreakMs - 10000 << 3;
        QTest::newRow("10.001 s before") << kBreakMs - 10001 << 2;
    }
    void windowEdges()
    {
        QFETCH(qint64, first);
        QFETCH(int, values);
        // Of the four rows, the one without a timestamp must be dropped, so 3 values remain when
        // the first row is exactly 10 s early and 2 when it is 1 ms earlier still. The row 100 ms
        // after the break stays in both cases.
        const QList<Json> rows { Json { { "timestamp", first }, { "focus", 40 }, { "alpha", 5 } },
            Json { { "timestamp", kBreakMs }, { "focus", 60 } }, Json { { "timestamp", kBreakMs + 100 }, { "focus", 70 } },
            Json { { "focus", 90 } } };
        const std::optional<FocusShotWindow> window = focusWindowFromRows(rows, { kBreakMs, kBreakMs - 20000 }, kBreakMs);
        QVERIFY(window);
        QCOMPARE(window->curve.size(), values);
        // The break is the last row at or before the shot.
        QCOMPARE(window->breakIndex, values - 2);
        // The blink at the break is kept and the one 20 s earlier falls outside the window.
        QCOMPARE(window->blinksRel.size(), 1);
    }

    void singleRowGivesNoWindow()
    {
        QVERIFY(!focusWindowFromRows({ Json { { "timestamp", kBreakMs }, { "focus", 60 } } }, {}, kBreakMs));
    }

    void curveBreakIsNearest()
    {
        // The samples arrive out of order and must come back sorted by time, without the one 20 s
        // early. Both remaining samples are 300 ms from the shot, and the tie goes to the earlier
        // one, index 0.
        const std::optional<CurveAroundShot> curve
            = focusCurveAroundShot({ { kBreakMs + 300, 3.0 }, { kBreakMs - 300, 1.0 }, { kBreakMs - 20000, 9.0 } }, kBreakMs);
        QVERIFY(curve);
        QCOMPARE(curve->values, QList<double>({ 1.0, 3.0 }));
        QCOMPARE(curve->breakIndex, 0);
        QVERIFY(!focusCurveAroundShot({ { kBreakMs, 1.0 } }, kBreakMs));
    }

    void summaryTexts_data()
    {
        QTest::addColumn<QList<double>>("averages");
        QTest::addColumn<int>("trend");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<double> {} << int(FocusTrendKind::stable) << QStringLiteral("No focus data available");
        QTest::newRow("two sessions") << QList<double> { 70, 74 } << int(FocusTrendKind::stable) << QStringLiteral("Focus: 72% avg");
        // The last five average 57.2 and all eight average 54.5. The difference of 2.7 is printed
        // as +3, yet the trend kind is still stable.
        QTest::newRow("rounded 3 stays stable") << QList<double> { 50, 50, 50, 57.2, 57.2, 57.2, 57.2, 57.2 }
                                                << int(FocusTrendKind::stable)
                                                << QStringLiteral("→ Focus: 57% avg (+3% recent trend)");
        // The last five average 60 against 68.9 for all nine, which gives -8.9 and prints as -9.
        QTest::newRow("declining") << QList<double> { 80, 80, 80, 80, 60, 60, 60, 60, 60 } << int(FocusTrendKind::declining)
                                   << QStringLiteral("↓ Focus: 60% avg (-9% recent trend)");
    }
    void summaryTexts()
    {
        QFETCH(QList<double>, averages);
        QFETCH(int, trend);
        QFETCH(QString, text);
        const FocusSummary summary = focusSummaryText(averages);
        QCOMPARE(int(summary.trend), trend);
        QCOMPARE(summary.text, text);
    }

    void sessionMatching_data()
    {
        QTest::addColumn<qint64>("spanStart");
        QTest::addColumn<QString>("matched");
        const QString start = QStringLiteral("2026-03-01T10:00:00.000");
        // Without lastUpdated the session counts until 12:00, widened to 13:00.
        QTest::newRow("59 min before the start") << msOf(start) - 59 * 60000 << QStringLiteral("a");
        QTest::newRow("2 h 59 min after the start") << msOf(start) + 179 * 60000 << QStringLiteral("a");
        QTest::newRow("3 h 1 min after the start") << msOf(start) + 181 * 60000 << QString();
        QTest::newRow("61 min before the start") << msOf(start) - 61 * 60000 << QString();
    }
    void sessionMatching()
    {
        QFETCH(qint64, spanStart);
        QFETCH(QString, matched);
        // The first row has a start that is no date and must be passed over without ending the
        // search. Rows a and b start together, but b runs until 20:00, so it also covers the times
        // at which a is expected.
        const QList<Json> rows { sessionRow(QStringLiteral("broken"), QStringLiteral("yesterday"), std::nullopt),
            sessionRow(QStringLiteral("a"), QStringLiteral("2026-03-01T10:00:00.000"), std::nullopt),
            sessionRow(QStringLiteral("b"), QStringLiteral("2026-03-01T10:00:00.000"), QStringLiteral("2026-03-01T20:00:00.000")) };
        const std::optional<Json> found = sessionForTimeSpan(rows, spanStart, spanStart);
        if (matched.isEmpty()) {
            // At 13:01 row b still covers the span, so a result is allowed here as long as it is
            // not a.
            QVERIFY(!found || jsonString(*found, "id") != QLatin1String("a"));
        } else {
            QVERIFY(found);
            QCOMPARE(jsonString(*found, "id"), matched);
        }
    }

    void noteLine()
    {
        // A note of blanks counts as no note, and the coach name is trimmed before use.
        QCOMPARE(noteAndCoachLine(QStringLiteral("   "), QStringLiteral(" Ana ")), std::optional<QString>(QStringLiteral("Coach: Ana")));
        QCOMPARE(noteAndCoachLine(QStringLiteral(" Windy "), QStringLiteral("Ana")),
            std::optional<QString>(QStringLiteral("Windy  ·  Coach: Ana")));
        // With neither part present the result is an empty optional, not an empty string.
        QCOMPARE(noteAndCoachLine(std::nullopt, std::nullopt), std::optional<QString> {});
    }
};

TARVEX_TEST_MAIN(tst_FocusAroundShot)
#include "tst_focus_around_shot.moc"
