/*
 * Draws the TV's views in windows of fixed size and checks that their dimmer texts stand out from
 * the pixels behind them. The helpers at the top build ranking rows and shots, and find a text's
 * rectangle in the window. One test measures such rectangles in a grabbed picture against 4.5 : 1;
 * two more do the same for a Top 8 tile on its rank colours and flash, one through the texts the
 * tile paints and one through the grabbed picture. The last compares the shade constants with one
 * another. A loopback server and a client linked to it are made once, before the first test, and
 * shared by the views that need a client.
 */
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_finals_board.h"
#include "tv/ui/tv_lane_grid_view.h"
#include "tv/ui/tv_lane_group_pager.h"
#include "tv/ui/tv_lane_group_tile.h"
#include "tv/ui/tv_leaderboard_view.h"
#include "tv/ui/tv_top8_shot_list.h"
#include "tv/ui/tv_top8_shot_list_row.h"
#include "tv/ui/tv_top8_tile.h"

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"
#include "tv/ui/tests/tv_display_rig.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::test::waitUntil;

namespace
{

// One dim text of a view as the TV draws it: what it says and where, in the window.
struct DrawnText {
    QString text;
    QRect where;
};

// Moves the top-left corner into the window's coordinates and keeps the size, both rounded to
// whole pixels, so the result can index the grabbed picture. The widget must sit inside the
// window, as mapTo() needs its target to be an ancestor.
QRect inWindow(const QWidget& window, const QWidget& widget, const QRectF& rect)
{
    return QRect(widget.mapTo(&window, rect.toRect().topLeft()), rect.toRect().size());
}

// Where the labels saying text are, in the window.
QList<DrawnText> labelsSaying(const QWidget& window, const QString& text)
{
    QList<DrawnText> found;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // findChildren() returns hidden labels as well, and a label counts as visible only once
        // its window is shown, so a search made before show() finds nothing. The text has to match
        // in full: a search for L3 does not pick up a label saying L3 and more.
        if (label->isVisible() && label->text() == text) {
            found.append({ text, inWindow(window, *label, label->rect()) });
        }
    }
    return found;
}

// The whole score is the decimal one cut off, and the series list may be empty. Two rows with
// lists of different length make the shorter one lack a series that the board has a column for.
TvRankingEntry dimRow(int lane, const QString& name, double score, QList<int> series)
{
    TvRankingEntry row;
    row.lane = lane;
    row.name = name;
    row.club = QStringLiteral("SK Riga");
    row.score = score;
    row.scoreInt = static_cast<int>(score);
    row.eventType = QStringLiteral("airRifle10m");
    for (int s : series) {
        TvSeriesScore one;
        one.score = s;
        one.scoreInt = s;
        // 245 seconds are 4 minutes and 5 seconds, which the series durations case looks up as the
        // label 4:05; changing one means changing the other.
        one.durationSecs = 245;
        row.seriesScores.append(one);
    }
    return row;
}

// The rows are taken in rank order, so the first three lie on the podium tints. The caller still
// has to set the client.
TvLeaderboardView::Inputs dimBoard(QList<TvRankingEntry> rows, bool finals)
{
    TvLeaderboardView::Inputs inputs;
    TvLeaderboardData data;
    data.event = QStringLiteral("10m Air Rifle Men");
    data.rankings = std::move(rows);
    data.isFinals = finals;
    inputs.data = data;
    inputs.dataSerial = 1;
    return inputs;
}

TvShot dimShot(double value)
{
    TvShot shot;
    // Places the shot by its value so that shots do not cover each other: 9.4 lands at x -0.6,
    // 10.1 at 0.1 and 8.7 at -1.3.
    shot.x = value - 10.0;
    shot.y = 0.3;
    shot.decimalScore = value;
    // Cut off, not rounded: 8.7 gives a whole score of 8.
    shot.score = static_cast<int>(value);
    return shot;
}

// Rank 1 (the gold tint, the brightest tile face), with shots or without.
TvRankingEntry dimLeader(QList<TvShot> shots, bool withSeries)
{
    // Without series the entry's list is empty, which the shot count case asks for; the other
    // cases carry one series of 97.
    TvRankingEntry entry
        = dimRow(4, QStringLiteral("Ada Lindqvist"), 583, withSeries ? QList<int> { 97 } : QList<int> {});
    entry.shots = std::move(shots);
    // Fixed at 7 and independent of the list, which holds three shots or none in the tests here.
    // The total and the shots carried are separate facts of an entry.
    entry.shotCount = 7;
    return entry;
}

} // namespace

// Holds the server and client that the board, standings and lane views are given as their link.
// The Top 8 tiles are built without them.
class tst_TvDimTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The views drawn as a TV linked to its controller shows them, without the reconnect card's veil.
    void initTestCase()
    {
        tarvex::tv::test::setUpTvDrawing();
        m_server = std::make_unique<tarvex::range::WsServer>(tarvex::tv::test::tvLoopbackServer());
        m_server->startWsServer();
        // The server is started first, because the client is given the port that the running
        // server reports.
        TvWsClientSettings link;
        link.port = m_server->port();
        m_link = std::make_unique<TvWsClient>(QStringLiteral("tv-dim"), QStringLiteral("Hall TV"), 3, link);
        m_link->tvWsConnectTo(QStringLiteral("127.0.0.1"));
        // The connection comes up through the event loop, so it is waited for here, at most 8
        // seconds. If it fails, QTest skips the tests instead of measuring views drawn without a
        // link.
        QVERIFY(waitUntil([&] { return m_link->connected(); }, 8000));
    }
    void cleanupTestCase()
    {
        // The client goes before the server stops, so it is never left holding a link to a server
        // that has shut down.
        m_link.reset();
        m_server->stopWsServer();
    }

    // The TV's dimmer texts, painted or not, keep their order of brightness yet each reads at 4.5 : 1
    // on the very pixels behind it, the podium rows' and tiles' tints included.
    void everyDimTextReadsOnWhatIsBehindIt_data()
    {
        QTest::addColumn<QString>("view");
        // The row's name is also its data: the test picks the view and the texts by the words in
        // it, such as heads, durations, page, numbers, count and empty. Rewording a row can
        // therefore send it down another branch, and a name no branch knows ends up as a Top 8
        // case.
        for (const char* view : { "leaderboard column heads", "leaderboard lane, club and missing series",
                 "final's series durations", "lane grid waiting", "lane group page caption",
                 "top 8 shot numbers", "top 8 empty shot list", "top 8 shot count",
                 "standings' eliminated finalist" }) {
            QTest::newRow(view) << QString::fromLatin1(view);
        }
    }
    // Each branch builds one view and sets a function that finds its dim texts; the common end
    // shows the window, waits for the texts, grabs one picture and measures them all on it.
    void everyDimTextReadsOnWhatIsBehindIt()
    {
        QFETCH(QString, view);
        // The rigs are of different types, and a shared_ptr of void can hold any of them because
        // reset() stores the deleter of the type it is handed. It also keeps the window and view
        // alive for the raw pointers used below.
        std::shared_ptr<void> rigHeld;
        QWidget* window = nullptr;
        // Called only after the window is shown, and repeatedly, so each branch's lambda copies
        // the pointers and flags it needs; references to the branch's own locals would dangle by
        // then.
        std::function<QList<DrawnText>()> texts;
        // The final's durations are drawn by the same leaderboard view with its finals flag set.
        // The standings' row also mentions a finalist, but it starts with another word and so
        // falls through to its own branch.
        if (view.startsWith(QLatin1String("leaderboard")) || view.startsWith(QLatin1String("final"))) {
            const bool finals = view.startsWith(QLatin1String("final"));
            // Three rows give gold, silver and bronze. The first has two series and the others
            // one, so the board gets an S2 column and the second and third rows show a dash in it.
            const QList<TvRankingEntry> rows { dimRow(3, QStringLiteral("Ada Lindqvist"), 583, { 97, 98 }),
                dimRow(5, QStringLiteral("Bea Moreau"), 571, { 96 }),
                dimRow(1, QStringLiteral("Cleo Tanaka"), 560, { 95 }) };
            auto* rig = new tarvex::tv::test::TvViewWindow<TvLeaderboardView>(
                QSize(1280, 800),
                [&] {
                    // This lambda is run at once, as the argument is made, so capturing the rows
                    // and the flag by reference is fine here.
                    TvLeaderboardView::Inputs inputs = dimBoard(rows, finals);
                    inputs.client = m_link.get();
                    return inputs;
                }(),
                TvAutoScrollTiming {});
            rigHeld.reset(rig);
            window = &rig->window;
            texts = [window, view] {
                QList<DrawnText> all;
                if (view.contains(QLatin1String("heads"))) {
                    for (const char* head : { "RANK", "LANE", "SHOOTER", "S1", "S2", "TOTAL" }) {
                        all += labelsSaying(*window, QString::fromLatin1(head));
                    }
                } else if (view.contains(QLatin1String("durations"))) {
                    all += labelsSaying(*window, QStringLiteral("4:05"));
                } else {
                    // L3 on the gold tinted first row, L5 on the silver one.
                    all += labelsSaying(*window, QStringLiteral("L3"));
                    all += labelsSaying(*window, QStringLiteral("L5"));
                    all += labelsSaying(*window, QStringLiteral("SK Riga"));
                    // The dash stands for the series that the second and third rows lack.
                    all += labelsSaying(*window, QStringLiteral("-"));
                }
                return all;
            };
        } else if (view.startsWith(QLatin1String("standings"))) {
            TvFinalsBoard::Inputs inputs;
            inputs.client = m_link.get();
            TvFinalsState state;
            state.stage = QStringLiteral("running");
            state.shotNumber = 14;
            // Totals fall from 150 to 147 in steps of one, so the ranking is already in order; the
            // last of the four is the eliminated one and gets final rank 4.
            for (int i = 0; i < 4; ++i) {
                TvFinalsEntry entry;
                entry.name = QStringLiteral("Finalist %1").arg(i + 1);
                entry.lane = i + 1;
                entry.club = QStringLiteral("SK Riga");
                entry.cumulative = 150.0 - i;
                entry.eliminated = i == 3;
                if (entry.eliminated) {
                    entry.finalRank = 4;
                }
                state.ranking.append(entry);
            }
            inputs.state = state;
            auto* rig = new tarvex::tv::test::TvViewWindow<TvFinalsBoard>(QSize(1920, 1080), inputs);
            rigHeld.reset(rig);
            window = &rig->window;
            // The eliminated finalist's name is drawn in the dim shade, struck through, over its lane
            // and club line.
            texts = [window] {
                QList<DrawnText> all = labelsSaying(*window, QStringLiteral("Finalist 4"));
                all += labelsSaying(*window, QStringLiteral("L4 · SK Riga"));
                // Both lines must be there. With one of them missing the list is returned empty,
                // so the wait below goes on and at last fails, instead of passing on the line that
                // was found.
                return all.size() == 2 ? all : QList<DrawnText> {};
            };
        } else if (view.startsWith(QLatin1String("lane"))) {
            TvLaneGridView::Inputs inputs;
            TvGridData grid;
            // Paged means a lane group with lanes; otherwise the all-lanes grid is shown without
            // any, which brings up its waiting text.
            const bool paged = view.contains(QLatin1String("page"));
            inputs.laneGroup = paged;
            inputs.client = m_link.get();
            // Twelve lanes are more than the ten the pager puts on a page, so there are two pages
            // and a caption. When not paged the condition is false at once and the grid stays
            // empty.
            for (int lane = 1; paged && lane <= 12; ++lane) {
                TvGridLane row;
                row.lane = lane;
                row.shooter = QStringLiteral("Shooter %1").arg(lane);
                row.eventType = QStringLiteral("airRifle10m");
                row.status = QStringLiteral("waiting");
                grid.lanes.append(row);
            }
            inputs.grid = grid;
            auto* rig = new tarvex::tv::test::TvViewWindow<TvLaneGridView>(QSize(1920, 1080), inputs, 8000);
            rigHeld.reset(rig);
            window = &rig->window;
            TvLaneGridView* grids = rig->view;
            texts = [window, grids, paged] {
                if (!paged) {
                    return labelsSaying(*window, QStringLiteral("Waiting for lane data..."));
                }
                // The caption is drawn under the lowest tile.
                TvLaneGroupPager* pager = grids->pager();
                // Qt's bottom() is the last row inside a rectangle, so one is added to get the
                // first row beneath it: a tile at y 0 that is 400 high has its bottom at 399 and
                // the caption's area starts at 400.
                int below = 0;
                for (const TvLaneGroupTile* tile : pager->shownTiles()) {
                    below = std::max(below, tile->geometry().bottom() + 1);
                }
                // The pager paints the caption itself, so there is no label to search for. The
                // rectangle is the whole strip from under the tiles to the pager's lower edge; if
                // no room is left there, the check for an empty rectangle below fails.
                return QList<DrawnText> { { pager->pageCaption(),
                    inWindow(*window, *pager, QRectF(0, below, pager->width(), pager->height() - below)) } };
            };
        } else {
            const bool shots = view.contains(QLatin1String("numbers"));
            auto* rig = new tarvex::tv::test::TvViewWindow<TvTop8Tile>(QSize(456, 350), Top8TileTiming {});
            rigHeld.reset(rig);
            window = &rig->window;
            TvTop8Tile* tile = rig->view;
            // The three shots are given just for the shot numbers case. The count case has neither
            // shots nor series, and the empty list case has a series but no shots.
            tile->setEntry(dimLeader(shots ? QList<TvShot> { dimShot(9.4), dimShot(10.1), dimShot(8.7) }
                                           : QList<TvShot> {},
                               !view.contains(QLatin1String("count"))),
                1);
            texts = [window, tile, view] {
                QList<DrawnText> all;
                const TvTop8ShotList* list = tile->shotList();
                if (view.contains(QLatin1String("count"))) {
                    // value(0) gives an empty text and an empty rectangle when the tile has no
                    // footer, which the check before the measuring then reports as a failure and
                    // not as a crash.
                    all.append({ tile->footerTexts().value(0),
                        inWindow(*window, *tile, tile->footerRects().value(0)) });
                } else if (view.contains(QLatin1String("empty"))) {
                    // With no shots there is no row to measure, so the dash is looked for in the
                    // whole list's area.
                    all.append({ QStringLiteral("—"), inWindow(*window, *list, list->rect()) });
                } else {
                    for (const TvShotListRow* row : list->visibleRows()) {
                        // The newest row sits on the flash's rank colour, which no shade of white reads on.
                        if (!row->carriesFlash()) {
                            // The number sits at the left end of its row, in a box 1.1 row heights
                            // wide: a row 40 pixels high gives a box of 44 by 40.
                            const QRectF number(0, 0, row->height() * 1.1, row->height());
                            all.append({ QString::number(row->number()), inWindow(*window, *row, number) });
                        }
                    }
                }
                return all;
            };
        }
        window->show();
        // The picture is worth measuring only after the window has been exposed and its layout has
        // given the widgets their places.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QList<DrawnText> drawn;
        // Asks again until the view has texts to offer, so a view that fills itself through the
        // event loop gets the time it needs. The list from the last call is the one measured.
        QVERIFY(waitUntil([&] {
            drawn = texts();
            return !drawn.isEmpty();
        }));
        const QImage picture = window->grab().toImage();
        for (const DrawnText& text : drawn) {
            // An empty area holds no pixels to measure, so it fails here with the text's name.
            QVERIFY2(!text.where.isEmpty(), qPrintable(text.text));
            const double contrast = tarvex::test::pictureContrastWithin(picture, text.where);
            QVERIFY2(
                contrast >= 4.5, qPrintable(text.text + QStringLiteral(": ") + QString::number(contrast)));
        }
    }

    // Every text a top 8 tile paints reads on its rank's face, the newest shot's row too while it
    // flashes on the rank colour (white and the rank colour itself read at 2.3 to 3.6 : 1 there).
    void theTop8TilesTextsReadOnTheirRankFaces_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<bool>("flashing");
        // Ranks 1 to 3 have colours of their own and 4 stands for the places after them; with
        // flashing and settled that makes eight cases.
        for (const int rank : { 1, 2, 3, 4 }) {
            const QByteArray place = "rank " + QByteArray::number(rank);
            QTest::newRow(place + ", the newest shot flashing") << rank << true;
            QTest::newRow(place + ", settled") << rank << false;
        }
    }
    void theTop8TilesTextsReadOnTheirRankFaces()
    {
        QFETCH(int, rank);
        QFETCH(bool, flashing);
        // A flash that lasts the whole test, or one over at once.
        tarvex::tv::test::TvViewWindow<TvTop8Tile> rig(
            QSize(456, 350), Top8TileTiming { flashing ? 600000 : 1 });
        // The entry is given twice: first with three shots, then with the 10.6 added, so the
        // fourth arrives at a tile that already has a list.
        TvRankingEntry entry = dimLeader({ dimShot(9.4), dimShot(10.1), dimShot(8.7) }, true);
        rig.view->setEntry(entry, rank);
        entry.shots.append(dimShot(10.6));
        rig.view->setEntry(entry, rank);
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        const TvTop8ShotList* list = rig.view->shotList();
        // Waits for the rows and for the animation to reach the state under test. Reading the
        // colours earlier could catch the settled case in the middle of its one millisecond flash.
        QVERIFY(waitUntil([&] {
            return !list->visibleRows().isEmpty()
                && (flashing ? list->flash().state() == QAbstractAnimation::Running
                             : list->flash().state() == QAbstractAnimation::Stopped);
        }));
        const TvShotListRow* newest = nullptr;
        for (const TvShotListRow* row : list->visibleRows()) {
            if (row->carriesFlash()) {
                newest = row;
            }
        }
        // Without a row that carries the flash, the check of its tint would follow a null pointer.
        QVERIFY(newest != nullptr);
        QCOMPARE(newest->tintOpacity() > 0.5, flashing);
        // The list of faults is also empty when nothing is painted, so a least number of texts is
        // asked for first.
        QVERIFY(tarvex::test::paintedTexts(*rig.view).size() >= 6);
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*rig.view);
        // Joins all the faults, one to a line, so a failing run names them together.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The newest shot of a Top 8 tile keeps its flash's tint until the next shot comes, which on a
    // hall's TV can be a minute: its number and value read on that tint, whatever the rank's colour.
    void theNewestShotReadsOnItsHeldFlash_data()
    {
        QTest::addColumn<int>("rank");
        QTest::newRow("gold") << 1;
        QTest::newRow("silver") << 2;
        QTest::newRow("bronze") << 3;
        QTest::newRow("fourth") << 4;
    }

    void theNewestShotReadsOnItsHeldFlash()
    {
        QFETCH(int, rank);
        tarvex::tv::test::TvViewWindow<TvTop8Tile> rig(QSize(456, 350), Top8TileTiming {});
        // One entry with three shots is enough here: the last of them, 10.2, is the row that
        // carries the flash.
        rig.view->setEntry(dimLeader({ dimShot(9.4), dimShot(10.1), dimShot(10.2) }, false), rank);
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        const TvShotListRow* newest = nullptr;
        // The rows are fetched anew on each try, as is the pointer to the last one. A height above
        // zero shows that the row has been laid out; the boxes below are worked out from that
        // height.
        QVERIFY(waitUntil([&] {
            const QList<const TvShotListRow*> rows = rig.view->shotList()->visibleRows();
            newest = rows.isEmpty() ? nullptr : rows.constLast();
            return newest != nullptr && newest->height() > 0;
        }));
        // Makes sure that the last row really is the flashing one; on a plain row the contrast
        // would be measured on the tile's face instead.
        QVERIFY(newest->carriesFlash());
        QCOMPARE(newest->tintOpacity(), 0.55);
        const QImage picture = rig.window.grab().toImage();
        // The boxes are a few pixels smaller than the cells, to stay off the row's edges. For a
        // row 40 high the number's box runs from x 4 to 44 and from y 2 to 38; the value's starts
        // 96 before the right edge and stops 6 short of it.
        const double h = newest->height();
        const QList<DrawnText> drawn {
            { QStringLiteral("number"), inWindow(rig.window, *newest, QRectF(4, 2, h * 1.1 - 4, h - 4)) },
            { QStringLiteral("value"),
                inWindow(rig.window, *newest, QRectF(newest->width() - h * 2.4, 2, h * 2.4 - 6, h - 4)) },
        };
        for (const DrawnText& text : drawn) {
            const double contrast = tarvex::test::pictureContrastWithin(picture, text.where);
            QVERIFY2(
                contrast >= 4.5, qPrintable(text.text + QStringLiteral(": ") + QString::number(contrast)));
        }
    }

    // Brighter stays brighter: the raised shades keep the order the views were drawn in.
    void theDimShadesKeepTheirOrder()
    {
        QVERIFY(tv_shades::faintest < tv_shades::faint);
        QVERIFY(tv_shades::faint < tv_shades::dim);
        // The last comparison is with the alpha of the fourth rank's colour, so the shades have to
        // be opacities on the same scale of 0 to 1. The comparisons are strict: two equal shades
        // fail.
        QVERIFY(tv_shades::dim < tvRankColour(4).alphaF());
    }

private:
    // Declared before the client, so C++ destroys it after the client, in line with the order in
    // the cleanup.
    std::unique_ptr<tarvex::range::WsServer> m_server;
    std::unique_ptr<TvWsClient> m_link;
};

// The class is declared in a source file with Q_OBJECT, so moc's output has to be included at the
// end, after the class.
TARVEX_TEST_MAIN(tst_TvDimTexts)
#include "tst_tv_dim_texts.moc"
