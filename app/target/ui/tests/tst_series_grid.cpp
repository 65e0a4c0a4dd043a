/*
 * Checks a grid of shot cells: its row layout, labels, texts, fills and timed reveals, and that
 * updating it in place ends in the same state as building it anew. Helpers make shots and series,
 * find widgets by object name and flatten a grid into text lines for comparison. The grid works on
 * the test's own series list through a pointer and appends placeholder series to it, so the list
 * must outlive the grid. Reveal times run on a manual ticker that moves only when a test advances
 * it.
 */
#include "target/ui/series_grid.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/manual_ticker.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>
#include <QTest>

using namespace tarvex::target;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::Series;
using tarvex::training::Shot;

namespace
{

// The whole score is cut off, so 9.7 gives 9. The inner ten is passed in and not worked out from
// the score, which lets a test set the two independently.
Shot scored(double decimal, double x = 0, double y = 0, bool innerTen = false)
{
    Shot shot;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.isInnerTen = innerTen;
    shot.x = x;
    shot.y = y;
    return shot;
}

// The key is row and column, both counted from zero, as in "0_5". A cell that does not exist gives
// null, and the layout test uses that to find the end of a row.
QWidget* cell(const SeriesGrid& grid, const QString& key)
{
    return grid.findChild<QWidget*>(QStringLiteral("cell_") + key);
}

QList<QWidget*> rows(const SeriesGrid& grid)
{
    auto* content = grid.findChild<QWidget*>(QStringLiteral("seriesGridRows"));
    QList<QWidget*> found;
    // Only direct children are taken, so nothing nested inside a row passes for a row. The result
    // keeps child order, and tests index it as row order.
    for (QObject* child : content->children()) {
        if (auto* w = qobject_cast<QWidget*>(child);
            w && w->objectName().startsWith(QStringLiteral("series_"))) {
            found.append(w);
        }
    }
    return found;
}

QList<Shot> scores(std::initializer_list<double> decimals)
{
    QList<Shot> shots;
    for (double decimal : decimals) {
        // The position is derived from the score, so equal scores always give equal shots: 10.4
        // lands at 1.04, -0.52. From 10.3 up the shot is an inner ten, so 10.2 is not one.
        shots.append(scored(decimal, decimal / 10.0, -decimal / 20.0, decimal >= 10.3));
    }
    return shots;
}

// Every widget of the rows as it shows: names, places, texts and looks, in child order.
void describeRows(const QWidget* widget, const QString& indent, QStringList& out)
{
    for (const QObject* child : widget->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        // Layouts and other plain objects are children too, but have nothing to show.
        if (!w) {
            continue;
        }
        const QRect g = w->geometry();
        // Geometry is relative to the parent, so a shifted row changes its own line and not those
        // of its cells. isHidden reads the widget's own state, so it does not depend on whether a
        // parent is visible.
        QString line = indent + w->objectName()
            + QStringLiteral(" %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
            + (w->isHidden() ? QStringLiteral(" hidden") : QString());
        // A widget without one of these properties returns an invalid value and adds nothing to
        // its line, so one loop serves cells, totals and plain containers.
        for (const char* name : { "text", "dot", "fill", "time" }) {
            const QVariant value = w->property(name);
            if (value.isValid()) {
                line += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value.toString();
            }
        }
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            line += QStringLiteral(" label=") + label->text();
        }
        // Without its own cursor a widget reports its parent's, so only one set on the widget
        // itself is listed.
        if (w->testAttribute(Qt::WA_SetCursor)) {
            line += QStringLiteral(" cursor=%1").arg(w->cursor().shape());
        }
        out.append(line);
        // The growing indent makes nesting part of the text, so the same widgets under another
        // parent compare as different.
        describeRows(w, indent + QStringLiteral("  "), out);
    }
}

QStringList describe(const SeriesGrid& grid)
{
    QStringList out;
    const auto* scroll = grid.findChild<QScrollArea*>();
    // The scroll area's name ends in the row count, so it goes first and a wrong count shows in
    // the first line.
    out.append(scroll->objectName());
    describeRows(scroll->widget(), QString(), out);
    return out;
}

// One change of the session the grid follows.
struct GridChange {
    const char* name;
    MatchMode mode;
    QList<Series> before;
    int beforeIndex;
    QList<Series> after;
    int afterIndex;
    // These come before inPlace in the aggregate, so an entry that expects a rebuild has to spell
    // out both decimal flags first.
    bool decimalsBefore = false;
    bool decimalsAfter = false;
    // The rows are kept and only brought up to date.
    bool inPlace = true;
};

// Only match shots go into the totals; sighting shots are stored but not summed. Shots of 9.1,
// 10.4 and 8.7 give 27 whole points and 28.2 in decimals. The id and index are left for padded()
// to set.
Series seriesOf(QList<Shot> shots, QList<Shot> sighting = {})
{
    Series series;
    series.shots = shots;
    series.sightingShots = sighting;
    for (const Shot& shot : shots) {
        series.totalScore += shot.score;
        series.decimalTotalScore += shot.decimalScore;
    }
    return series;
}

// Up to the grid's rows, with fixed ids: the grid adds no placeholders of its own.
QList<Series> padded(QList<Series> series, MatchMode mode)
{
    // In practice the row count grows with the series given, while match60 has six rows for this
    // event, so a single match60 series is filled up with five more.
    const int rows = SeriesGrid::rowCountFor(mode, EventType::airRifle10m, series.size());
    // The id depends on the position alone, so the first series is "s0" both before and after a
    // change. Row names contain the series id, and ids that differed between the two lists would
    // make equal grids compare as different.
    for (qsizetype i = 0; i < series.size(); ++i) {
        series[i].id = QStringLiteral("s%1").arg(i);
        series[i].index = static_cast<int>(i);
    }
    while (series.size() < rows) {
        Series placeholder;
        // The size before the append is the position the placeholder will take, so ids and indexes
        // run on without a gap.
        placeholder.id = QStringLiteral("s%1").arg(series.size());
        placeholder.index = static_cast<int>(series.size());
        series.append(placeholder);
    }
    return series;
}

// Each call builds the same entries in the same order. The data function and the test rely on
// that, since only an index passes between them.
QList<GridChange> gridChanges()
{
    // A full row of ten shots, worth 90 in whole points and 94.7 in decimals.
    const QList<Shot> ten = scores({ 9.1, 10.4, 8.7, 10.9, 9.9, 7.2, 10.0, 9.5, 10.2, 8.8 });
    const Series empty;
    // Three entries expect a rebuild: seven practice rows shrinking to six, the first sighting
    // shot, and an eleventh sighting shot that needs another line. Growing by a row, deleting
    // shots and switching to decimals are all expected to keep the widgets.
    return {
        { "appending a shot", MatchMode::match60, { seriesOf(scores({ 9.1, 10.4, 8.7 })) }, 0,
            { seriesOf(scores({ 9.1, 10.4, 8.7, 10.6 })) }, 0 },
        { "the first shot brings the total", MatchMode::match60, { empty }, 0, { seriesOf(scores({ 7.3 })) }, 0 },
        { "a shot of a new series", MatchMode::match60, { seriesOf(ten), empty }, 0,
            { seriesOf(ten), seriesOf(scores({ 10.1 })) }, 1 },
        { "practice grows a row", MatchMode::practice, QList<Series>(6, empty) << seriesOf(ten), 6,
            QList<Series>(6, empty) << seriesOf(ten) << seriesOf(scores({ 9.0 })), 7 },
        { "a reset leaves fewer rows", MatchMode::practice, QList<Series>(7, seriesOf(ten)), 6,
            QList<Series>(6, empty), 0, false, false, false },
        { "undo of the last shot", MatchMode::match60, { seriesOf(scores({ 9.1, 10.4, 8.7, 10.6 })) }, 0,
            { seriesOf(scores({ 9.1, 10.4, 8.7 })) }, 0 },
        { "the only shot deleted", MatchMode::match40, { seriesOf(scores({ 9.1 })) }, 0, { empty }, 0 },
        { "a sighting shot more", MatchMode::match60, { seriesOf({}, scores({ 8.1, 9.2 })) }, 0,
            { seriesOf({}, scores({ 8.1, 9.2, 10.5 })) }, 0 },
        { "the first sighting shot", MatchMode::match60, { empty }, 0, { seriesOf({}, scores({ 8.1 })) }, 0,
            false, false, false },
        { "a sighting line more", MatchMode::match60, { seriesOf({}, ten) }, 0,
            { seriesOf({}, ten + scores({ 9.9 })) }, 0, false, false, false },
        { "sighting to match", MatchMode::match60, { seriesOf({}, scores({ 8.1, 9.2, 10.5 })) }, 0,
            { seriesOf(scores({ 9.6 }), scores({ 8.1, 9.2, 10.5 })) }, 0 },
        { "restore of a session", MatchMode::match60, QList<Series>(6, empty), 0,
            { seriesOf(ten), seriesOf(ten), seriesOf(scores({ 10.1, 9.9 })) }, 2 },
        { "decimal scoring switched on", MatchMode::match60, { seriesOf(ten), seriesOf(scores({ 9.9 })) }, 1,
            { seriesOf(ten), seriesOf(scores({ 9.9 })) }, 1, false, true },
    };
}

} // namespace

class tst_SeriesGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_ticker = std::make_unique<tarvex::shell::ManualTicker>();
    }
    void cleanup()
    {
        // The grids are locals of the test functions, so they are gone by the time the ticker they
        // point to is dropped.
        m_ticker.reset();
        m_home.reset();
    }

    void rowsAndCellsFollowEventAndMode_data();
    void rowsAndCellsFollowEventAndMode();
    void placeholderSeriesGetDistinctIds();
    void rifle3PLabels();
    void scoreText_data();
    void scoreText();
    void emptySeriesShowsDashesAndNoTotal();
    void cellsWithoutAFaceShowTheirRow_data();
    void cellsWithoutAFaceShowTheirRow();
    void sightingRowOnlyWithSightingShots();
    void spreadDotsTurnRedPastTheThreshold();
    void challengerCellRevealsForFiveSeconds();
    void catchMeFillFollowsTheRequiredAverage_data();
    void catchMeFillFollowsTheRequiredAverage();
    void updateInPlaceEqualsAFullBuild_data();
    void updateInPlaceEqualsAFullBuild();
    void revealInPlaceRedrawsOnlyTheTappedCell();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Grids receive this as a raw pointer while the test class keeps ownership. It is made anew
    // for each test, so no elapsed time or pending reveal carries over.
    std::unique_ptr<tarvex::shell::ManualTicker> m_ticker;
};

void tst_SeriesGrid::rowsAndCellsFollowEventAndMode_data()
{
    QTest::addColumn<EventType>("event");
    QTest::addColumn<MatchMode>("mode");
    QTest::addColumn<int>("seriesGiven");
    // The length of this list is the expected row count, and each entry is the number of cells in
    // that row.
    QTest::addColumn<QList<int>>("cells");

    const auto repeat = [](int count, int cells) { return QList<int>(count, cells); };
    QTest::newRow("10 m match60") << EventType::airRifle10m << MatchMode::match60 << 0 << repeat(6, 10);
    QTest::newRow("10 m match40") << EventType::airPistol10m << MatchMode::match40 << 0 << repeat(4, 10);
    QTest::newRow("rapid fire match60")
        << EventType::rapidFire25m << MatchMode::match60 << 0 << repeat(12, 5);
    QTest::newRow("25 m match40") << EventType::sportsPistol25m << MatchMode::match40 << 0 << repeat(6, 5);
    // Rows need not be equally long: two rows of five followed by seven of two make nine rows and
    // 24 cells.
    QTest::newRow("10 m final") << EventType::airRifle10m << MatchMode::finals << 0
                                << (repeat(2, 5) + repeat(7, 2));
    QTest::newRow("rapid fire final") << EventType::rapidFire25m << MatchMode::finals << 0 << repeat(12, 5);
    // Practice shows at least six rows, so three series are filled up to six, while the eight in
    // the next entry stay eight.
    QTest::newRow("practice, 3 series")
        << EventType::airRifle10m << MatchMode::practice << 3 << repeat(6, 10);
    QTest::newRow("practice, 8 series")
        << EventType::airRifle10m << MatchMode::practice << 8 << repeat(8, 10);
    QTest::newRow("rank me") << EventType::rifleProne50m << MatchMode::rankMe << 0 << repeat(6, 10);
}

void tst_SeriesGrid::rowsAndCellsFollowEventAndMode()
{
    QFETCH(EventType, event);
    QFETCH(MatchMode, mode);
    QFETCH(int, seriesGiven);
    QFETCH(QList<int>, cells);

    QList<Series> series(seriesGiven);
    SeriesGrid grid({ .series = &series, .matchMode = mode, .eventType = event }, m_ticker.get());
    grid.resize(800, 600);
    // The constructor has lengthened the caller's own list: three practice series have become six
    // here.
    QCOMPARE(series.size(), cells.size());
    QCOMPARE(rows(grid).size(), cells.size());
    QVERIFY(grid.findChild<QScrollArea*>(QStringLiteral("series_grid_%1").arg(cells.size())));
    for (int r = 0; r < cells.size(); ++r) {
        QCOMPARE(SeriesGrid::cellsInRow(mode, event, r), cells[r]);
        // Together these two checks fix the row's length. With ten cells, column 9 must exist and
        // column 10 must not.
        QVERIFY(cell(grid, QStringLiteral("%1_%2").arg(r).arg(cells[r] - 1)));
        QVERIFY(!cell(grid, QStringLiteral("%1_%2").arg(r).arg(cells[r])));
    }
}

void tst_SeriesGrid::placeholderSeriesGetDistinctIds()
{
    QList<Series> series;
    SeriesGrid grid(
        { .series = &series, .matchMode = MatchMode::match60, .eventType = EventType::rapidFire25m },
        m_ticker.get());
    QCOMPARE(series.size(), 12);
    QSet<QString> ids;
    for (int i = 0; i < series.size(); ++i) {
        QCOMPARE(series[i].index, i);
        // The set drops duplicates, so twelve entries at the end prove that no two placeholders
        // share an id.
        ids.insert(series[i].id);
    }
    QCOMPARE(ids.size(), 12);
    // Each row is keyed by its series' id, so all rows are distinct.
    QCOMPARE(rows(grid).size(), 12);
}

void tst_SeriesGrid::rifle3PLabels()
{
    QStringList labels;
    for (int r = 0; r < 6; ++r) {
        labels.append(SeriesGrid::rowLabel(EventType::rifle3P50m, r));
    }
    QCOMPARE(labels, (QStringList { "K1", "K2", "P1", "P2", "S1", "S2" }));
    // Row 7 lies beyond the six labels and keeps the last one. Other events just number their rows
    // from one, so row 2 reads "3".
    QCOMPARE(SeriesGrid::rowLabel(EventType::rifle3P50m, 7), QStringLiteral("S2"));
    QCOMPARE(SeriesGrid::rowLabel(EventType::airRifle10m, 2), QStringLiteral("3"));

    QList<Series> series;
    SeriesGrid grid(
        { .series = &series, .matchMode = MatchMode::match60, .eventType = EventType::rifle3P50m },
        m_ticker.get());
    const QList<QWidget*> found = rows(grid);
    QCOMPARE(found.size(), 6);
    QCOMPARE(found[2]->findChild<QLabel*>(QStringLiteral("rowLabel"))->text(), QStringLiteral("P1"));
}

void tst_SeriesGrid::scoreText_data()
{
    QTest::addColumn<Shot>("shot");
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QString>("text");

    // The star comes from the inner-ten flag and stays when the score is shown as a whole number.
    QTest::newRow("integer 10 inner") << scored(10.3, 0, 0, true) << false << false << "10*";
    QTest::newRow("decimal 10.3 inner") << scored(10.3, 0, 0, true) << true << false << "10.3*";
    QTest::newRow("decimal 9.0") << scored(9.0) << true << false << "9.0";
    // 9.7 reads "9", not "10", because the whole score is cut off.
    QTest::newRow("integer 9") << scored(9.7) << false << false << "9";
    // Spread mode shows the decimal even though decimals are switched off.
    QTest::newRow("spread uses decimals") << scored(9.7) << false << true << "9.7";
}

void tst_SeriesGrid::scoreText()
{
    QFETCH(Shot, shot);
    QFETCH(bool, decimals);
    QFETCH(bool, spread);
    QFETCH(QString, text);
    QCOMPARE(SeriesGrid::scoreText(shot, decimals, spread), text);
}

void tst_SeriesGrid::emptySeriesShowsDashesAndNoTotal()
{
    QList<Series> series(6);
    series[0].shots = { scored(9.5), scored(10.1) };
    // The stored totals agree with the shots: 9 + 10 is 19 and 9.5 + 10.1 is 19.6. With decimals
    // on, the row has to show the second.
    series[0].totalScore = 19;
    series[0].decimalTotalScore = 19.6;
    SeriesGrid grid({ .series = &series,
                        .showDecimals = true,
                        .matchMode = MatchMode::match60,
                        .showTotals = true,
                        .eventType = EventType::airRifle10m },
        m_ticker.get());
    grid.resize(800, 600);

    const QList<QWidget*> found = rows(grid);
    // The row's name holds the series id and then 2, with two shots in the series. The id is read
    // after the grid is built, since the grid may fill in the list.
    QCOMPARE(found[0]->objectName(), QStringLiteral("series_%1_2").arg(series[0].id));
    QCOMPARE(cell(grid, "0_1")->property("text").toString(), QStringLiteral("10.1"));
    QCOMPARE(cell(grid, "0_2")->property("text").toString(), QStringLiteral("-"));
    QCOMPARE(found[0]->findChild<QWidget*>(QStringLiteral("seriesTotal"))->property("text").toString(),
        QStringLiteral("19.6"));
    // A series without shots has no total widget at all, not merely a blank one.
    QVERIFY(!found[1]->findChild<QWidget*>(QStringLiteral("seriesTotal")));
    for (int j = 0; j < 10; ++j) {
        QCOMPARE(cell(grid, QStringLiteral("1_%1").arg(j))->property("text").toString(), QStringLiteral("-"));
    }
}

void tst_SeriesGrid::cellsWithoutAFaceShowTheirRow_data()
{
    QTest::addColumn<MatchMode>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("row");
    // The series at index 0 is the current one, so cells of row 0 expect this colour and those of
    // row 2 the darker one.
    const QColor current(33, 38, 45);
    const QColor other(22, 27, 34);
    QTest::newRow("empty cell, current series")
        << MatchMode::match60 << QStringLiteral("cell_0_5") << current;
    QTest::newRow("empty cell, later series") << MatchMode::match60 << QStringLiteral("cell_2_0") << other;
    QTest::newRow("verdict dot, current series")
        << MatchMode::txSpread << QStringLiteral("cell_0_0") << current;
    // The sighting row's box is the lighter colour too.
    QTest::newRow("sighting eye") << MatchMode::match60 << QStringLiteral("sightingEye") << current;
}

// Under the program's sheet an empty cell, a verdict dot and the sighting eye have no fill of their
// own: beside the "-", the dot or the eye their row's colour shows, the lighter one on the series
// being shot.
void tst_SeriesGrid::cellsWithoutAFaceShowTheirRow()
{
    QFETCH(MatchMode, mode);
    QFETCH(QString, name);
    QFETCH(QColor, row);
    const QString programSheet = qApp->styleSheet();
    qApp->setStyleSheet(tarvex::shell::darkStyleSheet());
    // The sheet applies to the whole application, and a failed check returns early. The guard puts
    // the old sheet back on every way out, so later tests do not inherit this one.
    const auto restore = qScopeGuard([&] { qApp->setStyleSheet(programSheet); });
    QList<Series> series(6);
    // Two shots fill cells 0 and 1 and leave cell_0_5 empty. They lie 1 apart, well within the
    // threshold of 5.
    series[0].shots = { scored(9.0, 0, 0), scored(9.0, 1, 0) };
    series[0].sightingShots = { scored(8.5) };
    // The same series serve all data rows. Spread mode is on only for the verdict dot, and the
    // sighting shot is there so that the eye's row exists.
    SeriesGrid grid({ .series = &series,
                        .currentSeriesIndex = 0,
                        .matchMode = mode,
                        .showSightingRow = true,
                        .eventType = EventType::airRifle10m,
                        .spreadMode = mode == MatchMode::txSpread,
                        .spreadThreshold = 5.0 },
        m_ticker.get());
    grid.resize(800, 600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QWidget* shown = grid.findChild<QWidget*>(name);
    QVERIFY(shown);
    // The grid as drawn, the rows behind the widget; a corner inside its border, clear of its text,
    // its dot or its eye.
    const QImage drawn = grid.grab().toImage();
    // The cell's position is needed in the grid's coordinates because the image is of the whole
    // grid. A cell of 60 by 40 is sampled 8 in and 6 down from its corner.
    const QPoint origin = shown->mapTo(&grid, QPoint(0, 0));
    const QColor corner
        = drawn.pixelColor(origin.x() + shown->width() / 10 + 2, origin.y() + shown->height() / 10 + 2);
    QVERIFY2(corner.rgb() == row.rgb(), qPrintable(corner.name() + QStringLiteral(" for ") + row.name()));
}

void tst_SeriesGrid::sightingRowOnlyWithSightingShots()
{
    QList<Series> series(6);
    SeriesGrid grid({ .series = &series,
                        .matchMode = MatchMode::match60,
                        .showSightingRow = true,
                        .eventType = EventType::airRifle10m },
        m_ticker.get());
    // Asking for the sighting row is not enough; without a sighting shot in any series it is left
    // out.
    QVERIFY(!grid.hasSightingRow());

    // Sighting shots of separate series share one row and are numbered on through it, so the
    // single shot of series 3 becomes cell 2. The total also spans both series: 8 + 9 + 10 is 27.
    series[1].sightingShots = { scored(8.0), scored(9.4) };
    series[3].sightingShots = { scored(10.0) };
    // The list was edited through the same pointer the grid already holds, and setInputs is what
    // makes the grid take in the change.
    grid.setInputs({ .series = &series,
        .matchMode = MatchMode::match60,
        .showSightingRow = true,
        .eventType = EventType::airRifle10m });
    QVERIFY(grid.hasSightingRow());
    QVERIFY(grid.findChild<QWidget*>(QStringLiteral("sighting_cell_2")));
    QCOMPARE(grid.findChild<QLabel*>(QStringLiteral("sightingTotal"))->text(), QStringLiteral("27"));
}

void tst_SeriesGrid::spreadDotsTurnRedPastTheThreshold()
{
    QList<Series> series(6);
    // The second shot lies 6 from the first, past the threshold of 5. The third is only 1.41 from
    // the first but 5.10 from the second, so it is red as well.
    series[0].shots = { scored(9.0, 0, 0), scored(9.0, 6, 0), scored(9.0, 1, 1) };
    series[1].shots = { scored(9.0, 0, 0), scored(9.0, 2, 0) };
    SeriesGrid grid({ .series = &series,
                        .matchMode = MatchMode::txSpread,
                        .eventType = EventType::airRifle10m,
                        .spreadMode = true,
                        .spreadThreshold = 5.0 },
        m_ticker.get());

    const QColor green(76, 175, 80);
    const QColor red(244, 67, 54);
    QVERIFY(cell(grid, "0_0")->property("dot").toBool());
    // The first shot stays green although later ones widen the group: a cell's verdict does not
    // look ahead.
    QCOMPARE(cell(grid, "0_0")->property("fill").value<QColor>(), green);
    QCOMPARE(cell(grid, "0_1")->property("fill").value<QColor>(), red);
    QCOMPARE(cell(grid, "0_2")->property("fill").value<QColor>(), red);
    // Row 1 is judged by its own shots, which lie 2 apart, so the wide group in row 0 does not
    // colour it.
    QCOMPARE(cell(grid, "1_1")->property("fill").value<QColor>(), green);
}

void tst_SeriesGrid::challengerCellRevealsForFiveSeconds()
{
    QList<Series> series(6);
    series[0].shots = { scored(9.0), scored(7.0) };
    // The scorer decides on the score alone and passes 8.0 or more, so 9.0 turns green and 7.0 red
    // whatever the stage or event.
    const SeriesGrid::Inputs inputs { .series = &series,
        .matchMode = MatchMode::txAcademy,
        .challengerMode = true,
        .challengerStage = QStringLiteral("amateur"),
        .eventType = EventType::airPistol10m,
        .binaryScorer = [](const QString&, EventType, double score) { return score >= 8.0; } };
    SeriesGrid grid(inputs, m_ticker.get());
    grid.resize(800, 600);
    grid.show();

    QCOMPARE(cell(grid, "0_0")->property("fill").value<QColor>(), QColor(76, 175, 80));
    QCOMPARE(cell(grid, "0_1")->property("fill").value<QColor>(), QColor(244, 67, 54));

    // A finger's tap reveals the score, in the verdict's colour.
    QTest::mouseClick(cell(grid, "0_0"), Qt::LeftButton);
    QVERIFY(tarvex::test::waitUntil([&] { return grid.isRevealed("0_0"); }));
    QCOMPARE(cell(grid, "0_0")->property("text").toString(), QStringLiteral("9.0"));
    // Stopping one millisecond short pins the limit: the score still shows at 4999 and is hidden
    // at 5000.
    m_ticker->advance(4999);
    QVERIFY(grid.isRevealed("0_0"));
    m_ticker->advance(1);
    QVERIFY(!grid.isRevealed("0_0"));
    QVERIFY(cell(grid, "0_0")->property("dot").toBool());

    // A second tap hides at once; a new tap restarts the full five seconds.
    grid.tapCell("0_1");
    m_ticker->advance(3000);
    grid.tapCell("0_1");
    QVERIFY(!grid.isRevealed("0_1"));
    grid.tapCell("0_1");
    // The first reveal would have ended 2000 after the last tap. Being open at 4000 shows that its
    // remaining time was dropped with the second tap, and 1000 more completes the new five
    // seconds.
    m_ticker->advance(4000);
    QVERIFY(grid.isRevealed("0_1"));
    m_ticker->advance(1000);
    QVERIFY(!grid.isRevealed("0_1"));
}

void tst_SeriesGrid::catchMeFillFollowsTheRequiredAverage_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("alpha");

    // The required average is 9.6. A score of 10.3 meets it and is drawn opaque; 9.3 is 0.3 short
    // and orange, 8.9 is 0.7 short and red, both faint.
    QTest::newRow("10.3 green, full") << 10.3 << QColor(76, 175, 80) << 255;
    QTest::newRow("9.3 orange") << 9.3 << QColor(255, 152, 0) << 50;
    QTest::newRow("8.9 red") << 8.9 << QColor(244, 67, 54) << 50;
}

void tst_SeriesGrid::catchMeFillFollowsTheRequiredAverage()
{
    QFETCH(double, score);
    QFETCH(QColor, colour);
    QFETCH(int, alpha);

    QList<Series> series(6);
    series[0].shots = { scored(score) };
    SeriesGrid grid({ .series = &series,
                        .showDecimals = true,
                        .matchMode = MatchMode::catchMe,
                        .eventType = EventType::airRifle10m,
                        .catchMeMode = true,
                        .catchMeRequired = 9.6 },
        m_ticker.get());
    const QColor fill = cell(grid, "0_0")->property("fill").value<QColor>();
    // rgb() leaves out the alpha, so colour and opacity are compared separately and a failure
    // tells which one is off.
    QCOMPARE(fill.rgb(), colour.rgb());
    QCOMPARE(fill.alpha(), alpha);
}

// The class is fully declared above, so the remaining member functions can be defined after the
// main function and the moc include.
TARVEX_TEST_MAIN(tst_SeriesGrid)
#include "tst_series_grid.moc"

void tst_SeriesGrid::updateInPlaceEqualsAFullBuild_data()
{
    // Only an index goes through the data table, so GridChange needs no registration with Qt's
    // meta-type system.
    QTest::addColumn<int>("change");
    const QList<GridChange> changes = gridChanges();
    for (int i = 0; i < changes.size(); ++i) {
        QTest::newRow(changes[i].name) << i;
    }
}

// One grid is built on the earlier state and led to the later one by setInputs, while a second is
// built directly on the later state. Both must then agree in their series lists, their widgets and
// their pixels.
void tst_SeriesGrid::updateInPlaceEqualsAFullBuild()
{
    QFETCH(int, change);
    GridChange c = gridChanges().at(change);
    // Both states are filled up beforehand. Otherwise each grid would add placeholders with ids of
    // its own, and neither the lists nor the row names could be counted on to match.
    c.before = padded(c.before, c.mode);
    c.after = padded(c.after, c.mode);
    const auto inputs = [&](QList<Series>* series, int index, bool decimals) {
        return SeriesGrid::Inputs { .series = series,
            .currentSeriesIndex = index,
            .showDecimals = decimals,
            .matchMode = c.mode,
            .showSightingRow = true,
            .eventType = EventType::airRifle10m };
    };

    QList<Series> followed = c.before;
    SeriesGrid updated(inputs(&followed, c.beforeIndex, c.decimalsBefore), m_ticker.get());
    // Both grids get the same size, since positions and pixels are compared. A different width
    // would lay out the cells differently.
    updated.resize(420, 900);
    updated.show();
    // These addresses are kept to tell a kept widget from a rebuilt one. After a rebuild they may
    // point to deleted widgets, so they are only compared and never followed.
    const QWidget* rowsBefore = updated.findChild<QScrollArea*>()->widget();
    const QWidget* cellBefore = cell(updated, QStringLiteral("0_0"));
    // Assigning into the same list keeps the grid's pointer valid while its contents change
    // underneath.
    followed = c.after;
    updated.setInputs(inputs(&followed, c.afterIndex, c.decimalsAfter));

    // The second grid gets a list of its own, so anything either grid writes to its series shows
    // up when the two lists are compared.
    QList<Series> fresh = c.after;
    SeriesGrid built(inputs(&fresh, c.afterIndex, c.decimalsAfter), m_ticker.get());
    built.resize(420, 900);
    built.show();

    // Comparing with the flag checks both directions: a lost widget fails where rows should be
    // kept, and a kept one fails where a rebuild is expected.
    QCOMPARE(updated.findChild<QScrollArea*>()->widget() == rowsBefore, c.inPlace);
    if (c.inPlace) {
        QCOMPARE(cell(updated, QStringLiteral("0_0")), cellBefore);
    }
    QCOMPARE(followed, fresh);
    QCOMPARE(updated.hasSightingRow(), built.hasSightingRow());
    // The text comparison comes before the images because its lines name the widget that differs,
    // while unequal images only say that something does.
    QCOMPARE(describe(updated), describe(built));
    QCOMPARE(updated.grab().toImage(), built.grab().toImage());
}

void tst_SeriesGrid::revealInPlaceRedrawsOnlyTheTappedCell()
{
    QList<Series> series(6);
    // Both shots sit at the same point, so the spread is zero and both cells start as dots.
    series[0].shots = { scored(9.0), scored(7.0) };
    const SeriesGrid::Inputs inputs { .series = &series,
        .matchMode = MatchMode::txSpread,
        .eventType = EventType::airRifle10m,
        .spreadMode = true,
        .spreadThreshold = 5.0 };
    SeriesGrid grid(inputs, m_ticker.get());
    grid.resize(420, 600);
    grid.show();
    const QWidget* tapped = cell(grid, QStringLiteral("0_1"));
    grid.tapCell(QStringLiteral("0_1"));
    // The pointer taken before the tap must still be the cell, which shows that revealing redraws
    // it and does not rebuild the row.
    QCOMPARE(cell(grid, QStringLiteral("0_1")), tapped);
    // Decimals are not switched on, yet the revealed score reads "7.0", as spread mode demands.
    QCOMPARE(tapped->property("text").toString(), QStringLiteral("7.0"));
    QVERIFY(!tapped->property("dot").toBool());
    QCOMPARE(tapped->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(cell(grid, QStringLiteral("0_0"))->property("dot").toBool());
    m_ticker->advance(5000);
    // The dot is read through the pointer from before the tap, so hiding the score has to keep the
    // widget as well.
    QVERIFY(tapped->property("dot").toBool());
}
