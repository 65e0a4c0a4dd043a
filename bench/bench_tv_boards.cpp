// The TV's full-screen boards offscreen at 1920 × 1080: the finals board of eight finalists in each of
// its screens (lane tiles, standings, medal duel, results, champion reveal) from a new finals state to
// a rendered frame, and the relay leaderboard of 80 rows from new data (the same rows, or a shot later
// on every lane) to a frame and as a repaint alone. Beside them the bare references: the same eight
// target faces painted into the frame, each bounded by its own rectangle as a widget's paint is, and
// 80 rows of the same texts drawn with a painter. Set the board beside its references by real time:
// the toolkit hands part of a frame's drawing to its own threads, which the CPU column, the main
// thread's alone, leaves out. Each new state's posted events (the rebuilt page's widgets shown and
// laid out) are delivered before its frame is drawn, as a TV's loop delivers them: the board's frame
// then draws the faces its reference paints and its texts, title and logo besides.
#include "bench/bench_tv_frame.h"
#include "bench/silent_bench_main.h"
#include "shell/ui/dark_theme.h"
#include "target/ui/faces/painter_factory.h"
#include "tv/ui/tv_finals_board.h"
#include "tv/ui/tv_finals_pieces.h"
#include "tv/ui/tv_finals_rules.h"
#include "tv/ui/tv_leaderboard_view.h"
#include "tv/ui/tv_link_widgets.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace tarvex;
using namespace tarvex::display_protocol;
using namespace tarvex::tv;

namespace
{

TvFinalsState benchFinalsState(FinalsScreen screen)
{
    TvFinalsState state;
    state.stage = QStringLiteral("series2");
    state.shotNumber = 13;
    state.countdown = 42;
    state.commandLine = QStringLiteral("For the 14th competition shot — LOAD");
    state.weapon = QStringLiteral("airRifle10m");
    state.competitionName = QStringLiteral("Riga Open");
    for (int i = 0; i < 8; ++i) {
        TvFinalsEntry entry;
        entry.name = QStringLiteral("Finalist %1").arg(i + 1);
        entry.lane = i + 1;
        entry.cumulative = 140.2 - i * 1.1;
        entry.shotsFired = 13;
        entry.lastShot = 10.4 - i * 0.1;
        entry.club = QStringLiteral("SK Riga");
        entry.s1 = 52.1 - i * 0.3;
        entry.finalRank = i + 1;
        for (int j = 0; j < 3; ++j) {
            entry.seriesShots.append(FinalsLaneShot { 10.2, 0.5 * j - 0.5, 0.3 * i - 1.0, false });
        }
        state.ranking.append(entry);
    }
    state.windowOpen = screen == FinalsScreen::tiles || screen == FinalsScreen::duel;
    if (screen == FinalsScreen::duel || screen == FinalsScreen::reveal) {
        state.medalDuel = QList<int> { 1, 2 };
    }
    if (screen == FinalsScreen::results) {
        state.champion = TvFinalsChampion { QStringLiteral("Finalist 1"), QStringLiteral("Finalist 2") };
    }
    return state;
}

void BM_FinalsBoardFrame(benchmark::State& state)
{
    const auto screen = static_cast<FinalsScreen>(state.range(0));
    BenchTvWindow<TvFinalsBoard> tv(TvFinalsBoard::Inputs {});
    TvFinalsBoard& board = tv.view;
    board.overlay()->hide();
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    TvFinalsBoard::Inputs inputs;
    inputs.state = benchFinalsState(screen);
    if (screen == FinalsScreen::reveal) {
        inputs.hold = FinalsHold { QStringLiteral("Finalist 1"), 1, 10.4 };
    }
    // The widgets a screen is rebuilt with are shown, and their layouts set, by events the toolkit posts:
    // a TV's loop delivers them before it paints. Without them every frame after the first was timed
    // with the new page's tiles, faces and texts hidden, and drew none of them, which put the duel at
    // 0.74 of the two faces it shows.
    for (auto _ : state) {
        board.setInputs(inputs);
        QCoreApplication::sendPostedEvents();
        board.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (board.screen() != screen) {
        state.SkipWithError("the board showed another screen");
    }
    // The faces the last frame drew, as the reference paints them.
    int faces = 0;
    for (QWidget* widget : board.findChildren<QWidget*>(QStringLiteral("tv_finals_target"))) {
        faces += widget->isVisibleTo(&board) && std::min(widget->width(), widget->height()) > 8 ? 1 : 0;
    }
    state.counters["faces"] = faces;
}

// The part of the frame at `area` as a device of its own, its pixels the frame's: a face painted
// through it lands in the frame as it would straight, but the painter is bounded by the face's
// rectangle, as a widget's paint is by its own. Painted straight onto the whole frame with only a
// clip set, the same faces took up to a third longer than the board that draws them, which put the
// board below its reference.
QImage frameArea(QImage& frame, QRect area)
{
    area &= frame.rect();
    uchar* first = frame.bits() + area.y() * frame.bytesPerLine() + area.x() * 4;
    return QImage(first, area.width(), area.height(), frame.bytesPerLine(), frame.format());
}

// The bare reference: the eight faces of the tiles painted into an image of the frame's size.
void BM_BareEightFaces(benchmark::State& state)
{
    const TvFinalsState finals = benchFinalsState(FinalsScreen::tiles);
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(QColor(0x0D, 0x11, 0x17));
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < finals.ranking.size(); ++i) {
            const TvFinalsEntry& entry = finals.ranking.at(i);
            const auto face = target::targetFaceFor(training::EventType::airRifle10m,
                finalsDrawableShots(entry.seriesShots),
                finalsTileZoom(finalsPointsOf(entry.seriesShots), training::EventType::airRifle10m),
                target::BasicFaceOptions { true, false, 0 });
            QImage area = frameArea(frame, QRect(20 + (i % 4) * 470, 140 + (i / 4) * 460, 250, 250));
            QPainter facePainter(&area);
            facePainter.setRenderHint(QPainter::Antialiasing);
            face->paint(facePainter, QSizeF(250, 250));
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// The target faces a screen of the board shows: each visible face's side and zoom, read from the
// board after one frame.
struct ShownFace {
    double side = 0.0;
    double zoom = 1.0;
    QFont font;
};

QList<ShownFace> facesShownOn(FinalsScreen screen)
{
    BenchTvWindow<TvFinalsBoard> tv(TvFinalsBoard::Inputs {});
    tv.view.overlay()->hide();
    TvFinalsBoard::Inputs inputs;
    inputs.state = benchFinalsState(screen);
    if (screen == FinalsScreen::reveal) {
        inputs.hold = FinalsHold { QStringLiteral("Finalist 1"), 1, 10.4 };
    }
    tv.view.setInputs(inputs);
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    tv.view.render(&frame);
    QList<ShownFace> faces;
    for (QWidget* widget : tv.view.findChildren<QWidget*>(QStringLiteral("tv_finals_target"))) {
        const auto* face = dynamic_cast<TvFinalsTarget*>(widget);
        const double side = std::min(widget->width(), widget->height()) - 8.0;
        if (face != nullptr && widget->isVisibleTo(&tv.view) && side > 0) {
            faces.append(ShownFace { side, face->zoom(), widget->font() });
        }
    }
    return faces;
}

// The same-work reference of each screen's frame as far as its faces go: the faces that screen
// shows, at their sides and zooms, painted into an image of the frame's size. The board's
// texts, boxes and fills are not drawn; BM_BareEightFaces paints eight faces at 250 px whatever the
// screen shows, so a screen with fewer or smaller faces (faces counts them) costs less than it.
void BM_BareBoardFaces(benchmark::State& state)
{
    const auto screen = static_cast<FinalsScreen>(state.range(0));
    const TvFinalsState finals = benchFinalsState(screen);
    const QList<ShownFace> faces = facesShownOn(screen);
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(QColor(0x0D, 0x11, 0x17));
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        for (qsizetype i = 0; i < faces.size(); ++i) {
            const TvFinalsEntry& entry = finals.ranking.at(i % finals.ranking.size());
            target::BasicFaceOptions options;
            options.paperTint = true;
            const auto face = target::targetFaceFor(training::EventType::airRifle10m,
                finalsDrawableShots(entry.seriesShots), faces[i].zoom, options);
            const int side = static_cast<int>(std::ceil(faces[i].side));
            QImage area = frameArea(frame, QRect(20 + (i % 4) * 470, 140 + (i / 4) * 460, side, side));
            QPainter facePainter(&area);
            facePainter.setRenderHint(QPainter::Antialiasing);
            facePainter.setFont(faces[i].font);
            facePainter.setClipRect(QRectF(0, 0, faces[i].side, faces[i].side));
            face->paint(facePainter, QSizeF(faces[i].side, faces[i].side));
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["faces"] = static_cast<double>(faces.size());
    double sides = 0.0;
    for (const ShownFace& face : faces) {
        sides += face.side;
    }
    state.counters["face_px"] = faces.isEmpty() ? 0.0 : sides / faces.size();
}

TvLeaderboardData benchLeaderboard()
{
    TvLeaderboardData data;
    data.event = QStringLiteral("10m Air Rifle Men");
    data.relay = 1;
    for (int i = 0; i < 80; ++i) {
        TvRankingEntry row;
        row.lane = i + 1;
        row.name = QStringLiteral("Shooter %1").arg(i + 1);
        row.club = QStringLiteral("Club %1").arg(i % 9);
        row.bibNumber = i + 1;
        row.score = 630.0 - i * 0.7;
        row.scoreInt = static_cast<int>(row.score);
        row.eventType = QStringLiteral("airRifle10m");
        for (int j = 0; j < 6; ++j) {
            row.seriesScores.append(TvSeriesScore { 104.5 - j * 0.1, 104, std::nullopt });
        }
        data.rankings.append(row);
    }
    return data;
}

// The same field a shot later: every total and last series moved on, and places 2 and 3 swapped.
TvLeaderboardData benchLeaderboardLater()
{
    TvLeaderboardData data = benchLeaderboard();
    for (TvRankingEntry& row : data.rankings) {
        row.score += 0.4;
        row.scoreInt = static_cast<int>(row.score);
        row.seriesScores.last().score += 0.4;
    }
    data.rankings.swapItemsAt(1, 2);
    return data;
}

enum class BoardChange { none, sameData, newScores };

void benchLeaderboard(benchmark::State& state, BoardChange change)
{
    TvAutoScrollTiming still;
    still.tickMs = 1000000;
    TvLeaderboardView::Inputs inputs;
    inputs.data = benchLeaderboard();
    inputs.dataSerial = 1;
    BenchTvWindow<TvLeaderboardView> tv(inputs, still);
    TvLeaderboardView& view = tv.view;
    view.overlay()->hide();
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    const TvLeaderboardData first = *inputs.data;
    const TvLeaderboardData later = benchLeaderboardLater();
    quint64 serial = 1;
    for (auto _ : state) {
        if (change != BoardChange::none) {
            inputs.dataSerial = ++serial;
            if (change == BoardChange::newScores) {
                inputs.data = serial % 2 == 0 ? later : first;
            }
            view.setInputs(inputs);
            view.overlay()->hide();
            // As the finals board's frames: what the new message posts is delivered before the paint.
            QCoreApplication::sendPostedEvents();
        }
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// A new message with the same rows.
void BM_LeaderboardNewData(benchmark::State& state)
{
    benchLeaderboard(state, BoardChange::sameData);
}

// A new message after a shot on every lane.
void BM_LeaderboardNewScores(benchmark::State& state)
{
    benchLeaderboard(state, BoardChange::newScores);
}

void BM_LeaderboardRepaint(benchmark::State& state)
{
    benchLeaderboard(state, BoardChange::none);
}

// The bare reference: the rows' texts drawn with a painter, as many as fit the frame.
void BM_BareLeaderboardText(benchmark::State& state)
{
    const TvLeaderboardData data = benchLeaderboard();
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(22);
    for (auto _ : state) {
        frame.fill(QColor(0x0D, 0x11, 0x17));
        QPainter painter(&frame);
        painter.setFont(font);
        painter.setPen(Qt::white);
        int y = 80;
        for (const TvRankingEntry& row : data.rankings) {
            if (y > kTvFrame.height()) {
                break;
            }
            painter.drawText(20, y, QStringLiteral("#%1  L%2  %3").arg(row.lane).arg(row.lane).arg(row.name));
            for (int j = 0; j < row.seriesScores.size(); ++j) {
                painter.drawText(900 + j * 110, y, QString::number(row.seriesScores.at(j).score, 'f', 1));
            }
            painter.drawText(1700, y, QString::number(row.score, 'f', 1));
            y += 48;
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// The screens by index: 1 tiles, 2 duel, 3 standings, 4 results, 5 reveal.
BENCHMARK(BM_FinalsBoardFrame)
    ->Arg(int(FinalsScreen::tiles))
    ->Arg(int(FinalsScreen::standings))
    ->Arg(int(FinalsScreen::duel))
    ->Arg(int(FinalsScreen::results))
    ->Arg(int(FinalsScreen::reveal))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEightFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBoardFaces)
    ->Arg(int(FinalsScreen::tiles))
    ->Arg(int(FinalsScreen::standings))
    ->Arg(int(FinalsScreen::duel))
    ->Arg(int(FinalsScreen::results))
    ->Arg(int(FinalsScreen::reveal))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardNewData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardNewScores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLeaderboardText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
