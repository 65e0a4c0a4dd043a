/*
 * Tests the TV's lane views from the inside out: the rules for which shots a tile draws, the small
 * target face, the two kinds of lane tile, and the grid and pager that lay them out. The lower
 * layers are checked as values or as pictures, comparing a rendered widget with one painted here
 * or with a freshly made tile. The grid tests then hand inputs to a view in a window, and the last
 * ones send messages through a display rig with a server to see the same lanes arrive. Counters on
 * the faces and tiles show that unchanged input causes no new work.
 */
#include "tv/ui/tv_lane_grid_view.h"
#include "tv/ui/tv_lane_group_pager.h"
#include "tv/ui/tv_lane_group_tile.h"
#include "tv/ui/tv_lane_tile.h"
#include "tv/ui/tv_mini_target_face.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "target/ui/faces/painter_factory.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"
#include "tests/support/picture_characters.h"
#include "tests/support/picture_compare.h"
#include "tv/ui/tests/tv_display_rig.h"
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_finals_rules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "tests/support/test_runner.h"

// Lets a QTest table have a column of Json, which the step range test uses. The macro has to stand
// outside all namespaces and before the first use as a column type.
Q_DECLARE_METATYPE(tarvex::Json)

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// The whole score is cut off, so 10.7 gives 10, and a value from 10.5 up is marked as an inner
// ten.
TvShot laneViewShot(double x, double y, double value)
{
    TvShot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = value;
    shot.score = static_cast<int>(value);
    shot.isInnerTen = value >= 10.5;
    return shot;
}

// n shots spread over the face, the i-th worth 9.0 + i / 10.
QList<TvShot> laneShots(int n)
{
    QList<TvShot> shots;
    for (int i = 0; i < n; ++i) {
        // The place repeats after 15 shots, from five x and three y positions. The value starts
        // over after 19: shot 18 is worth 10.8 and shot 19 is back at 9.0, so no value reaches 11.
        shots.append(laneViewShot(0.6 * (i % 5) - 1.2, 0.4 * (i % 3) - 0.4, 9.0 + (i % 19) / 10.0));
    }
    return shots;
}

// The score is 100 plus the lane number, so lanes can be told apart by it: lane 5 has 105.0. The
// lane has no shots and no series until a test adds them.
TvGridLane gridLane(int lane, const QString& status = QStringLiteral("waiting"))
{
    TvGridLane row;
    row.lane = lane;
    row.shooter = QStringLiteral("Shooter %1").arg(lane);
    row.event = QStringLiteral("10m Air Rifle Men");
    row.eventType = QStringLiteral("airRifle10m");
    row.status = status;
    row.score = 100.0 + lane;
    row.scoreInt = 100 + lane;
    return row;
}

// The wire form of a lane, as the controller would send it. The name goes through std::string
// because the Json type does not take a QString.
Json gridLaneJson(int lane)
{
    return Json { { "lane", lane }, { "shooter", QStringLiteral("Shooter %1").arg(lane).toStdString() },
        { "event", "10m Air Rifle Men" }, { "eventType", "airRifle10m" }, { "status", "shooting" },
        { "score", 100.5 + lane }, { "shotCount", 4 } };
}

// Lanes are numbered from 1 without gaps, so the count given is also the highest lane.
Json gridDataJson(int lanes)
{
    Json rows = Json::array();
    for (int lane = 1; lane <= lanes; ++lane) {
        rows.push_back(gridLaneJson(lane));
    }
    return Json { { "type", "grid_data" }, { "event", "10m Air Rifle Men" }, { "relay", 2 },
        { "lanes", rows } };
}

// render() paints the widget without a window. The image starts transparent, so nothing but what
// the widget paints ends up in it.
QImage renderedFace(TvMiniTargetFace& face)
{
    QImage image(face.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    face.render(&image);
    return image;
}

// What a tile face must show: the event's basic face with the tint, the mark and the label offset,
// clipped to a square rounded by 6, on the widget's own background.
QImage expectedFace(QSize size, const QList<TvShot>& drawn, bool sighting, int offset, const QColor& behind)
{
    // Starts from the widget's background, since that colour shows in the corners the rounded clip
    // leaves free.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(behind);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The face is a square as large as the shorter side allows and centred: 240 by 240 needs no
    // shift, while 300 by 200 would move it 50 to the right.
    const double side = std::min(size.width(), size.height());
    p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, side, side), 6, 6);
    // Set before the paper colour and the face are painted, and after the move, as the path is
    // given from 0, 0 of the square.
    p.setClipPath(square);
    p.fillPath(square, QColor(0x16, 0x1B, 0x22));
    tarvex::target::BasicFaceOptions options;
    options.paperTint = true;
    options.sightingMark = sighting;
    options.shotNumberOffset = offset;
    const auto event = tarvex::training::EventType::airRifle10m;
    // The zoom comes from the finals rule, applied to the same shots that are drawn, so the lane
    // tiles and the finals tiles share one way of zooming.
    tarvex::target::targetFaceFor(
        event, tvShotsToShots(drawn), finalsTileZoom(tvShotPoints(drawn), event), options)
        ->paint(p, QSizeF(side, side));
    return image;
}

// A grid view in a full HD window unless told otherwise. The period is how long the pager keeps a
// page, and tests that wait for a turn pass a shorter one.
struct GridRig : tarvex::tv::test::TvViewWindow<TvLaneGridView> {
    explicit GridRig(TvLaneGridView::Inputs inputs, QSize size = QSize(1920, 1080), int periodMs = 8000)
        : TvViewWindow(size, std::move(inputs), periodMs)
    {
    }
};

} // namespace

// Keeps no members between tests: each one makes its own tiles, grid or display rig, and the
// drawing setup is done once at the start.
class tst_TvLaneViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { tarvex::tv::test::setUpTvDrawing(); }

    // The columns give the first shot drawn, how many are drawn, and how many came before them.
    // The labels on the face start after that last number, so a match's shots keep their numbers
    // when only the running series is drawn.
    void theTileDrawsItsLanesRunningSeries_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("inSeries");
        QTest::addColumn<int>("shotCount");
        QTest::addColumn<int>("drawnFrom");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("earlier");
        QTest::newRow("sighting draws every sighter") << 4 << true << "shooting" << 2 << 4 << 0 << 4 << 0;
        // Three shots in the running series of a match with 23: drawing starts at index 20, and
        // the 20 before it are counted as earlier.
        QTest::newRow("the match's last series") << 23 << false << "shooting" << 3 << 23 << 20 << 3 << 20;
        // A finished lane shows all its shots again. The status is compared without regard to case
        // here, unlike the shooting status on the tiles.
        QTest::newRow("complete in capitals") << 23 << false << "COMPLETE" << 3 << 23 << 0 << 23 << 0;
        // A series size of zero means it is not known, so all carried shots are drawn. If the lane
        // counts 9 shots but carries 6, the 3 not carried are still counted as earlier.
        QTest::newRow("no series size, all carried") << 6 << false << "shooting" << 0 << 6 << 0 << 6 << 0;
        QTest::newRow("no series size, some not carried")
            << 6 << false << "shooting" << 0 << 9 << 0 << 6 << 3;
        // Asking for the last 10 of 6 shots must not start before the list's first one.
        QTest::newRow("a series longer than the shots") << 6 << false << "shooting" << 10 << 6 << 0 << 6 << 0;
        QTest::newRow("no shots") << 0 << false << "shooting" << 10 << 0 << 0 << 0 << 0;
    }
    void theTileDrawsItsLanesRunningSeries()
    {
        QFETCH(int, shots);
        QFETCH(bool, sighting);
        QFETCH(QString, status);
        QFETCH(int, inSeries);
        QFETCH(int, shotCount);
        QFETCH(int, drawnFrom);
        QFETCH(int, drawn);
        QFETCH(int, earlier);
        const QList<TvShot> all = laneShots(shots);
        const QList<TvShot> face = tileFaceShots(all, sighting, status, inSeries);
        QCOMPARE(face.size(), drawn);
        for (int i = 0; i < drawn; ++i) {
            // Value and x are compared together: values repeat after 19 shots and x after 5, so
            // the pair tells the 23 shots of the longest case apart.
            QCOMPARE(face.at(i).decimalScore, all.at(drawnFrom + i).decimalScore);
            QCOMPARE(face.at(i).x, all.at(drawnFrom + i).x);
        }
        QCOMPARE(tileEarlierShots(shotCount, face, sighting, status), earlier);
    }

    void aTvShotBecomesANumberedMatchShot()
    {
        TvShot shot = laneViewShot(1.25, -0.5, 10.7);
        const tarvex::training::Shot drawn = tvShotToShot(shot);
        QCOMPARE(drawn.x, 1.25);
        QCOMPARE(drawn.y, -0.5);
        QCOMPARE(drawn.score, 10);
        QCOMPARE(drawn.decimalScore, 10.7);
        QVERIFY(drawn.isInnerTen);
        // A converted shot is a match shot with index 0, whatever its place in a list; the test
        // for sighting is a flag of the face, not of the shot.
        QCOMPARE(drawn.type, tarvex::training::ShotType::match);
        QCOMPARE(drawn.index, 0);
        QVERIFY(!drawn.miss && !drawn.wasUndone);
        // The TV's shot carries no time, so the conversion stamps the present one. Five seconds
        // leave room for a slow machine, and abs() accepts a difference either way.
        QVERIFY(std::abs(drawn.timestamp.msecsTo(QDateTime::currentDateTime())) < 5000);
    }

    // The face's picture is the event's face with the lane's label offset and sighting mark; the
    // same face with labels from 1 or without the mark looks different.
    void theMiniFaceLabelsOnFromTheEarlierShots_data()
    {
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("earlier");
        QTest::newRow("match shots 21 to 23") << false << 20;
        QTest::newRow("sighters with the corner mark") << true << 0;
    }
    void theMiniFaceLabelsOnFromTheEarlierShots()
    {
        QFETCH(bool, sighting);
        QFETCH(int, earlier);
        const QList<TvShot> drawn = laneShots(3);
        TvMiniTargetFace face;
        face.resize(240, 240);
        face.setFace(drawn, tarvex::training::EventType::airRifle10m, sighting, earlier);
        const QImage shown = renderedFace(face);
        // The corners outside the rounded square show the window colour of the widget's palette,
        // so the expected picture is filled with that same colour.
        const QColor behind = face.palette().color(QPalette::Window);
        // Counts the pixels that differ from a face painted with the given mark and label offset,
        // so the same shown picture can be held against a right and two wrong versions.
        const auto differing = [&](bool mark, int offset) {
            return tarvex::test::comparePictures(
                shown, expectedFace(face.size(), drawn, mark, offset, behind), 3)
                .differingPixels;
        };
        // The match must be complete. The two checks after it guard against a comparison that
        // would pass for any face: another offset or the other mark setting has to change more
        // than 100 pixels.
        QCOMPARE(differing(sighting, earlier), 0);
        // Picks an offset that is not the one in use: 20 when the face counts from none, and 0
        // when it counts from 20.
        QVERIFY(differing(sighting, earlier == 0 ? 20 : 0) > 100);
        QVERIFY(differing(!sighting, earlier) > 100);

        // Drawn once; showing it again copies the picture until the face or its size changes.
        renderedFace(face);
        // Two renders of the same face and size make one draw. The new size and the new offset
        // below each add one more, which takes the count to 3.
        QCOMPARE(face.faceDraws(), 1);
        face.resize(200, 200);
        renderedFace(face);
        QCOMPARE(face.faceDraws(), 2);
        face.setFace(drawn, tarvex::training::EventType::airRifle10m, sighting, earlier + 1);
        renderedFace(face);
        QCOMPARE(face.faceDraws(), 3);
    }

    // Builds are counted apart from draws: nothing is rendered in this test, and the count goes up
    // with setFace() alone, when an argument differs from the one before.
    void theMiniFaceIsBuiltOnlyWhenItsInputsChange()
    {
        TvMiniTargetFace face;
        face.setFace({}, tarvex::training::EventType::airRifle10m, false, 0);
        QCOMPARE(face.zoom(), 1.0);
        QCOMPARE(face.faceBuilds(), 1);
        face.setFace({}, tarvex::training::EventType::airRifle10m, false, 0);
        QCOMPARE(face.faceBuilds(), 1);
        face.setFace({ laneViewShot(0.1, 0.1, 10.9) }, tarvex::training::EventType::airRifle10m, false, 0);
        QCOMPARE(face.faceBuilds(), 2);
        // A shot 0.14 from the centre would allow far more, but the air rifle's zoom stops at 3.
        QCOMPARE(face.zoom(), 3.0);
        face.setFace({ laneViewShot(0.1, 0.1, 10.9) }, tarvex::training::EventType::airRifle10m, false, 1);
        QCOMPARE(face.faceBuilds(), 3);
        face.setFace({ laneViewShot(0.1, 0.1, 10.9) }, std::nullopt, false, 1);
        // Taking the event away is a change too: it counts as a build and leaves the face without
        // an event.
        QCOMPARE(face.faceBuilds(), 4);
        QVERIFY(!face.faceEvent());
    }

    // The fit gives a number of columns and the width to height ratio of a tile. Spacing lies
    // between tiles and not around them, so n columns lose n - 1 gaps.
    void theGridFitsItsColumnsToTheScreen_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("aspect");
        // Two columns and four rows: the width is (1800 - 16) / 2 = 892 and the height (900 - 3 *
        // 16) / 4 = 213.
        QTest::newRow("8 lanes, wide: 2 columns, not the squarer 4")
            << 8 << QSizeF(1800, 900) << 16.0 << 2 << (892.0 / 213.0);
        // A gap of 16 is already wider than the area of 10, so no arrangement leaves a tile any
        // size. The answer is then one column at a ratio of 2, the same as for no lanes, and still
        // valid for a layout.
        QTest::newRow("nothing fits") << 2 << QSizeF(10, 10) << 16.0 << 1 << 2.0;
        QTest::newRow("no lanes") << 0 << QSizeF(1800, 900) << 16.0 << 1 << 2.0;
        // One tile can only fill the area, 100 / 1000, so a very narrow shape is accepted when
        // there is no better one.
        QTest::newRow("out of the window: the largest tile") << 1 << QSizeF(100, 1000) << 16.0 << 1 << 0.1;
        // Ten columns and eight rows: (1872 - 9 * 16) / 10 = 172.8 wide and (900 - 7 * 16) / 8 =
        // 98.5 high.
        QTest::newRow("80 lanes at full HD") << 80 << QSizeF(1872, 900) << 16.0 << 10 << (172.8 / 98.5);
    }
    void theGridFitsItsColumnsToTheScreen()
    {
        QFETCH(int, tiles);
        QFETCH(QSizeF, area);
        QFETCH(double, spacing);
        QFETCH(int, columns);
        QFETCH(double, aspect);
        const GridFit fit = bestGridColumns(tiles, area.width(), area.height(), spacing);
        QCOMPARE(fit.columns, columns);
        QVERIFY2(std::abs(fit.aspect - aspect) < 1e-9, qPrintable(QString::number(fit.aspect)));
    }

    void theLanesChipCountsTheLanesListed_data()
    {
        QTest::addColumn<QList<int>>("lanes");
        QTest::addColumn<QString>("chip");
        // Lanes 4 and 9 are missing, so the range still reads 1 to 12, and the count of 10 after
        // it tells that it has gaps.
        QList<int> twelveLessTwo;
        for (int lane = 1; lane <= 12; ++lane) {
            if (lane != 4 && lane != 9) {
                twelveLessTwo.append(lane);
            }
        }
        QTest::newRow("two missing") << twelveLessTwo << "Lanes 1–12 · 10";
        QTest::newRow("one lane") << QList<int> { 7 } << "Lane 7";
        // The range is taken from the lowest and highest lane, not from the first and last in the
        // list.
        QTest::newRow("out of order") << QList<int> { 9, 2, 5 } << "Lanes 2–9 · 3";
        QTest::newRow("no lanes") << QList<int> {} << QString();
    }
    void theLanesChipCountsTheLanesListed()
    {
        QFETCH(QList<int>, lanes);
        QFETCH(QString, chip);
        QList<TvGridLane> rows;
        for (int lane : lanes) {
            rows.append(gridLane(lane));
        }
        // An absent chip is compared as an empty text, so one column serves both outcomes.
        QCOMPARE(laneRangeChipText(rows).value_or(QString()), chip);
    }

    // Every text a lane tile paints (lane, state, shooter, status, series, score and last shot) reads
    // on the tile's face, in each state, in the grid's tile and the lane group's.
    void everyTileTextReads_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<double>("lastShot");
        // Five states for both kinds of tile make ten rows. The 10.3 and the 9.1 are there because
        // the last shot is drawn in another colour from ten up.
        for (const bool group : { false, true }) {
            const QByteArray tile = group ? "lane group tile, " : "grid tile, ";
            QTest::newRow(tile + "waiting") << group << "waiting" << false << 0.0;
            QTest::newRow(tile + "sighting") << group << "shooting" << true << 9.4;
            QTest::newRow(tile + "a ten") << group << "shooting" << false << 10.3;
            QTest::newRow(tile + "a nine") << group << "shooting" << false << 9.1;
            QTest::newRow(tile + "complete") << group << "complete" << false << 10.0;
        }
    }
    void everyTileTextReads()
    {
        QFETCH(bool, group);
        QFETCH(QString, status);
        QFETCH(bool, sighting);
        QFETCH(double, lastShot);
        TvGridLane lane = gridLane(5, status);
        lane.isSighting = sighting;
        // A waiting lane has no shots and the others have six. The count is set to match, so the
        // status text and the face agree.
        lane.shots = laneShots(status == QLatin1String("waiting") ? 0 : 6);
        lane.shotCount = lane.shots.size();
        lane.lastShot = lastShot;
        lane.lastShotInt = static_cast<int>(lastShot);
        TvSeriesScore first;
        first.score = 98.4;
        first.scoreInt = 98;
        lane.seriesScores = { first };
        QWidget window;
        // Gives the tile a dark page behind it, as a tile's own colours may let the ground show
        // through and the contrast depends on what lies there.
        window.setStyleSheet(QStringLiteral("background: #0D1117;"));
        window.resize(group ? QSize(320, 320) : QSize(320, 130));
        QWidget* tile = nullptr;
        // Tiles are made as their own type, since setLane() belongs to it, and handled as plain
        // widgets afterwards. The window is their parent and deletes them.
        if (group) {
            auto* shown = new TvLaneGroupTile(&window);
            shown->setLane(lane);
            tile = shown;
        } else {
            auto* shown = new TvLaneTile(&window);
            shown->setLane(lane);
            tile = shown;
        }
        tile->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The lane, the shooter and the figures; the status mark is the kit's painted sign, no text.
        const auto texts = tarvex::test::paintedTexts(*tile);
        // Makes sure that something was painted, because a tile without texts would have no
        // unreadable ones either.
        QVERIFY(texts.size() >= 3);
        for (const auto& text : texts) {
            // A sign drawn as a character depends on the fonts of the TV, so none may be left
            // among the painted texts.
            QVERIFY2(!tarvex::test::holdsPictureCharacter(text.text), qPrintable(text.text));
        }
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*tile);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The mark beside the lane number is painted: the kit's check and hourglass, and a filled dot,
    // each in the mark's colour; the TV's fonts drew the check and hourglass characters as boxes.
    void theStatusMarksArePainted_data()
    {
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("sign");
        QTest::newRow("complete") << static_cast<int>(TileStatusMark::complete)
                                  << static_cast<int>(tarvex::shell::KitIcon::check);
        QTest::newRow("waiting") << static_cast<int>(TileStatusMark::waiting)
                                 << static_cast<int>(tarvex::shell::KitIcon::hourglass);
        // The shooting mark is a dot and not one of the kit's icons; -1 says so and selects the
        // other check below.
        QTest::newRow("shooting") << static_cast<int>(TileStatusMark::shooting) << -1;
    }
    void theStatusMarksArePainted()
    {
        QFETCH(int, mark);
        QFETCH(int, sign);
        // Runs a paint function on a small clear image, so two ways of painting the same sign can
        // be compared pixel by pixel. The painter is ended before the image is returned, because
        // an image should not be passed on while it is being painted.
        const auto drawn = [](const std::function<void(QPainter&)>& paint) {
            QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(painter);
            painter.end();
            return image;
        };
        const auto shown = static_cast<TileStatusMark>(mark);
        const QImage painted
            = drawn([shown](QPainter& p) { paintTileStatusMark(p, shown, QRectF(4, 4, 40, 40)); });
        if (sign >= 0) {
            const QImage kit = drawn([shown, sign](QPainter& p) {
                tarvex::shell::paintKitIcon(p, static_cast<tarvex::shell::KitIcon>(sign),
                    QRectF(4, 4, 40, 40), tileStatusMarkColour(shown));
            });
            // Same icon, box and colour have to give the same picture, so the mark must add
            // nothing of its own and use the box exactly as given.
            QCOMPARE(painted, kit);
        } else {
            // The box runs from 4 to 44, so its centre is at 24, 24, where the dot must have the
            // full colour. The corner at 4, 4 has to stay clear, which a filled square would not
            // leave.
            QCOMPARE(painted.pixelColor(24, 24).rgb(), tileStatusMarkColour(shown).rgb());
            QCOMPARE(qAlpha(painted.pixel(4, 4)), 0);
        }
    }

    // While sighting, the number comes from the shots the lane carries: three shots and a count of
    // 0 still read 3. In the match it comes from the lane's shot count.
    void theTilesTellTheShootingState_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("shotCount");
        QTest::addColumn<QString>("gridLine");
        QTest::addColumn<QString>("groupText");
        QTest::addColumn<int>("mark");
        const int shooting = static_cast<int>(TileStatusMark::shooting);
        QTest::newRow("sighting with 3") << "shooting" << true << 3 << 0 << "sighting · shot 3"
                                         << "sighting · 3" << shooting;
        QTest::newRow("sighting, none yet") << "shooting" << true << 0 << 0 << "sighting"
                                            << "sighting" << shooting;
        QTest::newRow("match, none yet") << "shooting" << false << 0 << 0 << "ready"
                                         << "ready" << shooting;
        QTest::newRow("match, fourth") << "shooting" << false << 4 << 4 << "shot 4"
                                       << "shot 4" << shooting;
        // The shooting status has to be spelt exactly. With a capital S the tile shows no line and
        // falls back to the waiting mark.
        QTest::newRow("a capital S is not shooting")
            << "Shooting" << false << 4 << 4 << QString() << QString()
            << static_cast<int>(TileStatusMark::waiting);
        QTest::newRow("complete") << "complete" << false << 10 << 60 << QString() << QString()
                                  << static_cast<int>(TileStatusMark::complete);
    }
    void theTilesTellTheShootingState()
    {
        QFETCH(QString, status);
        QFETCH(bool, sighting);
        QFETCH(int, shots);
        QFETCH(int, shotCount);
        QFETCH(QString, gridLine);
        QFETCH(QString, groupText);
        QFETCH(int, mark);
        TvGridLane lane = gridLane(5, status);
        lane.isSighting = sighting;
        lane.shots = laneShots(shots);
        lane.shotCount = shotCount;
        // Both kinds of tile are given the same lane, so a rule changed in one of them alone fails
        // here. Neither needs a window, because the texts and the mark can be asked for directly.
        TvLaneTile tile;
        tile.resize(300, 120);
        tile.setLane(lane);
        TvLaneGroupTile group;
        group.resize(300, 300);
        group.setLane(lane);
        QCOMPARE(tile.statusLine().value_or(QString()), gridLine);
        QCOMPARE(group.statusText().value_or(QString()), groupText);
        QCOMPARE(static_cast<int>(tile.statusMark()), mark);
        QCOMPARE(static_cast<int>(group.statusMark()), mark);
        // The frame follows the status alone, so it is there while sighting as well as in the
        // match.
        QCOMPARE(tile.shootingFrame(), status == QLatin1String("shooting"));
        QCOMPARE(group.shootingFrame(), status == QLatin1String("shooting"));
    }

    // A last shot of 0.0 means that none has been fired. The green starts at exactly 10.0, and 9.9
    // stays plain.
    void theLastShotAndTheSeriesLine_data()
    {
        QTest::addColumn<bool>("useDecimal");
        QTest::addColumn<double>("lastShot");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("green");
        QTest::addColumn<QString>("series");
        QTest::newRow("none yet") << true << 0.0 << QString() << false << "S1:98.4 S2:101.2";
        QTest::newRow("a ten in decimals") << true << 10.0 << "10.0" << true << "S1:98.4 S2:101.2";
        QTest::newRow("just under") << true << 9.9 << "9.9" << false << "S1:98.4 S2:101.2";
        // Without decimals the tile shows the whole numbers it was sent, 10 for the last shot and
        // 98 and 101 for the series.
        QTest::newRow("whole scores") << false << 10.4 << "10" << true << "S1:98 S2:101";
    }
    void theLastShotAndTheSeriesLine()
    {
        QFETCH(bool, useDecimal);
        QFETCH(double, lastShot);
        QFETCH(QString, shown);
        QFETCH(bool, green);
        QFETCH(QString, series);
        TvGridLane lane = gridLane(2, QStringLiteral("shooting"));
        lane.useDecimal = useDecimal;
        lane.lastShot = lastShot;
        lane.lastShotInt = static_cast<int>(lastShot);
        TvSeriesScore first;
        first.score = 98.4;
        first.scoreInt = 98;
        TvSeriesScore second;
        second.score = 101.2;
        second.scoreInt = 101;
        lane.seriesScores = { first, second };
        TvLaneTile tile;
        tile.resize(300, 120);
        tile.setLane(lane);
        QCOMPARE(tile.lastShotText().value_or(QString()), shown);
        // The expected flag says whether the colour is this green, so the test does not fix which
        // other colour a lower shot gets.
        QCOMPARE(tile.lastShotColour() == QColor(0x3F, 0xB9, 0x50), green);
        QCOMPARE(tile.seriesLine().value_or(QString()), series);
    }

    // A tile keeps its frame and texts as a picture between repaints: a new score, a new status or
    // a new size draws it again, and the same lane given again draws the same picture. The grid's
    // tiles and the lane groups' alike.
    void aTileDrawsItsLaneAgainOnlyWhenItChanges_data()
    {
        QTest::addColumn<bool>("group");
        QTest::newRow("grid tile") << false;
        QTest::newRow("lane group tile") << true;
    }

    void aTileDrawsItsLaneAgainOnlyWhenItChanges()
    {
        QFETCH(bool, group);
        // Takes a function that makes a tile, so the same steps run for both types. A failed
        // comparison leaves this lambda but not the test around it, which is why the call to it is
        // the last thing the test does.
        const auto check = [](auto make) {
            const auto rendered = [](QWidget& tile) {
                QImage image(tile.size(), QImage::Format_ARGB32_Premultiplied);
                // Filled with one solid colour, so the parts a tile leaves clear are the same in
                // all the pictures compared.
                image.fill(QColor(0x0D, 0x11, 0x17));
                tile.render(&image);
                return image;
            };
            // Draws the lane on a new tile that has no stored picture. The kept tile must look the
            // same, or it is still showing parts of an older one.
            const auto shown = [&](const TvGridLane& lane, QSize size) {
                auto tile = make();
                tile->resize(size);
                tile->setLane(lane);
                return rendered(*tile);
            };
            TvGridLane lane = gridLane(3, QStringLiteral("shooting"));
            lane.score = 98.4;
            auto tile = make();
            tile->resize(300, 220);
            tile->setLane(lane);
            const QImage first = rendered(*tile);
            // The second render may come from the stored picture, and it must not differ from the
            // first.
            QCOMPARE(rendered(*tile), first);
            tile->setLane(lane);
            QCOMPARE(rendered(*tile), first);

            // Just the score changes, so a tile that overlooked that field when comparing lanes
            // would go on showing the old picture.
            TvGridLane scored = lane;
            scored.score = 108.9;
            tile->setLane(scored);
            const QImage rescored = rendered(*tile);
            QVERIFY(rescored != first);
            QCOMPARE(rescored, shown(scored, QSize(300, 220)));

            TvGridLane done = scored;
            done.status = QStringLiteral("complete");
            tile->setLane(done);
            QVERIFY(rendered(*tile) != rescored);
            QCOMPARE(rendered(*tile), shown(done, QSize(300, 220)));

            // No lane is given after the new size: the stored picture must be dropped on the
            // resize alone, otherwise it would be shown at the old size.
            tile->resize(360, 260);
            QCOMPARE(rendered(*tile), shown(done, QSize(360, 260)));
        };
        if (group) {
            check([] { return std::make_unique<TvLaneGroupTile>(); });
        } else {
            check([] { return std::make_unique<TvLaneTile>(); });
        }
    }

    void anUnknownEventDrawsNoFace()
    {
        TvGridLane lane = gridLane(3, QStringLiteral("shooting"));
        // The event type is compared with regard to case, so the capital A makes it unknown. The
        // tile then has no face, even though the lane has three shots.
        lane.eventType = QStringLiteral("AirRifle10m");
        lane.shots = laneShots(3);
        TvLaneTile tile;
        tile.resize(300, 120);
        tile.setLane(lane);
        TvLaneGroupTile group;
        group.resize(300, 300);
        group.setLane(lane);
        QVERIFY(!tile.face());
        QVERIFY(!group.face());
        // With the known spelling the same tiles get their faces, so a tile that started without
        // one can still gain it later.
        lane.eventType = QStringLiteral("airRifle10m");
        tile.setLane(lane);
        group.setLane(lane);
        QVERIFY(tile.face() && group.face());
        QCOMPARE(tile.face()->shotCount(), 3);
        QCOMPARE(group.face()->faceEvent(), std::optional(tarvex::training::EventType::airRifle10m));
    }

    void theHeaderBeforeAndAfterGridData()
    {
        // No grid has come in: the title is the general one, there are no chips and no clock, and
        // the waiting text is shown.
        GridRig rig({});
        QCOMPARE(rig.view->titleText(), QStringLiteral("ALL LANES"));
        QVERIFY(!rig.view->lanesChipText());
        QVERIFY(!rig.view->relayChipText());
        QVERIFY(!rig.view->clockText());
        QVERIFY(rig.view->waitingShown());

        TvLaneGridView::Inputs inputs;
        TvGridData grid;
        grid.event = QStringLiteral("50m Rifle Prone Women");
        // Relay 0 means that no relay is set, so its chip is left out.
        grid.relay = 0;
        grid.lanes = { gridLane(7) };
        inputs.grid = grid;
        TvTimerUpdate paused;
        paused.elapsed = 95;
        paused.duration = 600;
        paused.isPaused = true;
        inputs.timer = paused;
        rig.view->setInputs(inputs);
        QCOMPARE(rig.view->titleText(), QStringLiteral("50m Rifle Prone Women"));
        QCOMPARE(rig.view->lanesChipText(), std::optional(QStringLiteral("Lane 7")));
        QVERIFY(!rig.view->relayChipText());
        // With a duration the clock counts down: 600 - 95 = 505 seconds, which is 8 minutes and 25
        // seconds. Being paused changes its colour, not its text.
        QCOMPARE(rig.view->clockText(), std::optional(QStringLiteral("08:25")));
        QVERIFY(rig.view->clockPaused());
        QCOMPARE(rig.view->clockColour(), QColor(0xFF, 0x98, 0x00));
        QVERIFY(!rig.view->waitingShown());

        // A rotation step's range that holds none of the lanes.
        grid.relay = 3;
        // Lane 7 lies outside 20 to 30, so the step has no lanes left. Title and relay still come
        // from the grid, while the lanes chip goes and the waiting text returns.
        inputs.grid = gridForStep(grid, Json { { "fromLane", 20 }, { "toLane", 30 } });
        rig.view->setInputs(inputs);
        QCOMPARE(rig.view->titleText(), QStringLiteral("50m Rifle Prone Women"));
        QCOMPARE(rig.view->relayChipText(), std::optional(QStringLiteral("Relay 3")));
        QVERIFY(!rig.view->lanesChipText());
        QVERIFY(rig.view->waitingShown());
    }

    // Both bounds are included, and a missing one leaves that side open. A bound given as text is
    // ignored, so "4" to 4 means all lanes up to 4.
    void aStepsRangeKeepsItsLanesAndDropsTheGridsClock_data()
    {
        QTest::addColumn<Json>("config");
        QTest::addColumn<QList<int>>("lanes");
        QTest::newRow("both bounds") << Json { { "fromLane", 3 }, { "toLane", 5 } } << QList<int> { 3, 4, 5 };
        QTest::newRow("from only") << Json { { "fromLane", 6 } } << QList<int> { 6, 7 };
        QTest::newRow("to only") << Json { { "toLane", 2 } } << QList<int> { 1, 2 };
        QTest::newRow("bounds given as text count as missing")
            << Json { { "fromLane", "4" }, { "toLane", 4 } } << QList<int> { 1, 2, 3, 4 };
        QTest::newRow("a lanes list is not used")
            << Json { { "lanes", Json::array({ 2 }) } } << QList<int> { 1, 2, 3, 4, 5, 6, 7 };
    }
    void aStepsRangeKeepsItsLanesAndDropsTheGridsClock()
    {
        QFETCH(Json, config);
        QFETCH(QList<int>, lanes);
        TvGridData grid;
        grid.event = QStringLiteral("E");
        grid.relay = 4;
        grid.timer = TvTimerUpdate {};
        // Given out of order and sorted again below, so the test fixes which lanes are kept and
        // not the order they come in.
        for (int lane : { 7, 1, 2, 3, 4, 5, 6 }) {
            grid.lanes.append(gridLane(lane));
        }
        const TvGridData step = gridForStep(grid, config);
        QList<int> shown;
        for (const TvGridLane& lane : step.lanes) {
            shown.append(lane.lane);
        }
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, lanes);
        QCOMPARE(step.relay, 4);
        // A step with a config loses the grid's timer, but without one the grid passes through
        // with its timer still set.
        QVERIFY(!step.timer);
        QVERIFY(gridForStep(grid, std::nullopt).timer);
    }

    // The 1 s clock hands the same lanes again: only the clock changes, no tile takes them anew.
    void theGridFitsItsTilesAndKeepsThemAcrossRedraws()
    {
        TvLaneGridView::Inputs inputs;
        TvGridData grid;
        grid.event = QStringLiteral("E");
        for (int lane = 1; lane <= 8; ++lane) {
            TvGridLane row = gridLane(lane, QStringLiteral("shooting"));
            // Lane n carries n shots, so a face shows by its count which lane it belongs to.
            row.shots = laneShots(lane);
            grid.lanes.append(row);
        }
        inputs.grid = grid;
        GridRig rig(inputs, QSize(1280, 800));
        // The tiles are made and placed through the event loop, so all eight are waited for before
        // their places are read.
        QVERIFY(waitUntil([&] { return rig.view->gridTiles().size() == 8; }));
        const QList<const TvLaneTile*> tiles = rig.view->gridTiles();
        const GridFit fit = rig.view->gridFit();
        const QRect first = tiles.at(0)->geometry();
        const QRect second = tiles.at(1)->geometry();
        QVERIFY(fit.columns >= 1);
        // Tiles follow the message order along the rows.
        if (fit.columns > 1) {
            QCOMPARE(second.top(), first.top());
            QVERIFY(second.left() > first.right());
        }
        // Tiles have whole pixel sizes, so the real ratio may be slightly off the one worked out
        // for the fit.
        QVERIFY(std::abs(double(first.width()) / first.height() - fit.aspect) < 0.05);
        // Hands the same lanes over five times, with the clock going from 0 to 4. The timer keeps
        // its default duration, and the clock then shows the time passed, 00:04, and not a time
        // left.
        for (TvTimerUpdate timer; timer.elapsed < 5; ++timer.elapsed) {
            inputs.timer = timer;
            rig.view->setInputs(inputs);
        }
        QCOMPARE(rig.view->clockText(), std::optional(QStringLiteral("00:04")));
        // Compares the pointers: the very same tiles must still be there, as new ones with equal
        // content would lose their pictures. The count of 1 is from the first time they were given
        // their lanes.
        QCOMPARE(rig.view->gridTiles(), tiles);
        for (const TvLaneTile* tile : tiles) {
            QCOMPARE(tile->updates(), 1);
        }
        // Index 3 is lane 4, which had four shots and now has five. Its tile is updated a second
        // time, and the one next to it is left alone.
        inputs.grid->lanes[3].shots.append(laneViewShot(0, 0, 10.9));
        rig.view->setInputs(inputs);
        QCOMPARE(rig.view->gridTiles().at(3)->updates(), 2);
        QCOMPARE(rig.view->gridTiles().at(2)->updates(), 1);
        QCOMPARE(rig.view->gridTiles().at(3)->face()->shotCount(), 5);
    }

    void thePagerShowsTenLanesAPage()
    {
        TvLaneGridView::Inputs inputs;
        inputs.laneGroup = true;
        TvGridData grid;
        for (int lane = 1; lane <= 25; ++lane) {
            grid.lanes.append(gridLane(lane));
        }
        inputs.grid = grid;
        // A page lasts 150 ms here, so the test can wait for the turns to the third page.
        GridRig rig(inputs, QSize(1920, 1080), 150);
        TvLaneGroupPager* pager = rig.view->pager();
        QVERIFY(waitUntil([&] { return pager->isVisible(); }));
        // 25 lanes at ten a page make pages of 10, 10 and 5.
        QCOMPARE(pager->pageCount(), 3);
        QCOMPARE(pager->pageCaption(), QStringLiteral("Page 1 / 3"));
        QCOMPARE(pager->shownTiles().size(), 10);
        // A full page has two rows of five, so the tile at index 5 is straight below the one at
        // index 0.
        const QRect upper = pager->shownTiles().at(0)->geometry();
        const QRect lower = pager->shownTiles().at(5)->geometry();
        QCOMPARE(lower.left(), upper.left());
        QVERIFY(lower.top() > upper.bottom());
        // The checks after this do not return to the event loop, so the pager's timer cannot turn
        // the page while they run.
        QVERIFY(waitUntil([&] { return pager->pageIndex() == 2; }));
        QCOMPARE(pager->pageCaption(), QStringLiteral("Page 3 / 3"));
        QCOMPARE(pager->shownTiles().size(), 5);
        QCOMPARE(pager->shownTiles().first()->lane().lane, 21);
        // One row only: it takes the height of the two.
        QVERIFY(pager->shownTiles().first()->height() > upper.height() * 1.5);

        // Shrinking to 8 lanes on page 3: back to the first page, one page, no timer, no caption.
        grid.lanes = grid.lanes.mid(0, 8);
        inputs.grid = grid;
        rig.view->setInputs(inputs);
        // Page 3 no longer exists with 8 lanes, so the index has to go back to the start or the
        // pager would show an empty page.
        QCOMPARE(pager->pageIndex(), 0);
        QCOMPARE(pager->pageCount(), 1);
        QVERIFY(!pager->timerRunning());
        QCOMPARE(pager->pageCaption(), QString());
        QCOMPARE(pager->shownTiles().size(), 8);
        QCOMPARE(pager->shownTiles().last()->lane().lane, 8);

        // Ten lanes: still one page.
        for (int lane = 9; lane <= 10; ++lane) {
            // Ten is the limit: it fills one page exactly and must not open a second, empty one.
            grid.lanes.append(gridLane(lane));
        }
        inputs.grid = grid;
        rig.view->setInputs(inputs);
        QCOMPARE(pager->pageCount(), 1);
        QVERIFY(!pager->timerRunning());
    }

    // On a TV in the lane group role the pages turn every 8 s while a running clock redraws the
    // display every second and the controller sends its timer each second too.
    void aLaneGroupTvTurnsItsPagesWhileTheClockRuns()
    {
        // One second of the display lasts 40 ms here, so a page of eight seconds takes 320 ms and
        // the three turns about one second.
        const int second = 40;
        test::TvDisplayRig rig(second);
        // The group covers lanes 1 to 25. Of the 30 sent below it gets those 25, which is what
        // gives the three pages.
        QVERIFY(rig.showRole(TvDisplayRole::laneGroup, 1, 25));
        // Through the controller's routing: the group's lanes of the relay's 30.
        rig.server.tvSessions().routeScoreUpdate(gridDataJson(30)["lanes"], Json::array(),
            QStringLiteral("10m Air Rifle Men"), false, 2, std::nullopt);
        QVERIFY(waitUntil([&] {
            return rig.main->laneGroupView() && rig.main->laneGroupView()->pager()->pageCount() == 3;
        }));
        TvLaneGroupPager* pager = rig.main->laneGroupView()->pager();
        QCOMPARE(pager->pageCaption(), QStringLiteral("Page 1 / 3"));
        QElapsedTimer since;
        since.start();
        QStringList captions { pager->pageCaption() };
        // What the period's timer had turned to each time it fired: wall-clock gaps between turns
        // say nothing on a busy machine, where a timer held up fires late and the next one early
        // to keep the cadence.
        QStringList turnedTo;
        // The context for the connection. It is declared after the list the lambda writes to, so
        // it is destroyed first and the connection ends before the list does.
        QObject watching;
        // Qt calls the slots of a signal in the order they were connected. This one comes after
        // the pager's own, so the caption it reads is already that of the new page.
        connect(&pager->periodTimer(), &QTimer::timeout, &watching,
            [&] { turnedTo.append(pager->pageCaption()); });
        int elapsed = 0;
        // Stops after three turns, which bring the first page round again. The limit of 8 seconds
        // ends the loop if the pages do not turn, and the comparison of captions then fails.
        while (captions.size() < 4 && since.elapsed() < 8000) {
            rig.server.broadcastTimerUpdate(
                Json { { "elapsed", ++elapsed }, { "duration", 600 }, { "isPaused", false } });
            // Runs the event loop for one display second, so the message is delivered and the
            // timers can fire before the caption is read again.
            spinFor(second);
            if (pager->pageCaption() != captions.last()) {
                captions.append(pager->pageCaption());
            }
        }
        QCOMPARE(captions, (QStringList { "Page 1 / 3", "Page 2 / 3", "Page 3 / 3", "Page 1 / 3" }));
        QVERIFY(rig.main->laneGroupView()->clockText().has_value());
        // A restarted period would never turn at all (the loop above runs out); a page turned by a
        // redraw or a timer message would be a turn the period's timer did not make; and the period
        // is the pager's eight seconds, not the redraw's one.
        QCOMPARE(turnedTo, captions.mid(1));
        QCOMPARE(pager->periodTimer().interval(), 8 * second);
        QVERIFY(pager->timerRunning());
    }

    void aSparseGridRowShowsItsDefaults()
    {
        test::TvDisplayRig rig;
        QVERIFY(rig.showRole(TvDisplayRole::multiLane));
        // The first row has nothing but its lane number and the second an event type that is not
        // known, so the rest of both has to come from the defaults.
        rig.sendToTvs(Json { { "type", "grid_data" },
            { "lanes",
                Json::array(
                    { Json { { "lane", 4 } }, Json { { "lane", 5 }, { "eventType", "nothing" } } }) } });
        // The view does not exist until the display has made it for its role, so the pointer is
        // tested before the tiles are counted.
        QVERIFY(waitUntil(
            [&] { return rig.main->laneGridView() && rig.main->laneGridView()->gridTiles().size() == 2; }));
        TvLaneGridView* view = rig.main->laneGridView();
        for (const TvLaneTile* tile : view->gridTiles()) {
            QCOMPARE(tile->lane().status, QStringLiteral("waiting"));
            QCOMPARE(tile->statusMark(), TileStatusMark::waiting);
            QVERIFY(!tile->statusLine());
            QVERIFY(!tile->face());
            QVERIFY(!tile->shootingFrame());
        }
        QCOMPARE(view->gridTiles().at(0)->scoreText(), QStringLiteral("0.0"));
        QCOMPARE(view->lanesChipText(), std::optional(QStringLiteral("Lanes 4–5 · 2")));
        // The message names no event, so the title is empty, whereas the view without any grid
        // data says ALL LANES.
        QCOMPARE(view->titleText(), QString());
        QCOMPARE(rig.main->shownRole(), std::optional(TvDisplayRole::multiLane));
    }

    void aRotationStepShowsOnlyItsLanes()
    {
        test::TvDisplayRig rig;
        QVERIFY(rig.showRole(TvDisplayRole::multiLane));
        rig.sendToTvs(gridDataJson(25));
        // All 25 lanes are shown before the rotation starts, so a narrower range afterwards can
        // only come from the step.
        QVERIFY(waitUntil(
            [&] { return rig.main->laneGridView() && rig.main->laneGridView()->gridTiles().size() == 25; }));
        TvPlaylist playlist;
        PlaylistStep group;
        group.view = TvDisplayRole::laneGroup;
        group.config = Json { { "fromLane", 11 }, { "toLane", 20 } };
        // A minute is much longer than the test takes, so the second step is not reached and the
        // group step stays on the screen.
        group.durationSeconds = 60;
        PlaylistStep all;
        all.view = TvDisplayRole::multiLane;
        all.durationSeconds = 60;
        playlist.steps = { group, all };
        rig.main->startCustomRotation(playlist);
        QVERIFY(
            waitUntil([&] { return rig.main->laneGroupView() && rig.main->laneGroupView()->isVisible(); }));
        // Lanes 11 to 20 with both ends included are ten lanes, which fit on a single page.
        QCOMPARE(
            rig.main->laneGroupView()->lanesChipText(), std::optional(QStringLiteral("Lanes 11–20 · 10")));
        QCOMPARE(rig.main->laneGroupView()->pager()->pageCount(), 1);
    }
};

TARVEX_TEST_MAIN(tst_TvLaneViews)
#include "tst_tv_lane_views.moc"
