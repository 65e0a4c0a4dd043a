/*
 * Tests the comparison helpers, the compare panel and the widgets around it with made-up sessions,
 * finding children by object name and checking their text, style, size or drawn pixels. Several
 * cases are driven by data: Qt Test runs a test once for each row that the function of the same
 * name with _data has filled in. Session dates are counted back from one fixed day, so a larger
 * daysAgo means an older session and the expected labels do not depend on the day of the run.
 */
#include "analysis/session_comparison.h"
#include "analysis/ui/analysis_chart_card.h"
#include "analysis/ui/analysis_session_row.h"
#include "analysis/ui/analysis_summary_tile.h"
#include "analysis/ui/analysis_target_stack.h"
#include "analysis/ui/compare_sessions_panel.h"
#include "analysis/ui/shot_placement_views.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;

namespace
{

// A score of 0 makes the shot a miss, which the placement and overlay tests expect to be left out.
ShotPoint hitAt(double x, double y, int score = 10)
{
    ShotPoint shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    return shot;
}

// The decimal total is set 0.3 above the plain one, which is why 592 appears in the table as "592
// (592.3)". The status is completed; tests that need practice sessions change it afterwards.
SessionAnalysis compared(const QString& id, double total, int daysAgo, double interval = 10.0, double radius = 5.0)
{
    SessionAnalysis session;
    session.sessionId = id;
    session.status = AnalysisSessionStatus::completed;
    session.totalScore = total;
    session.totalDecimalScore = total + 0.3;
    session.startTime = QDateTime(QDate(2026, 5, 30), QTime(9, 0)).addDays(-daysAgo);
    session.avgInterval = interval;
    session.meanRadius = radius;
    session.shotsFired = 60;
    return session;
}

} // namespace

class tst_CompareSessionsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void latestVersusBestTakesTheOlderOfEqualBests()
    {
        // Two sessions tie for best with 590 and the newest has 580. The pair must hold the older
        // of the tied ones, so newer590 in the result would mean that the tie went the other way.
        const QList<SessionAnalysis> comparable = comparableSessions(
            { compared(QStringLiteral("older590"), 590, 3), compared(QStringLiteral("newer590"), 590, 2),
                compared(QStringLiteral("latest580"), 580, 1) });
        const auto chosen = quickSelection(QuickSelect::latestVsBest, comparable, false);
        // Guards the dereference below, because the result is empty when there is nothing to
        // choose.
        QVERIFY(chosen);
        QCOMPARE(*chosen, QSet<QString>({ QStringLiteral("latest580"), QStringLiteral("older590") }));
        // The latest being the best leaves the selection alone.
        QVERIFY(!quickSelection(QuickSelect::latestVsBest, comparableSessions({ compared(QStringLiteral("a"), 590, 1),
                                                               compared(QStringLiteral("b"), 580, 2) }),
            false));
        // The list holds exactly three sessions, so this choice takes all of them.
        QCOMPARE(quickSelection(QuickSelect::last3, comparable, false)->size(), 3);
    }

    void cellMarks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("reference");
        QTest::addColumn<bool>("higherIsBetter");
        // The enum travels as an int, a type that Qt Test can store in a column and print without
        // further registration.
        QTest::addColumn<int>("mark");
        QTest::newRow("total 2 higher") << 592.0 << 590.0 << true << int(CellMark::better);
        QTest::newRow("interval 0.5 s longer") << 10.5 << 10.0 << false << int(CellMark::worse);
        // A difference of 0.004 counts as equal, while the next row's full millimetre does not.
        // With higherIsBetter false the smaller value wins, so 4.0 against 5.0 is better.
        QTest::newRow("radius 0.004 mm") << 5.004 << 5.0 << false << int(CellMark::neutral);
        QTest::newRow("radius 1 mm smaller") << 4.0 << 5.0 << false << int(CellMark::better);
    }

    void cellMarks()
    {
        QFETCH(double, value);
        QFETCH(double, reference);
        QFETCH(bool, higherIsBetter);
        QFETCH(int, mark);
        QCOMPARE(int(compareCell(value, reference, higherIsBetter)), mark);
    }

    void overlayPaletteRepeatsAfterSix()
    {
        // There are six colours, at indexes 0 to 5, so index 6 is the first one again.
        QCOMPARE(overlayColour(6), overlayColour(0));
        QCOMPARE(overlayColour(0), QColor(0x58, 0xA6, 0xFF));
        QCOMPARE(overlayColour(5), QColor(0xF8, 0x51, 0x49));
    }

    void tableMarksCellsAgainstTheNewest()
    {
        // Shared with the panel, which writes the ticked sessions into it; the test reads the
        // choice from here after the click.
        auto selection = std::make_shared<QSet<QString>>();
        // Filled by the panel's export callback through a reference, so it is declared first and
        // outlives the panel.
        QList<QList<SessionAnalysis>> exported;
        CompareSessionsPanel panel({ compared(QStringLiteral("ref"), 590, 1, 10.0, 5.0),
                                       compared(QStringLiteral("other"), 592, 2, 10.5, 5.004) },
            training::EventType::airRifle10m, false, selection, [&exported](const QList<SessionAnalysis>& chosen) { exported << chosen; });
        panel.show();
        // Nothing is ticked yet, and the table needs at least two sessions.
        QVERIFY(!panel.findChild<QWidget*>(QStringLiteral("compareTable")));
        QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("compareChip_All")), Qt::LeftButton);
        QCOMPARE(selection->size(), 2);
        auto* table = panel.findChild<QWidget*>(QStringLiteral("compareTable"));
        QVERIFY(table);
        // Row 1 total, 4 interval, 3 radius; column 2 is the older session.
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("compareCell_1_2"))->styleSheet(), QStringLiteral("color: #3FB950;"));
        // Cells are named by row and column: column 0 holds the row's name, column 1 the newest
        // session and column 2 the older one. Here 592 beats 590 and is green.
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("compareCell_1_2"))->text(), QStringLiteral("592 (592.3)"));
        // The interval of 10.5 against 10.0 is worse and so red. The radius of 5.004 against 5.0
        // is too close to call and stays white, as does the newest session's own cell, which has
        // nothing to be measured against.
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("compareCell_4_2"))->styleSheet(), QStringLiteral("color: #F85149;"));
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("compareCell_3_2"))->styleSheet(), QStringLiteral("color: white;"));
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("compareCell_1_1"))->styleSheet(), QStringLiteral("color: white;"));
        // The mean radius goes by the name the comparison document gives it; "Group Size" there is
        // the diameter around the group, another figure.
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("compareCell_3_0"))->text(), QStringLiteral("Mean Radius (mm)"));
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("compareCell_3_1"))->text(), QStringLiteral("5.0"));
        for (QLabel* label : table->findChildren<QLabel*>()) {
            QVERIFY(label->text() != QStringLiteral("Group Size (mm)"));
        }
        // Its words read on its blue (white read at 3.8 : 1 there).
        auto* exportButton = panel.findChild<QPushButton*>(QStringLiteral("exportComparison"));
        // The rectangle is drawn in by 6 px at the sides and 4 px at top and bottom, so the
        // button's border does not count towards the contrast of its words.
        const double onBlue
            = tarvex::test::drawnContrastWithin(*exportButton, exportButton->rect().adjusted(6, 4, -6, -4));
        QVERIFY2(onBlue >= 4.5, qPrintable(QString::number(onBlue)));
        QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("exportComparison")), Qt::LeftButton);
        QCOMPARE(exported.size(), 1);
        // The newest session leads the exported list, in the same order as the table's columns.
        QCOMPARE(exported.first().first().sessionId, QStringLiteral("ref"));

        // One left: the hint asks for a second.
        panel.findChild<QCheckBox*>(QStringLiteral("compareRow_other"))->click();
        QVERIFY(panel.findChild<QLabel*>(QStringLiteral("compareHint")));
        // With one session left the table has to go as well, not just gain a hint beside it.
        QVERIFY(!panel.findChild<QWidget*>(QStringLiteral("compareTable")));
    }

    void rowsBeyondTheCapAreDisabled()
    {
        auto selection = std::make_shared<QSet<QString>>();
        // These ids match no session in the panel. With "a" they fill the selection exactly to the
        // cap, which shows that the cap counts the whole selection and not just the rows on
        // screen.
        for (int i = 0; i < kMaxComparedSessions - 1; ++i) {
            selection->insert(QStringLiteral("gone%1").arg(i));
        }
        selection->insert(QStringLiteral("a"));
        CompareSessionsPanel panel(
            { compared(QStringLiteral("a"), 590, 1), compared(QStringLiteral("b"), 580, 2) },
            training::EventType::airRifle10m, false, selection, {});
        // A ticked row stays enabled at the cap; otherwise nothing could be unticked to make room.
        QVERIFY(panel.findChild<QCheckBox*>(QStringLiteral("compareRow_a"))->isEnabled());
        QVERIFY(!panel.findChild<QCheckBox*>(QStringLiteral("compareRow_b"))->isEnabled());
        // Unticking "a" brings the count to one below the cap, and that frees "b".
        panel.findChild<QCheckBox*>(QStringLiteral("compareRow_a"))->click();
        QVERIFY(panel.findChild<QCheckBox*>(QStringLiteral("compareRow_b"))->isEnabled());
    }

    void shotOverlayColoursEachChosenSession_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<bool>("withHits");
        QTest::newRow("two with hits") << 2 << true;
        // Seven is one more than the palette holds, so the last session has to reuse the first
        // colour.
        QTest::newRow("seven with hits") << 7 << true;
        QTest::newRow("two without hits") << 2 << false;
    }

    void shotOverlayColoursEachChosenSession()
    {
        QFETCH(int, sessions);
        QFETCH(bool, withHits);
        QList<SessionAnalysis> list;
        // Session 0 is the newest and has its hit at x = -15; each older one lies 5 further right,
        // up to 15 for session 6. Index, age and place therefore run together, and a pixel's place
        // tells which colour it should have.
        for (int i = 0; i < sessions; ++i) {
            SessionAnalysis session = compared(QStringLiteral("s%1").arg(i), 580 + i, i + 1);
            // Each session's one hit on its own spot along x; a miss never shows.
            session.shots = { hitAt(-15 + 5 * i, 0, withHits ? 10 : 0), hitAt(0, 15, 0) };
            list.append(session);
        }
        QWidget window;
        window.resize(1000, 800);
        auto* column = new QVBoxLayout(&window);
        // No selection and no export callback are given: ticking All must still be enough to build
        // the table.
        auto* panel = new CompareSessionsPanel(list, training::EventType::airRifle10m, false, {}, {});
        column->addWidget(panel);
        window.show();
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("compareChip_All")), Qt::LeftButton);
        QVERIFY(panel->findChild<QWidget*>(QStringLiteral("compareTable")));
        auto* stack = panel->findChild<AnalysisTargetStack*>(QStringLiteral("compareOverlayStack"));
        // Without a hit in any chosen session the overlay is left out together with its title,
        // though the table is there.
        if (!withHits) {
            QVERIFY(!stack);
            QVERIFY(!panel->findChild<QLabel*>(QStringLiteral("compareOverlayTitle")));
            return;
        }
        QVERIFY(stack);
        // 35 % of the 1000-wide window.
        QCOMPARE(stack->square().width(), 350);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("compareLegend0"))->text(), QStringLiteral("● May 29 (580)"));
        // The size settles while events run. A picture taken earlier would have the hits at other
        // pixels than those worked out below.
        QVERIFY(test::waitUntil([&] { return stack->isVisible() && stack->width() >= 350; }));
        const QImage picture = stack->grab().toImage();
        // Pixels per unit of shot position, about 7.29. The hit at x = -15 lies 109.4 px left of
        // the centre at 175, so its pixel is int(65.6) = 65.
        const double s = 350.0 / 96 * 2;
        // The bare target face at the same size. The marks are translucent, so the expected colour
        // of a hit depends on what lies under it.
        QImage faceOnly(350, 350, QImage::Format_ARGB32_Premultiplied);
        faceOnly.fill(Qt::transparent);
        {
            // The braces end the painter before pixels are read from the picture.
            QPainter painter(&faceOnly);
            AnalysisTargetStack::targetFace(training::EventType::airRifle10m)(painter, QSizeF(350, 350));
        }
        // Newest first: the session one day back is the first colour, blue; the seventh is blue again.
        const auto over = [](const QColor& colour, const QColor& base) {
            // The marks' opacity, about 0.55. A channel of 88 over a white 255 gives 48.3 + 115 =
            // 163.3, cut to 163.
            const double a = 140.0 / 255.0;
            return QColor(int(colour.red() * a + base.red() * (1 - a)), int(colour.green() * a + base.green() * (1 - a)),
                int(colour.blue() * a + base.blue() * (1 - a)));
        };
        const auto distance = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        };
        for (int i = 0; i < sessions; ++i) {
            const QPoint at(int(175 + (-15 + 5 * i) * s), 175);
            // The spot is counted from the corner of the square, which need not be the corner of
            // the stack widget, so the square's offset is added.
            const QColor drawn = picture.pixelColor(stack->square().topLeft() + at);
            const QColor base = faceOnly.pixelColor(at);
            // The drawn pixel must be near its own colour and clearly away from the next one in
            // the palette. The second check makes sure that the margin of 12 cannot be met by a
            // neighbour's colour.
            QVERIFY2(distance(drawn, over(overlayColour(i), base)) < 12, qPrintable(drawn.name()));
            QVERIFY(distance(drawn, over(overlayColour(i + 1), base)) > 30);
        }
        if (sessions == 7) {
            QCOMPARE(overlayColour(6), overlayColour(0));
            QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("compareLegend6"))->styleSheet(),
                panel->findChild<QLabel*>(QStringLiteral("compareLegend0"))->styleSheet());
        }
    }

    void chartCardScrollsOnSmallWindows_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("items");
        // The expected chart width, compared only in rows that scroll; elsewhere the chart has to
        // be as wide as its card.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        // It takes both a low window and many items to scroll: at 500 high, 30 items do and 10 do
        // not, and at 700 high the same 30 do not.
        QTest::newRow("short side 500, 30 sessions") << QSize(800, 500) << 30 << 1380 << true;
        QTest::newRow("short side 500, 10 sessions") << QSize(800, 500) << 10 << 800 << false;
        QTest::newRow("short side 700, 30 sessions") << QSize(800, 700) << 30 << 800 << false;
    }

    void chartCardScrollsOnSmallWindows()
    {
        QFETCH(QSize, window);
        QFETCH(int, items);
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        QWidget frame;
        frame.resize(window);
        auto* column = new QVBoxLayout(&frame);
        // Without margins the card becomes as wide as the frame, which the wait below depends on.
        column->setContentsMargins(0, 0, 0, 0);
        // The painter draws nothing because only the sizes matter here.
        auto* card = new AnalysisChartCard([](QPainter&, QSizeF) {}, items, &frame);
        column->addWidget(card);
        column->addStretch(1);
        frame.show();
        QVERIFY(test::waitUntil([&] { return card->width() == window.width(); }));
        QCOMPARE(card->scrolls(), scrolls);
        if (scrolls) {
            QCOMPARE(card->chartWidth(), width);
        } else {
            QCOMPARE(card->chartWidth(), card->width());
        }
    }

    void rowScoreAndTilesFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("scoreColumn");
        QTest::addColumn<int>("tileWidth");
        QTest::newRow("narrow") << 400 << 60 << 90;
        QTest::newRow("middle") << 700 << 84 << 98;
        QTest::newRow("wide") << 1200 << 100 << 130;
    }

    void rowScoreAndTilesFollowTheWindowWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, scoreColumn);
        QFETCH(int, tileWidth);
        QWidget window;
        window.resize(windowWidth, 600);
        auto* column = new QVBoxLayout(&window);
        auto* row = new AnalysisSessionRow(compared(QStringLiteral("a"), 590, 1), false, {}, &window);
        auto* tile = new AnalysisSummaryTile(QStringLiteral("Sessions"), QStringLiteral("21"), {}, {}, std::nullopt, &window);
        column->addWidget(row);
        column->addWidget(tile, 0, Qt::AlignLeft);
        window.show();
        // The widths follow the window, so they are read once the row is on screen.
        QVERIFY(test::waitUntil([&] { return row->isVisible(); }));
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("rowScore"))->width(), scoreColumn);
        // The tile's minimum is checked, not its actual width, as its content may make it wider.
        QCOMPARE(tile->minimumWidth(), tileWidth);
    }

    void dashboardShotPlacementByCompetitionSessions_data()
    {
        QTest::addColumn<int>("competition");
        QTest::addColumn<int>("practice");
        // The expected chart titles from top to bottom; an empty list stands for the placeholder.
        QTest::addColumn<QStringList>("titles");
        const QString clock = QStringLiteral("Clock Position Distribution");
        // Practice hits count in the heatmap, hence 2 shots here, but they bring neither drift nor
        // trend.
        QTest::newRow("only practice") << 0 << 2 << QStringList { QStringLiteral("Shot Heatmap (2 shots)"), clock };
        QTest::newRow("one competition") << 1 << 1 << QStringList { QStringLiteral("Shot Heatmap (2 shots)"), clock };
        QTest::newRow("two competition")
            << 2 << 0
            << QStringList { QStringLiteral("Shot Heatmap (2 shots)"), QStringLiteral("MPI Drift"),
                   QStringLiteral("Mean Radius Trend"), clock };
        QTest::newRow("no hits") << 0 << 0 << QStringList {};
    }

    void dashboardShotPlacementByCompetitionSessions()
    {
        QFETCH(int, competition);
        QFETCH(int, practice);
        QFETCH(QStringList, titles);
        QList<SessionAnalysis> sessions;
        for (int i = 0; i < competition + practice; ++i) {
            SessionAnalysis session = compared(QStringLiteral("s%1").arg(i), 580, i + 1);
            // The first sessions are completed and the rest practice: with 1 and 1, s0 is
            // completed and s1 is practice.
            session.status = i < competition ? AnalysisSessionStatus::completed : AnalysisSessionStatus::practice;
            session.shots = { hitAt(i, 1) };
            session.mpiX = i;
            session.mpiY = 1;
            sessions.append(session);
        }
        // The row with no sessions gets one that holds a single miss, so it tests missing hits and
        // not an empty list.
        if (sessions.isEmpty()) {
            SessionAnalysis misses = compared(QStringLiteral("m"), 0, 1);
            misses.shots = { hitAt(3, 3, 0) };
            sessions.append(misses);
        }
        ClockDistribution clock;
        clock.counts = { { 3, competition + practice } };
        clock.total = competition + practice;
        // The view comes without a parent, so the test owns it and has to delete it.
        std::unique_ptr<QWidget> view(shotPlacementView(sessions, clock, training::EventType::airPistol10m));
        QStringList shown;
        for (auto* label : view->findChildren<QLabel*>(QStringLiteral("chartTitle"))) {
            shown << label->text();
        }
        QCOMPARE(shown, titles);
        // The placeholder must appear exactly when no chart title is expected, never beside a
        // chart.
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("notEnoughData")) != nullptr, titles.isEmpty());
        QCOMPARE(view->findChild<QWidget*>(QStringLiteral("mpiDriftStack")) != nullptr, competition >= 2);
    }

    void sessionListGrowsToAQuarterOfTheWindow_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("listHeight");
        // A quarter of the height, held between 140 and 300: 800 gives 200, 400 would give 100 and
        // is raised to 140, and 1600 would give 400 and is cut to 300.
        QTest::newRow("30 rows, 800 high") << 30 << 800 << 200;
        QTest::newRow("30 rows, 400 high") << 30 << 400 << 140;
        QTest::newRow("30 rows, 1600 high") << 30 << 1600 << 300;
        // The 0 is a marker, not a height: this row is checked against bounds because the list is
        // only as high as its rows.
        QTest::newRow("2 rows") << 2 << 800 << 0;
    }

    void sessionListGrowsToAQuarterOfTheWindow()
    {
        QFETCH(int, sessions);
        QFETCH(int, windowHeight);
        QFETCH(int, listHeight);
        QList<SessionAnalysis> list;
        for (int i = 0; i < sessions; ++i) {
            list.append(compared(QStringLiteral("s%1").arg(i), 580 + i, i + 1));
        }
        QWidget window;
        // The window gets its size before the panel is made and is never shown, so the list's
        // height has to be right without a show event.
        window.resize(900, windowHeight);
        auto* column = new QVBoxLayout(&window);
        auto* panel = new CompareSessionsPanel(list, training::EventType::airRifle10m, false, {}, {}, &window);
        column->addWidget(panel);
        auto* scroll = panel->findChild<QWidget*>(QStringLiteral("compareSessionList"));
        QVERIFY(scroll);
        if (listHeight > 0) {
            QCOMPARE(scroll->height(), listHeight);
        } else {
            // Two rows take less than the smallest cap.
            QVERIFY(scroll->height() < 140);
            // The lower bound makes sure that the short list still has room for both rows.
            QVERIFY(scroll->height() >= 2 * panel->findChild<QCheckBox*>(QStringLiteral("compareRow_s0"))->sizeHint().height());
        }
    }

    void fewerThanTwoComparableSessions()
    {
        // Two sessions go in, but the practice one does not count, so just one is left to compare
        // and the panel shows its message.
        SessionAnalysis practice = compared(QStringLiteral("p"), 90, 1);
        practice.status = AnalysisSessionStatus::practice;
        CompareSessionsPanel panel(
            { compared(QStringLiteral("a"), 590, 1), practice }, training::EventType::airRifle10m, true, {}, {});
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("compareNeedTwo"))->text(),
            QStringLiteral("Need at least 2 completed sessions to compare"));
    }
};

TARVEX_TEST_MAIN(tst_CompareSessionsPanel)
#include "tst_compare_sessions_panel.moc"
