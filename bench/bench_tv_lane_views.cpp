// The TV's lane views offscreen at 1920 × 1080: the lane grid of 80 lanes, one lane group page of
// ten lanes and the Top 8 board with full shot lists, each from new data to a rendered frame and as
// a repaint alone. Beside them the bare references: the same number of target faces, at the tiles'
// face size, each drawn into a picture of its side and copied in (as a tile draws its face), and
// the same texts painted straight onto an image; and, beside the repaints, the same with each face
// drawn once into a picture that every frame copies, as the tiles keep theirs. Every run reports,
// for the view and its reference alike, the faces drawn a frame, the faces shown and their side, so
// that a view doing less than its reference shows it.
#include "bench/bench_tv_frame.h"
#include "bench/silent_bench_main.h"
#include "shell/ui/dark_theme.h"
#include "target/ui/faces/painter_factory.h"
#include "tv/ui/tv_finals_rules.h"
#include "tv/ui/tv_lane_grid_view.h"
#include "tv/ui/tv_lane_group_tile.h"
#include "tv/ui/tv_lane_tile.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_mini_target_face.h"
#include "tv/ui/tv_top8_tile.h"
#include "tv/ui/tv_top8_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

using namespace tarvex;
using namespace tarvex::tv;
using namespace tarvex::display_protocol;

namespace
{

QList<TvShot> benchShots(int n, int salt)
{
    QList<TvShot> shots;
    for (int i = 0; i < n; ++i) {
        TvShot shot;
        shot.x = 0.7 * ((i + salt) % 5) - 1.4;
        shot.y = 0.5 * ((i * 3 + salt) % 4) - 0.8;
        shot.decimalScore = 9.4 + ((i + salt) % 15) / 10.0;
        shot.score = static_cast<int>(shot.decimalScore);
        shot.isInnerTen = shot.decimalScore >= 10.5;
        shots.append(shot);
    }
    return shots;
}

// salt changes every lane's shots, so each new grid redraws every tile.
TvGridData benchGrid(int lanes, int salt)
{
    TvGridData grid;
    grid.event = QStringLiteral("10m Air Rifle Men");
    grid.relay = 1;
    for (int i = 0; i < lanes; ++i) {
        TvGridLane lane;
        lane.lane = i + 1;
        lane.shooter = QStringLiteral("Shooter %1").arg(i + 1);
        lane.event = grid.event;
        lane.eventType = QStringLiteral("airRifle10m");
        lane.status = QStringLiteral("shooting");
        lane.shots = benchShots(10, salt + i);
        lane.shotCount = 30;
        lane.shotsInSeries = 10;
        lane.score = 310.4 - i * 0.3;
        lane.lastShot = lane.shots.last().decimalScore;
        lane.bio = LaneBioStatus { 60 + i % 30, 70 + i % 20, true, std::nullopt };
        for (int s = 0; s < 3; ++s) {
            lane.seriesScores.append(TvSeriesScore { 103.5 - s * 0.2, 103, std::nullopt });
        }
        grid.lanes.append(lane);
    }
    return grid;
}

TvLeaderboardData benchTop8(int salt)
{
    TvLeaderboardData data;
    data.event = QStringLiteral("10m Air Rifle Men");
    for (int i = 0; i < 8; ++i) {
        TvRankingEntry entry;
        entry.lane = i + 1;
        entry.name = QStringLiteral("Shooter Number %1").arg(i + 1);
        entry.bibNumber = 100 + i;
        entry.eventType = QStringLiteral("airRifle10m");
        entry.score = 630.2 - i;
        entry.shots = benchShots(60, salt + i);
        entry.shotCount = 60;
        entry.shotsInSeries = 10;
        entry.bio = LaneBioStatus { 70, 80, true, std::nullopt };
        for (int s = 0; s < 6; ++s) {
            entry.seriesScores.append(TvSeriesScore { 104.5 - s * 0.1, 104, std::nullopt });
        }
        data.rankings.append(entry);
    }
    return data;
}

// What the view's faces did over the frames: how many were drawn (built from shots) a frame, the
// side of the largest, and how many faces it holds. The bare references report the same counters,
// so a view that draws fewer or smaller faces than its reference says so in the output.
void countFaces(benchmark::State& state, const QWidget& view)
{
    int draws = 0;
    int faces = 0;
    int largest = 0;
    // The face class has no meta-object of its own, which findChildren would need.
    for (const QWidget* child : view.findChildren<QWidget*>()) {
        const auto* face = dynamic_cast<const TvMiniTargetFace*>(child);
        if (face == nullptr) {
            continue;
        }
        draws += face->faceDraws();
        if (face->isVisible() && face->width() > 0 && face->height() > 0) {
            ++faces;
            largest = std::max(largest, std::min(face->width(), face->height()));
        }
    }
    state.counters["faces drawn a frame"]
        = static_cast<double>(draws) / std::max<std::int64_t>(1, state.iterations());
    state.counters["faces shown"] = faces;
    state.counters["face px"] = largest;
}

void benchGridView(benchmark::State& state, bool laneGroup, int lanes, bool newData)
{
    TvLaneGridView::Inputs inputs;
    inputs.grid = benchGrid(lanes, 0);
    inputs.laneGroup = laneGroup;
    BenchTvWindow<TvLaneGridView> tv(inputs, 1000000);
    TvLaneGridView& view = tv.view;
    view.overlay()->hide();
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    const TvGridData other = benchGrid(lanes, 1);
    int turn = 0;
    for (auto _ : state) {
        if (newData) {
            inputs.grid = ++turn % 2 ? other : benchGrid(lanes, 0);
            view.setInputs(inputs);
            view.overlay()->hide();
        }
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    countFaces(state, view);
}

void BM_LaneGridNewData(benchmark::State& state)
{
    benchGridView(state, false, 80, true);
}

void BM_LaneGridRepaint(benchmark::State& state)
{
    benchGridView(state, false, 80, false);
}

void BM_LaneGroupPageNewData(benchmark::State& state)
{
    benchGridView(state, true, 10, true);
}

void BM_LaneGroupPageRepaint(benchmark::State& state)
{
    benchGridView(state, true, 10, false);
}

// The side of the faces a view's tiles (of type Tile) draw once it is laid out in the TV's frame. The
// bare references draw theirs at that side, so that they paint the pixels the view paints.
template <class View, class Tile, class... Args> double laidOutFaceSide(Args&&... args)
{
    BenchTvWindow<View> tv(std::forward<Args>(args)...);
    tv.view.overlay()->hide();
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    tv.view.render(&frame);
    QCoreApplication::processEvents();
    tv.view.render(&frame);
    // The side most of the tiles' faces have.
    std::map<int, int> faces;
    // Not every tile class has a meta-object of its own, which findChildren would need.
    for (const QWidget* child : tv.view.template findChildren<QWidget*>()) {
        const auto* tile = dynamic_cast<const Tile*>(child);
        const TvMiniTargetFace* face = tile != nullptr ? tile->face() : nullptr;
        if (face != nullptr && face->width() > 0 && face->height() > 0) {
            ++faces[std::min(face->width(), face->height())];
        }
    }
    const auto most = std::max_element(
        faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == faces.end() ? 0 : most->first;
}

double gridFaceSide(bool laneGroup, int lanes)
{
    TvLaneGridView::Inputs inputs;
    inputs.grid = benchGrid(lanes, 0);
    inputs.laneGroup = laneGroup;
    return laneGroup ? laidOutFaceSide<TvLaneGridView, TvLaneGroupTile>(inputs, 1000000)
                     : laidOutFaceSide<TvLaneGridView, TvLaneTile>(inputs, 1000000);
}

// A tile's face of its drawn shots, zoomed as the tile zooms, painted by the bare references.
std::unique_ptr<target::TargetPainter> bareTileFace(const QList<TvShot>& drawn, training::EventType event)
{
    target::BasicFaceOptions options;
    options.paperTint = true;
    return target::targetFaceFor(
        event, tvShotsToShots(drawn), finalsTileZoom(tvShotPoints(drawn), event), options);
}

// A face drawn into a picture of its own side and copied into the frame, as a tile draws its face
// when its shots change. Painted straight onto the whole 1920 × 1080 frame the same face took about
// three times as long, which made this reference slower than the view it stands beside.
void drawFaceThroughPicture(QPainter& frame, QPointF at, const target::TargetPainter& face, double side)
{
    QImage picture(QSize(int(side), int(side)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter facePainter(&picture);
    facePainter.setRenderHint(QPainter::Antialiasing);
    face.paint(facePainter, QSizeF(side, side));
    facePainter.end();
    frame.drawImage(at, picture);
}

// The bare reference: n faces of side faceSide with the lanes' shots, and per lane its texts. With
// `pictures` each face is drawn once into a picture of its own, before the frames, and the frames copy
// the pictures: the work of a view's repaint, whose tiles keep their faces as pictures and draw them
// again only when their shots change.
void bareFaces(benchmark::State& state, int lanes, double faceSide, int columns, bool pictures = false)
{
    state.counters["face px"] = faceSide;
    if (faceSide <= 0) {
        state.SkipWithError("the view laid out no face");
        return;
    }
    const TvGridData grid = benchGrid(lanes, 0);
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(9, static_cast<int>(faceSide / 6)));
    const auto event = training::EventType::airRifle10m;
    const double cellWidth = double(kTvFrame.width()) / columns;
    const double cellHeight = faceSide + 8;
    std::vector<QImage> drawnFaces;
    if (pictures) {
        for (const TvGridLane& lane : grid.lanes) {
            const QList<TvShot> drawn = tileFaceShots(lane.shots, lane.isSighting, lane.status, lane.shotsInSeries);
            QImage picture(QSize(int(faceSide), int(faceSide)), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter facePainter(&picture);
            facePainter.setRenderHint(QPainter::Antialiasing);
            bareTileFace(drawn, event)->paint(facePainter, QSizeF(faceSide, faceSide));
            facePainter.end();
            drawnFaces.push_back(std::move(picture));
        }
    }
    for (auto _ : state) {
        frame.fill(QColor(0x0D, 0x11, 0x17));
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        painter.setPen(Qt::white);
        for (int i = 0; i < grid.lanes.size(); ++i) {
            const TvGridLane& lane = grid.lanes.at(i);
            const QPointF at((i % columns) * cellWidth, 80 + (i / columns) * cellHeight);
            if (pictures) {
                painter.drawImage(at, drawnFaces[static_cast<std::size_t>(i)]);
            } else {
                const QList<TvShot> drawn
                    = tileFaceShots(lane.shots, lane.isSighting, lane.status, lane.shotsInSeries);
                drawFaceThroughPicture(painter, at, *bareTileFace(drawn, event), faceSide);
            }
            const double x = (i % columns) * cellWidth + faceSide + 6;
            const double y = 80 + (i / columns) * cellHeight + font.pixelSize();
            painter.drawText(QPointF(x, y), QStringLiteral("L%1").arg(lane.lane));
            painter.drawText(QPointF(x, y + font.pixelSize() * 1.3), lane.shooter);
            painter.drawText(QPointF(x, y + font.pixelSize() * 2.6), laneTileSeriesLine(lane).value_or(QString()));
            painter.drawText(QPointF(x, y + font.pixelSize() * 3.9), tvScoreText(lane));
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["faces drawn a frame"] = pictures ? 0 : lanes;
    state.counters["faces shown"] = lanes;
}

void BM_BareLaneGridFaces(benchmark::State& state)
{
    // The grid's tiles at 1920 × 1080: 10 columns of 8 rows, faces at the side the view lays out.
    bareFaces(state, 80, gridFaceSide(false, 80), 10);
}

void BM_BareLaneGroupFaces(benchmark::State& state)
{
    bareFaces(state, 10, gridFaceSide(true, 10), 5);
}

// The references of the repaints: the same faces, each drawn once, copied into every frame.
void BM_BareLaneGridFacePictures(benchmark::State& state)
{
    bareFaces(state, 80, gridFaceSide(false, 80), 10, true);
}

void BM_BareLaneGroupFacePictures(benchmark::State& state)
{
    bareFaces(state, 10, gridFaceSide(true, 10), 5, true);
}

void benchTop8View(benchmark::State& state, bool newData)
{
    TvTop8View::Inputs inputs;
    inputs.data = benchTop8(0);
    BenchTvWindow<TvTop8View> tv(inputs, Top8Timing {});
    TvTop8View& view = tv.view;
    view.overlay()->hide();
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    const TvLeaderboardData other = benchTop8(1);
    const TvLeaderboardData first = benchTop8(0);
    int turn = 0;
    for (auto _ : state) {
        if (newData) {
            inputs.data = ++turn % 2 ? other : first;
            view.setInputs(inputs);
            view.overlay()->hide();
        }
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    countFaces(state, view);
}

void BM_Top8NewData(benchmark::State& state)
{
    benchTop8View(state, true);
}

void BM_Top8Repaint(benchmark::State& state)
{
    benchTop8View(state, false);
}

// The bare reference: eight faces at the tiles' face size and, beside each, the rows of its shot
// list that fit, the name and the score; with `pictures` the faces are drawn once, before the
// frames, and copied into each (the work of the view's repaint).
void bareTop8(benchmark::State& state, bool pictures)
{
    const TvLeaderboardData data = benchTop8(0);
    TvTop8View::Inputs inputs;
    inputs.data = data;
    const double side = laidOutFaceSide<TvTop8View, TvTop8Tile>(inputs, Top8Timing {});
    const int pixels = static_cast<int>(side);
    state.counters["face px"] = side;
    if (pixels <= 0) {
        state.SkipWithError("the view laid out no face");
        return;
    }
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(22);
    const auto event = training::EventType::airRifle10m;
    std::vector<QImage> drawnFaces;
    if (pictures) {
        for (const TvRankingEntry& entry : data.rankings) {
            const QList<TvShot> drawn = tileFaceShots(entry.shots, false, QString(), entry.shotsInSeries);
            QImage picture(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter facePainter(&picture);
            facePainter.setRenderHint(QPainter::Antialiasing);
            bareTileFace(drawn, event)->paint(facePainter, QSizeF(side, side));
            facePainter.end();
            drawnFaces.push_back(std::move(picture));
        }
    }
    for (auto _ : state) {
        frame.fill(QColor(0x0D, 0x11, 0x17));
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        painter.setPen(Qt::white);
        for (int i = 0; i < data.rankings.size(); ++i) {
            const TvRankingEntry& entry = data.rankings.at(i);
            const double left = (i % 4) * 470 + 20;
            const double top = 140 + (i / 4) * 460;
            if (pictures) {
                painter.drawImage(QPointF(left, top + 60), drawnFaces[static_cast<std::size_t>(i)]);
            } else {
                const QList<TvShot> drawn = tileFaceShots(entry.shots, false, QString(), entry.shotsInSeries);
                drawFaceThroughPicture(painter, QPointF(left, top + 60), *bareTileFace(drawn, event), side);
            }
            painter.drawText(QPointF(left, top + 30), entry.name.toUpper());
            for (int row = 0; row < 8; ++row) {
                const TvShot& shot = entry.shots.at(entry.shots.size() - 8 + row);
                painter.drawText(QPointF(left + 270, top + 80 + row * 30), QString::number(shot.decimalScore, 'f', 1));
            }
            painter.drawText(QPointF(left + 300, top + 360), QString::number(entry.score, 'f', 1));
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["faces drawn a frame"] = pictures ? 0 : static_cast<double>(data.rankings.size());
    state.counters["faces shown"] = static_cast<double>(data.rankings.size());
}

void BM_BareTop8(benchmark::State& state)
{
    bareTop8(state, false);
}

void BM_BareTop8FacePictures(benchmark::State& state)
{
    bareTop8(state, true);
}

BENCHMARK(BM_LaneGridNewData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaneGridRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLaneGridFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLaneGridFacePictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaneGroupPageNewData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaneGroupPageRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLaneGroupFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLaneGroupFacePictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Top8NewData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Top8Repaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTop8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTop8FacePictures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
