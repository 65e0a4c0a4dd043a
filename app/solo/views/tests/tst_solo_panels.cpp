/*
 * Builds the solo screen's panels one at a time, with no screen or match behind them, and checks
 * their texts, colours, layout and pixels. Plain data goes in through a constructor or a setter,
 * and the result is read back through accessors or through child widgets found by object name, so
 * those names are part of what the tests rely on. Where a panel can update itself in place, a
 * second one is built from the final data and the two must look the same. Time is moved by hand
 * where a countdown is tested.
 */
#include "shell/ui/manual_ticker.h"
#include "solo/views/finals_banner.h"
#include "solo/views/finals_command_badge.h"
#include "solo/views/match_complete_card.h"
#include "solo/views/min_score_readout.h"
#include "solo/views/rapid_fire_target_panel.h"
#include "solo/views/score_panel.h"
#include "solo/views/shot_info_panel.h"
#include "solo/views/shot_table.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tarvex::solo;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;
using tarvex::training::Shot;

namespace
{

// Derives the fields that depend on the decimal score. The whole score is cut off, not rounded, so
// 9.7 gives 9, and the inner ten starts at 10.3: 10.4 has the flag, 10.2 doesn't.
Shot panelShotAt(double x, double y, double decimal)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.isInnerTen = decimal >= 10.3;
    return shot;
}

// Searches the whole tree below the parent. A missing label gives a marker text instead of a null
// access, so the comparison fails with something readable.
QString labelText(const QWidget& parent, const char* name)
{
    auto* label = parent.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every run starts
// with its own TestHome.
class tst_SoloPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void shotInfoPanelBeforeFirstShot();
    void shotInfoPanelAfterShot();
    void shotInfoPanelMinimumAndSpread();
    void shotTableRowsAndFocus();
    void theFinalsCallReadsOverTheFace_data();
    void theFinalsCallReadsOverTheFace();
    void theHeadersStandOverTheirColumns_data();
    void theHeadersStandOverTheirColumns();
    void rapidFirePanelRows();
    void scorePanelShowsShotsAndTotal();
    void scorePanelSpreadAndFollowThrough();
    void scorePanelShotChangesTextsInPlace_data();
    void scorePanelShotChangesTextsInPlace();
    void shotTableAddsAShotInPlace_data();
    void shotTableAddsAShotInPlace();
    void minScoreReadoutBeforeAndAfterShot();
    void finalsBannerAndBadge();
    void matchCompleteCardCountsDown();

private:
    // Held by pointer so that cleanup can end it after each run, while the test object itself
    // lives on.
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

// With no last shot the badge counts 0 of 60, although the remaining shots are never set here.
void tst_SoloPanels::shotInfoPanelBeforeFirstShot()
{
    ShotInfoPanel panel;
    ShotInfoPanelData data;
    data.shotCount = 60;
    panel.setData(data);
    QCOMPARE(labelText(panel, "shotInfoReady"), QStringLiteral("\u25CB Ready to Shoot"));
    QCOMPARE(labelText(panel, "shotInfoBadge"), QStringLiteral("Shot 0/60"));
    QVERIFY(panel.findChild<QLabel*>(QStringLiteral("shotInfoDots")));
    QVERIFY(panel.findChild<QLabel*>(QStringLiteral("shotInfoHint")));

    data.dragging = true;
    data.compact = true;
    panel.setData(data);
    // findChild also returns hidden widgets, so these labels must be gone from the panel as soon
    // as setData returns; hiding them would not do. Dragging and compact are switched on together,
    // so the test doesn't tell which of them removes which label.
    QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("shotInfoDots")));
    QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("shotInfoHint")));
}

void tst_SoloPanels::shotInfoPanelAfterShot()
{
    ShotInfoPanel panel;
    ShotInfoPanelData data;
    data.shotCount = 60;
    data.shotsRemaining = 57;
    data.phase = MatchPhase::match;
    // Traced through: 10.4 is over the 10.3 bound, so the detail carries the star. -0.4 rounds to
    // zero but keeps its sign, -12.6 becomes 13 with the sign turned, and 60 shots less 57
    // remaining make shot 3.
    data.lastShot = panelShotAt(-0.4, -12.6, 10.4);
    panel.setData(data);
    QCOMPARE(labelText(panel, "shotInfoScore"), QStringLiteral("10"));
    QCOMPARE(labelText(panel, "shotInfoDetail"), QStringLiteral("(10.4*)"));
    // Above the centre (12 o'clock): y reads up positive, as the target reports it.
    QCOMPARE(labelText(panel, "shotInfoPosition"), QStringLiteral("x=-0, y=13"));
    QCOMPARE(labelText(panel, "shotInfoClock"), QStringLiteral("12o"));
    QVERIFY(panel.findChild<QWidget*>(QStringLiteral("shotInfoArrow")));
    QCOMPARE(labelText(panel, "shotInfoBadge"), QStringLiteral("Shot 3/60"));

    // Sighting: no count badge; a compact window writes the hour with "o'clock".
    data.phase = MatchPhase::sighting;
    data.compact = true;
    // Ten to the right and level with the centre is 3 o'clock.
    data.lastShot = panelShotAt(10, 0, 9.0);
    panel.setData(data);
    QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("shotInfoBadge")));
    QCOMPARE(labelText(panel, "shotInfoClock"), QStringLiteral("3o'clock"));
    QVERIFY(!panel.findChild<QWidget*>(QStringLiteral("shotInfoArrow")));

    // A 25 m shot shows the time the target reported.
    data.is25mEvent = true;
    // The data still says sighting and compact from the step above. 4.17 is shown with one
    // decimal, as 4.2.
    Shot timed = panelShotAt(1, 1, 9.5);
    timed.shotTime = 4.17;
    data.lastShot = timed;
    panel.setData(data);
    QCOMPARE(labelText(panel, "shotInfoTime"), QStringLiteral("\u25F7 4.2s"));
}

void tst_SoloPanels::shotInfoPanelMinimumAndSpread()
{
    ShotInfoPanel panel;
    ShotInfoPanelData data;
    data.shotCount = 60;
    data.lastShot = panelShotAt(0, 0, 9.9);
    // With a minimum set, the main score is written with its decimal, 9.9; without one, the test
    // above gets the whole number.
    data.minScore = MinScoreView { EventType::airRifle10m, 10.0 };
    panel.setData(data);
    QCOMPARE(labelText(panel, "shotInfoScore"), QStringLiteral("9.9"));
    QCOMPARE(labelText(panel, "shotInfoMinimum"), QStringLiteral("Min \u226510.0"));

    // No limit is given for the spread, so a dash stands in its place. The two spaces before the
    // dash are part of the expected text.
    data.minScore.reset();
    data.spreadMode = true;
    data.groupSizeMm = 0.0;
    panel.setData(data);
    QCOMPARE(labelText(panel, "shotInfoScore"), QStringLiteral("0.0 /  - mm"));
    QCOMPARE(labelText(panel, "shotInfoCaption"), QStringLiteral("Spread / Limit"));
}

void tst_SoloPanels::shotTableRowsAndFocus()
{
    // The inputs are filled by position: shots, spread mode, focus column, focus values, a further
    // flag and the scale. Focus values belong to shots by index, and an empty one means no
    // reading.
    ShotTable table({ { panelShotAt(1, 0, 10.2), panelShotAt(0, 1, 10.1), panelShotAt(2, 2, 9.0) }, false, true,
        { 70.0, std::nullopt, 81.0 }, false, 1.0 });
    QCOMPARE(table.columnHeaders(), (QStringList { "No.", "Dec", "Int", "Dir", "Fo" }));
    QCOMPARE(table.rowCount(), 3);
    // Four texts under five headers: the direction column contributes no text, so positions here
    // don't line up with columnHeaders.
    QCOMPARE(table.rowTexts(0), (QStringList { "#1", "10.2", "10", "70" }));
    QCOMPARE(table.rowTexts(1), (QStringList { "#2", "10.1", "10", "-" }));
    // The first row is bold at 10.2, which is below the helper's inner-ten bound, so the weight
    // doesn't come from that flag.
    QVERIFY(table.isRowBold(0));
    QVERIFY(!table.isRowBold(1));
    // The missing reading is left out and not counted as zero: (70 + 81) / 2 is 75.5, shown as 76.
    QCOMPARE(table.summaryValue(QStringLiteral("Avg Focus")), QStringLiteral("76%"));
    // The decimals 10.2 + 10.1 + 9.0 make 29.3, and the whole scores 10 + 10 + 9 make 29.
    QCOMPARE(table.summaryValue(QStringLiteral("Total")), QStringLiteral("29.3 (29)"));
    QCOMPARE(table.width(), 170 + 28);

    // The second shot lies 3 and 4 away from the first, so the spread is 5.0. The focus list is
    // shorter than the shot list, and the row without a value shows a dash.
    ShotTable spread({ { panelShotAt(0, 0, 9), panelShotAt(3, 4, 9) }, true, true, { 50.0 }, true, 1.0 });
    QCOMPARE(spread.columnHeaders(), (QStringList { "No.", "Spread", "Dir", "Fo" }));
    QCOMPARE(spread.rowTexts(1), (QStringList { "#2", "5.0mm", "-" }));
    QCOMPARE(spread.summaryValue(QStringLiteral("Avg Focus")), QString());
    QCOMPARE(spread.summaryValue(QStringLiteral("Shots")), QStringLiteral("2"));
}

void tst_SoloPanels::theHeadersStandOverTheirColumns_data()
{
    QTest::addColumn<bool>("spreadMode");
    QTest::addColumn<bool>("showFocus");
    QTest::addColumn<double>("scale");
    QTest::newRow("scores") << false << false << 1.0;
    QTest::newRow("scores and focus") << false << true << 1.0;
    QTest::newRow("spread and focus") << true << true << 1.0;
    QTest::newRow("scores and focus, large screen") << false << true << 1.5;
}

// Each header is as wide as its column's cells and stands over them, the focus column's too.
void tst_SoloPanels::theHeadersStandOverTheirColumns()
{
    QFETCH(bool, spreadMode);
    QFETCH(bool, showFocus);
    QFETCH(double, scale);
    ShotTable table({ { panelShotAt(1, 0, 10.2), panelShotAt(0, 1, 9.1) }, spreadMode, showFocus,
        { 70.0, 81.0 }, false, scale });
    // Keeps the width the table chose for itself, as the columns depend on it, and gives it a set
    // height.
    table.resize(table.width(), 400);
    table.show();
    // Cell positions are settled by the layout once the window is shown, so they are read after
    // this.
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Header and rows are separate widgets, so the cells are mapped into the table's coordinates
    // to be comparable. Layout items without a widget are skipped. A row that isn't found gives an
    // empty list, which the size checks then report.
    const auto cellsOf = [&](const QString& name) {
        QList<QRect> cells;
        auto* row = table.findChild<QWidget*>(name);
        for (int i = 0; row && i < row->layout()->count(); ++i) {
            if (QWidget* cell = row->layout()->itemAt(i)->widget()) {
                cells.append(QRect(cell->mapTo(&table, QPoint(0, 0)), cell->size()));
            }
        }
        return cells;
    };
    const QList<QRect> headers = cellsOf(QStringLiteral("shotTableHeader"));
    QCOMPARE(headers.size(), table.columnHeaders().size());
    for (const QString& row : { QStringLiteral("shotTableRow_0"), QStringLiteral("shotTableRow_1") }) {
        const QList<QRect> cells = cellsOf(row);
        // Has to come before the loop, which uses one index for both lists.
        QCOMPARE(cells.size(), headers.size());
        for (qsizetype i = 0; i < headers.size(); ++i) {
            // Widths must match exactly, while centres may differ by one pixel.
            QVERIFY2(cells[i].width() == headers[i].width()
                    && qAbs(cells[i].center().x() - headers[i].center().x()) <= 1,
                qPrintable(QStringLiteral("%1: header %2 px at %3, cells %4 px at %5")
                               .arg(table.columnHeaders()[i])
                               .arg(headers[i].width())
                               .arg(headers[i].center().x())
                               .arg(cells[i].width())
                               .arg(cells[i].center().x())));
        }
    }
}

// Targets 1, 2 and 4 have a shot and 3 and 5 have none, which covers a hit, a miss, a zero and an
// empty place in one panel. Target numbers count from 1.
void tst_SoloPanels::rapidFirePanelRows()
{
    QList<Shot> shots;
    for (const auto& [target, score] : QList<std::pair<int, double>> { { 1, 9.7 }, { 2, 9.6 }, { 4, 0.0 } }) {
        Shot shot = panelShotAt(0, 0, score);
        shot.targetNumber = target;
        shot.shotTime = 3.456;
        shots.append(shot);
    }
    RapidFireTargetPanel finals(shots, true);
    QCOMPARE(finals.scoreText(1), QStringLiteral("9.7"));
    // In a final the line runs between 9.6 and 9.7: the first target is green, the second red.
    QCOMPARE(finals.scoreColour(1), QColor(0x4C, 0xAF, 0x50));
    QCOMPARE(finals.scoreColour(2), QColor(0xF4, 0x43, 0x36));
    QCOMPARE(finals.scoreText(3), QStringLiteral("---"));
    QCOMPARE(finals.timeText(3), QString());
    // A shot that scored nothing reads 0.0 in grey, while a target without a shot reads dashes and
    // has no time.
    QCOMPARE(finals.scoreText(4), QStringLiteral("0.0"));
    QCOMPARE(finals.scoreColour(4), QColor(0x9E, 0x9E, 0x9E));
    QCOMPARE(finals.timeText(1), QStringLiteral("3.46s"));

    // The same shots outside a final: 9.6 is now a light green, so the colour depends on the flag
    // as well as the score.
    RapidFireTargetPanel practice(shots, false);
    QCOMPARE(practice.scoreColour(2), QColor(0x8B, 0xC3, 0x4A));
    RapidFireTargetPanel empty({}, false);
    for (int n = 1; n <= 5; ++n) {
        QCOMPARE(empty.scoreText(n), QStringLiteral("---"));
    }
}

void tst_SoloPanels::scorePanelShowsShotsAndTotal()
{
    ScorePanel panel;
    ScorePanelData data;
    data.shotsFired = 12;
    data.shotCount = 60;
    data.decimalScoring = true;
    data.totalDecimalScore = 124.56;
    data.totalScore = 118;
    panel.setData(data);
    QCOMPARE(labelText(panel, "scoreShots"), QStringLiteral("Shots: 12/60"));
    QCOMPARE(labelText(panel, "scoreTotal"), QStringLiteral("124.6"));
    QCOMPARE(labelText(panel, "scoreCaption"), QStringLiteral("Decimal"));
    QCOMPARE(labelText(panel, "scoreTitle"), QStringLiteral("Practice"));
    QVERIFY(!panel.findChild<QWidget*>(QStringLiteral("followThroughSwitch")));

    QSignalSpy decimal(&panel, &ScorePanel::decimalScoringToggled);
    panel.findChild<QAbstractButton*>(QStringLiteral("decimalSwitch"))->click();
    QCOMPARE(decimal.size(), 1);
    // Scoring was decimal, so the click reports the new state, false. The test then hands that
    // state back through setData, and the total changes from 124.6 to the whole score, 118.
    QCOMPARE(decimal.first().first().toBool(), false);

    data.decimalScoring = false;
    panel.setData(data);
    QCOMPARE(labelText(panel, "scoreTotal"), QStringLiteral("118"));
    QCOMPARE(labelText(panel, "decimalSwitchLabel"), QStringLiteral("Integer"));
}

// Spread mode has no use for the decimal switch, so it must be absent from the tree, not just
// hidden. Leaving the mode with the same data object must bring the normal form back with its
// follow-through label.
void tst_SoloPanels::scorePanelSpreadAndFollowThrough()
{
    ScorePanel panel;
    ScorePanelData data;
    data.spreadMode = true;
    data.groupSizeMm = 0.0;
    panel.setData(data);
    QCOMPARE(labelText(panel, "scoreTotal"), QStringLiteral("0.0 /  - mm"));
    QCOMPARE(labelText(panel, "scoreCaption"), QStringLiteral("Spread / Threshold"));
    QVERIFY(!panel.findChild<QWidget*>(QStringLiteral("decimalSwitch")));
    QVERIFY(panel.findChild<QWidget*>(QStringLiteral("analysisSwitch")));

    data.spreadMode = false;
    data.followThroughShown = true;
    data.followThroughOn = true;
    data.followThroughSeconds = 3;
    panel.setData(data);
    QCOMPARE(labelText(panel, "followThroughSwitchLabel"), QStringLiteral("FT 3s"));
}

void tst_SoloPanels::scorePanelShotChangesTextsInPlace_data()
{
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("decimalsAfter");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("a shot") << false << true << true;
    QTest::newRow("a spread shot past the limit") << true << true << true;
    // decimalScoring is left at its default in the first setData, so this row is a switch because
    // that default is true. Changing the scoring form is expected to rebuild the switches.
    QTest::newRow("scoring switched") << false << false << false;
}

// Updates one panel from three shots to four and compares it with a panel that was given the final
// data alone.
void tst_SoloPanels::scorePanelShotChangesTextsInPlace()
{
    QFETCH(bool, spread);
    QFETCH(bool, decimalsAfter);
    QFETCH(bool, inPlace);
    ScorePanelData data;
    data.spreadMode = spread;
    data.spreadThresholdMm = 5.0;
    // Below the limit of 5.0 now and at 6.5 after the shot, so in spread mode the update has to
    // carry the change of style too, which the style sheet comparison checks.
    data.groupSizeMm = 2.0;
    data.shotCount = 60;
    data.shotsFired = 3;
    data.totalScore = 27;
    data.totalDecimalScore = 28.4;
    ScorePanel panel;
    panel.resize(360, 120);
    panel.setData(data);
    // The address of the switch row shows whether the panel kept its widgets or built new ones.
    const QWidget* switches = panel.findChild<QWidget*>(QStringLiteral("scoreSwitchRow"));

    data.shotsFired = 4;
    data.totalScore = 37;
    data.totalDecimalScore = 38.9;
    data.groupSizeMm = 6.5;
    data.decimalScoring = decimalsAfter;
    panel.setData(data);
    ScorePanel fresh;
    // Both panels need the same size, or the pictures at the end could not be equal.
    fresh.resize(360, 120);
    fresh.setData(data);

    QCOMPARE(panel.findChild<QWidget*>(QStringLiteral("scoreSwitchRow")) == switches, inPlace);
    for (const char* name : { "scoreShots", "scoreTotal", "scoreCaption", "scoreTitle" }) {
        QCOMPARE(labelText(panel, name), labelText(fresh, name));
    }
    QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("scoreTotal"))->styleSheet(),
        fresh.findChild<QLabel*>(QStringLiteral("scoreTotal"))->styleSheet());
    panel.show();
    fresh.show();
    // Delivers the pending layout and style events at once, so the pictures show the finished
    // state.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(panel.grab().toImage(), fresh.grab().toImage());
}

void tst_SoloPanels::shotTableAddsAShotInPlace_data()
{
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("score form") << false << true;
    // Every row's running spread follows the group.
    QTest::newRow("spread form") << true << false;
}

void tst_SoloPanels::shotTableAddsAShotInPlace()
{
    QFETCH(bool, spread);
    QFETCH(bool, inPlace);
    const QList<Shot> two { panelShotAt(1, 0, 10.2), panelShotAt(0, 1, 9.1) };
    const QList<Shot> three = two + QList<Shot> { panelShotAt(2, 2, 8.4) };
    ShotTable table({ two, spread, false, {}, false, 1.0 });
    table.resize(170, 400);
    // showShots reports whether it could add the shot in place.
    QCOMPARE(table.showShots(three), inPlace);
    // Going from three shots back to two is refused in both forms. In the score form the three
    // rows must still be there afterwards, so a refusal leaves the table as it was.
    QCOMPARE(table.showShots(two), false);
    if (!inPlace) {
        return;
    }
    // From here on only the score form is compared, with a table built from the three shots
    // directly.
    ShotTable fresh({ three, spread, false, {}, false, 1.0 });
    fresh.resize(170, 400);
    QCOMPARE(table.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(table.rowTexts(row), fresh.rowTexts(row));
        // The added 8.4 must leave each row's weight as a new table would set it.
        QCOMPARE(table.isRowBold(row), fresh.isRowBold(row));
    }
    for (const QString& label : { QStringLiteral("Last Shot"), QStringLiteral("Total"), QStringLiteral("Max Spread") }) {
        QCOMPARE(table.summaryValue(label), fresh.summaryValue(label));
    }
    table.show();
    fresh.show();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(table.grab().toImage(), fresh.grab().toImage());
}

// The pistol minimum is written as a whole number, 7, and the rifle minimum with its decimal,
// 10.0. The third input is the shot's score; when it is empty, the minimum takes the upper line.
void tst_SoloPanels::minScoreReadoutBeforeAndAfterShot()
{
    MinScoreReadout before({ EventType::airPistol10m, 7.0, std::nullopt, std::nullopt, 28.0 });
    QCOMPARE(before.upperText(), QStringLiteral("\u22657"));
    QCOMPARE(before.lowerText(), QStringLiteral("Min \u22657"));
    MinScoreReadout low({ EventType::airPistol10m, 7.0, 6.9, std::nullopt, 28.0 });
    QCOMPARE(low.upperText(), QStringLiteral("6.9"));
    QCOMPARE(low.upperColour(), QColor(0xF8, 0x51, 0x49));
    // Exactly 7.0 is green, so the minimum itself counts as reached, while 6.9 is red.
    MinScoreReadout reached({ EventType::airPistol10m, 7.0, 7.0, std::nullopt, 28.0 });
    QCOMPARE(reached.upperColour(), QColor(0x3F, 0xB9, 0x50));
    MinScoreReadout champion({ EventType::airRifle10m, 10.0, std::nullopt, 632.0, 28.0 });
    QCOMPARE(champion.lowerText(), QStringLiteral("Min \u226510.0 + 632"));
}

void tst_SoloPanels::finalsBannerAndBadge()
{
    FinalsBanner banner;
    banner.setText(std::nullopt);
    QVERIFY(banner.isHidden());
    banner.setText(QStringLiteral("Series 2"));
    // A widget without a parent starts out hidden, so this check, and not the one before it,
    // proves that setText does the showing.
    QVERIFY(!banner.isHidden());
    QCOMPARE(banner.text(), QStringLiteral("Series 2"));

    FinalsCommandBadge badge;
    badge.setInputs({ true, false, false });
    QCOMPARE(badge.text(), QStringLiteral("LOAD"));
    badge.setInputs({ false, true, false });
    QCOMPARE(badge.text(), QStringLiteral("START"));
    // The third input wins over the others: the badge hides although LOAD is still set.
    badge.setInputs({ true, false, true });
    QVERIFY(badge.isHidden());
}

void tst_SoloPanels::theFinalsCallReadsOverTheFace_data()
{
    QTest::addColumn<bool>("load");
    // The colour painted behind the badge; each call is tried on both extremes of the face.
    QTest::addColumn<QColor>("behind");
    QTest::newRow("LOAD over the paper") << true << QColor(Qt::white);
    QTest::newRow("LOAD over the black") << true << QColor(Qt::black);
    QTest::newRow("START over the paper") << false << QColor(Qt::white);
    QTest::newRow("START over the black") << false << QColor(Qt::black);
}

// The LOAD and START calls of a final read on their see-through pills over the target's white
// paper and its black: white read at 1.9 : 1 on the amber.
void tst_SoloPanels::theFinalsCallReadsOverTheFace()
{
    QFETCH(bool, load);
    QFETCH(QColor, behind);
    QWidget face;
    // Without this the widget would not fill itself with the palette colour set below.
    face.setAutoFillBackground(true);
    QPalette colours = face.palette();
    colours.setColor(QPalette::Window, behind);
    face.setPalette(colours);
    face.resize(300, 120);
    auto* badge = new FinalsCommandBadge(&face);
    // The inputs are exclusive here: load picks LOAD, and its opposite picks START.
    badge->setInputs({ load, !load, false });
    badge->move(40, 30);
    face.show();
    QVERIFY(QTest::qWaitForWindowExposed(&face));
    // The parent is grabbed, not the badge, because the see-through pill has to be mixed with the
    // colour behind it.
    const QImage picture = face.grab().toImage();
    // Inside the pill's rounded corners.
    const QRect pill = badge->geometry().adjusted(6, 3, -6, -3);
    const double contrast = tarvex::test::pictureContrastWithin(picture, pill);
    QVERIFY2(contrast >= 4.5,
        qPrintable(QStringLiteral("%1 reads at %2 : 1").arg(badge->text()).arg(contrast, 0, 'f', 2)));
}

void tst_SoloPanels::matchCompleteCardCountsDown()
{
    // Declared before the card, which gets a pointer to it, so the ticker outlives the card. Time
    // moves when advance is called, so no real seconds are waited.
    tarvex::shell::ManualTicker ticker(nullptr, 100);
    MatchCompleteCard card(std::nullopt, QStringLiteral("587/600"), &ticker);
    // No name was given, so the card falls back to a general one.
    QCOMPARE(card.shooterName(), QStringLiteral("Shooter"));
    QCOMPARE(card.scoreText(), QStringLiteral("587/600"));
    QCOMPARE(card.buttonLabel(), QStringLiteral("Continue to Certificate (15)"));
    ticker.advance(1000);
    QCOMPARE(card.buttonLabel(), QStringLiteral("Continue to Certificate (14)"));
    // The count goes 15, 14 after one second, 1 after thirteen more, and at zero the number
    // disappears from the label.
    ticker.advance(13000);
    QCOMPARE(card.buttonLabel(), QStringLiteral("Continue to Certificate (1)"));
    ticker.advance(1000);
    QCOMPARE(card.buttonLabel(), QStringLiteral("Continue to Certificate"));
    // The finished countdown must leave nothing scheduled on the ticker.
    QCOMPARE(ticker.pendingCalls(), 0);
    QCOMPARE(card.fade(), 1.0);

    // The spy is attached after the countdown has ended, so it counts the click and nothing from
    // before.
    QSignalSpy pressed(&card, &MatchCompleteCard::certificateRequested);
    card.findChild<QPushButton*>(QStringLiteral("certificateButton"))->click();
    QCOMPARE(pressed.size(), 1);
}

// As the class lives in a source file, its moc output has to be included after the class for the
// slots to be found and linked.
TARVEX_TEST_MAIN(tst_SoloPanels)
#include "tst_solo_panels.moc"
