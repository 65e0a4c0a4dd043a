/*
 * Checks how a finalist's sighters, match shots and shoot-off rows are turned into the cards of a
 * series strip, and how the strip widget shows them. The helpers build input whose scores follow
 * from the shot number, so expected rows and totals can be worked out by hand, and flatten cards
 * into string lists that compare in one step. The card tests call seriesStripCards directly and
 * need no window. The later tests build a SeriesStrip, first to look at its empty state, then in a
 * shown window for scrolling and a picture comparison.
 */
#include "range/finals_ui/series_strip.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "console_palette.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

namespace series_strip_test
{

using tarvex::Json;
using tarvex::finals::FinalsLaneShot;
using tarvex::range::finals_ui::StripCard;
using tarvex::range::finals_ui::StripRow;

// Shots count from 1, so the default dnfAt of 0 matches none of them. The tenths follow the last
// digit of the shot number: shot 9 scores 10.9, shot 10 falls back to 10.0 and shot 11 gives 10.1.
// Changing this formula changes the expected values and totals in the tests below.
QList<FinalsLaneShot> matchShots(int count, int dnfAt = 0)
{
    QList<FinalsLaneShot> shots;
    for (int i = 1; i <= count; ++i) {
        FinalsLaneShot shot;
        shot.s = i == dnfAt ? 0.0 : 10.0 + (i % 10) / 10.0;
        shot.d = i == dnfAt;
        shots.append(shot);
    }
    return shots;
}

// Sighters score from 9.1 upwards, below the 10.x of the first match shots, so a sighter that
// lands on a match card shows up in the compared values.
QList<tarvex::training::Shot> sighters(int count)
{
    QList<tarvex::training::Shot> shots;
    for (int i = 1; i <= count; ++i) {
        tarvex::training::Shot shot;
        shot.decimalScore = 9.0 + i / 10.0;
        shot.type = tarvex::training::ShotType::sighting;
        shots.append(shot);
    }
    return shots;
}

// An empty optional leaves its key out of the object altogether rather than writing a null, which
// is how the tests describe a shoot-off with no known place or no score yet.
Json soRow(std::optional<int> afterShot, std::optional<double> score, int round = 1)
{
    Json row = Json::object();
    row["lane"] = 3;
    if (afterShot) {
        row["afterShot"] = *afterShot;
    }
    row["round"] = round;
    if (score) {
        row["score"] = *score;
    }
    return row;
}

QStringList labelsOf(const QList<StripCard>& cards)
{
    QStringList labels;
    for (const StripCard& card : cards) {
        labels.append(card.label);
    }
    return labels;
}

// Joins number and value with a colon, so a row with neither a shot number nor a score reads ":–",
// while a numbered row still waiting for its shot reads "12:–".
QStringList valuesOf(const StripCard& card)
{
    QStringList values;
    for (const StripRow& row : card.rows) {
        values.append(row.number + QLatin1Char(':') + row.value);
    }
    return values;
}

} // namespace series_strip_test

using namespace series_strip_test;

class tst_SeriesStrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The card column is an index into the expected labels and picks the one card whose rows and
    // total are compared; the labels are compared for the whole strip.
    void cardsFollowTheShots_data()
    {
        QTest::addColumn<int>("sighterCount");
        QTest::addColumn<int>("shotCount");
        QTest::addColumn<QList<Json>>("rows");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("card");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("total");

        // Sighters 6 and 7 spill onto the second card, 9.6 + 9.7 = 19.3. Its three spare rows
        // carry no number, unlike the spare rows of a match card.
        QTest::newRow("seven sighters, no match shot")
            << 7 << 0 << QList<Json> {} << QStringList { "SGT", "SGT+" } << 1
            << QStringList { "6:9.6", "7:9.7", ":–", ":–", ":–" } << "19.3";
        QTest::newRow("ten shots") << 0 << 10 << QList<Json> {} << QStringList { "S1", "S2" } << 1
                                   << QStringList { "6:10.6", "7:10.7", "8:10.8", "9:10.9", "10:10.0" }
                                   << "53.0";
        QTest::newRow("the eleventh shot opens 11–15")
            << 0 << 11 << QList<Json> {} << QStringList { "S1", "S2", "11–15" } << 2
            << QStringList { "11:10.1", "12:–", "13:–", "14:–", "15:–" } << "10.1";
        QTest::newRow("24 shots end on four rows")
            << 0 << 24 << QList<Json> {} << QStringList { "S1", "S2", "11–15", "16–20", "21–24" } << 4
            << QStringList { "21:10.1", "22:10.2", "23:10.3", "24:10.4" } << "41.0";
        // Shot 12 lies inside the 11–15 block. The block is not split; the shoot-off card comes
        // after it, and its total stays empty.
        QTest::newRow("shoot-off after shot 12 follows 11–15")
            << 0 << 12 << QList<Json> { soRow(12, 10.4) } << QStringList { "S1", "S2", "11–15", "SO" } << 3
            << QStringList { "R1:10.4", "R2:–" } << "";
        // Shots 11 and 12 are already fired, yet the shoot-off goes before their card: afterShot
        // decides the place, not the order of arrival.
        QTest::newRow("shoot-off after shot 10 follows S2")
            << 0 << 12 << QList<Json> { soRow(10, 9.9) } << QStringList { "S1", "S2", "SO", "11–15" } << 2
            << QStringList { "R1:9.9", "R2:–" } << "";
        QTest::newRow("three rounds in one block show the first two")
            << 0 << 12 << QList<Json> { soRow(12, 10.4, 1), soRow(12, 9.1, 2), soRow(12, 10.9, 3) }
            << QStringList { "S1", "S2", "11–15", "SO" } << 3 << QStringList { "R1:10.4", "R2:9.1" } << "";
        QTest::newRow("a shoot-off of no known place goes last, a row without score reads –")
            << 0 << 10 << QList<Json> { soRow(std::nullopt, std::nullopt) } << QStringList { "S1", "S2", "SO" } << 2
            << QStringList { "R1:–", "R2:–" } << "";
        QTest::newRow("sighters come first")
            << 3 << 6 << QList<Json> {} << QStringList { "SGT", "S1", "S2" } << 0
            << QStringList { "1:9.1", "2:9.2", "3:9.3", ":–", ":–" } << "27.6";
    }

    void cardsFollowTheShots()
    {
        QFETCH(int, sighterCount);
        QFETCH(int, shotCount);
        QFETCH(QList<Json>, rows);
        QFETCH(QStringList, labels);
        QFETCH(int, card);
        QFETCH(QStringList, values);
        QFETCH(QString, total);
        // No current block is passed here, as marking has its own test.
        const QList<StripCard> cards
            = tarvex::range::finals_ui::seriesStripCards(sighters(sighterCount), matchShots(shotCount), std::nullopt, rows);
        QCOMPARE(labelsOf(cards), labels);
        QCOMPARE(valuesOf(cards.at(card)), values);
        QCOMPARE(cards.at(card).total, total);
    }

    void aDnfReadsRedAndCountsNothing()
    {
        const QList<StripCard> cards
            = tarvex::range::finals_ui::seriesStripCards({}, matchShots(4, 2), std::nullopt, {});
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.at(0).rows.at(1).value, QStringLiteral("DNF"));
        QCOMPARE(cards.at(0).rows.at(1).tone, StripRow::Tone::red);
        QCOMPARE(cards.at(0).rows.at(0).tone, StripRow::Tone::white);
        // Row 4 is the fifth shot, not fired yet: the card keeps its five rows, and the waiting
        // one is grey.
        QCOMPARE(cards.at(0).rows.at(4).tone, StripRow::Tone::grey);
        // 10.1 + 10.3 + 10.4.
        QCOMPARE(cards.at(0).total, QStringLiteral("30.8"));
    }

    void onlyTheCurrentMatchCardIsMarked()
    {
        // The 1 counts match blocks from zero, not cards. With sighters in front the cards start
        // SGT, S1, S2, so using it as a card index would mark S1 instead of S2.
        const QList<StripCard> cards = tarvex::range::finals_ui::seriesStripCards(
            sighters(2), matchShots(12), 1, { soRow(7, 10.0) });
        QStringList marked;
        for (const StripCard& one : cards) {
            if (one.current) {
                marked.append(one.label);
            }
        }
        QCOMPARE(marked, QStringList { "S2" });
    }

    void nothingToShowReadsNoShotsYet()
    {
        tarvex::range::finals_ui::SeriesStrip strip({}, {}, std::nullopt, {});
        auto* empty = strip.findChild<QLabel*>(QStringLiteral("seriesStripEmpty"));
        // Stops the test here if the label is missing, before the pointer is used.
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No shots yet"));
        QVERIFY(strip.cards().isEmpty());
    }

    void aNarrowStripScrollsWithItsTotalsInView_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("room for every card") << 720 << false;
        QTest::newRow("narrower than the cards") << 300 << true;
    }

    void aNarrowStripScrollsWithItsTotalsInView()
    {
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        QWidget window;
        window.resize(width, 200);
        auto* column = new QVBoxLayout(&window);
        // The window becomes the strip's parent and deletes it when the test ends. The DNF at shot
        // 9 and the two shoot-off rounds put each kind of card except SGT+ into the strip.
        column->addWidget(new tarvex::range::finals_ui::SeriesStrip(
            sighters(6), matchShots(13, 9), 2, { soRow(12, 10.4), soRow(12, 9.8, 2) }, &window));
        column->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Gives the event loop time to finish laying out, since the scroll bar's range and the
        // card geometry are read next.
        QTest::qWait(30);
        auto* area = window.findChild<QScrollArea*>(QStringLiteral("seriesStripScroll"));
        QVERIFY(area);
        // A bar only when the cards do not fit, and then below them: every card, totals included,
        // stands whole above it.
        QCOMPARE(area->horizontalScrollBar()->isVisible(), scrolls);
        QCOMPARE(area->horizontalScrollBar()->maximum() > 0, scrolls);
        // Only direct children are taken, because a nested widget's geometry is relative to its
        // own parent and could not be compared with the viewport. QRect::bottom() is top + height
        // - 1, so a card 100 high at the top ends at 99 and just fits a viewport of 100.
        for (auto* card : area->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(card->geometry().bottom() < area->viewport()->height(),
                qPrintable(QStringLiteral("card ends at %1 in %2")
                               .arg(card->geometry().bottom())
                               .arg(area->viewport()->height())));
        }
    }

    void aFinalistsWholeFinalAtAGlance()
    {
        QWidget window;
        // Palette, background fill and size are fixed because they all affect the grabbed pixels
        // that are compared with series_strip.png.
        window.setPalette(tarvex::range::finals_ui::test::consolePalette());
        window.setAutoFillBackground(true);
        window.resize(720, 150);
        auto* strip = new tarvex::range::finals_ui::SeriesStrip(
            sighters(6), matchShots(13, 9), 2, { soRow(12, 10.4), soRow(12, 9.8, 2) }, &window);
        // No layout is used here, so the strip has to be given its geometry by hand to fill the
        // window.
        strip->setGeometry(0, 0, 720, 150);
        window.show();
        QTest::qWait(30);
        const QString mismatch = tarvex::test::referencePictureMismatch(
            window.grab().toImage(), tarvex::test::testDataPath(QStringLiteral("series_strip.png")));
        // An empty string means the pictures match; otherwise the text becomes the failure
        // message.
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
TARVEX_TEST_MAIN(tst_SeriesStrip)
#include "tst_series_strip.moc"
