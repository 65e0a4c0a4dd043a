// The lane display's practice snapshots list over 500 snapshot pairs (PNG and PDF), offscreen:
// from opening the screen to its first rendered frame, and to the frame after every thumbnail is
// decoded. Beside them the bare references over the same files: a plain folder listing with the
// PDF checks, and a plain QImageReader decode of every PNG at the thumbnail size.
#include "bench/silent_bench_main.h"
#include "lane_display/ui/practice_snapshots_screen.h"
#include "shell/system_actions.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvex;
using namespace tarvex::lane_display;

namespace
{

constexpr int kSnapshotPairs = 500;
constexpr int kPictureSide = 600;
const QSize kScreenSize { 1024, 768 };

// Shares nothing: the list's actions are not timed.
class QuietActions : public shell::SystemActions
{
public:
    bool canOpenUrl(const QUrl&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool revealFile(const QString&) override { return false; }
    QCoro::Task<shell::AppVersionInfo> appVersion() override { co_return shell::AppVersionInfo {}; }
};

// One folder of snapshot pairs for the whole run: target-like pictures, a little different each.
struct SnapshotFolder {
    SnapshotFolder()
        : folder(home.filePath(QStringLiteral("PracticeSnapshots")))
    {
        QDir().mkpath(folder);
        const QDateTime first(QDate(2025, 3, 1), QTime(9, 0));
        for (int i = 0; i < kSnapshotPairs; ++i) {
            QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
            picture.fill(QColor(0xF4, 0xEF, 0xE1));
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            for (int ring = 10; ring >= 1; --ring) {
                painter.setBrush(ring >= 7 ? Qt::black : QColor(0xF4, 0xEF, 0xE1));
                painter.setPen(QPen(ring >= 7 ? Qt::white : Qt::black, 2));
                const int r = ring * kPictureSide / 22;
                painter.drawEllipse(QPoint(kPictureSide / 2, kPictureSide / 2), r, r);
            }
            painter.setBrush(QColor(0x18, 0xB0, 0xFF));
            for (int shot = 0; shot < 10; ++shot) {
                painter.drawEllipse(
                    QPoint(280 + (i * 7 + shot * 13) % 60, 280 + (i * 11 + shot * 5) % 60), 9, 9);
            }
            painter.end();
            const QString stem = first.addSecs(qint64(i) * 90).toString(QStringLiteral("yyyyMMdd_HHmmss"))
                + QStringLiteral("_bench_shooter_") + QString::number(i);
            picture.save(QDir(folder).filePath(stem + QStringLiteral(".png")), "PNG");
            QFile pdf(QDir(folder).filePath(stem + QStringLiteral(".pdf")));
            pdf.open(QIODevice::WriteOnly);
            pdf.write("%PDF-1.4\n%bench\n");
        }
    }

    test::TestHome home;
    QString folder;
};

SnapshotFolder& snapshotFolder()
{
    static SnapshotFolder folder;
    return folder;
}

void renderFrame(QWidget& widget, QImage& frame)
{
    QPainter painter(&frame);
    widget.render(&painter);
}

// Opens the screen and runs the loop until it has listed, then renders; with all, also until
// every thumbnail is decoded, then renders again.
void runSnapshotsScreen(benchmark::State& state, bool all)
{
    const QString folder = snapshotFolder().folder;
    auto actions = std::make_shared<QuietActions>();
    QImage frame(kScreenSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        PracticeSnapshotsScreen screen(actions, folder);
        screen.resize(kScreenSize);
        screen.show();
        while (screen.loading()) {
            QCoreApplication::processEvents();
        }
        renderFrame(screen, frame);
        if (all) {
            while (!screen.thumbnails().idle()) {
                QCoreApplication::processEvents();
            }
            renderFrame(screen, frame);
        }
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        screen.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["snapshots"] = kSnapshotPairs;
}

void BM_SnapshotsFirstFrame(benchmark::State& state)
{
    runSnapshotsScreen(state, false);
}

void BM_SnapshotsAllThumbnails(benchmark::State& state)
{
    runSnapshotsScreen(state, true);
}

// Bare reference of the listing: the folder's PNG entries and the PDF check beside each.
void BM_BareFolderListing(benchmark::State& state)
{
    const QString folder = snapshotFolder().folder;
    for (auto _ : state) {
        const QDir dir(folder);
        int pairs = 0;
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files)) {
            if (entry.suffix().toLower() == QLatin1String("png")
                && QFileInfo::exists(
                    dir.absoluteFilePath(entry.completeBaseName() + QStringLiteral(".pdf")))) {
                ++pairs;
            }
        }
        benchmark::DoNotOptimize(pairs);
    }
}

// Bare reference of the thumbnails: every PNG decoded at the thumbnail's pixel size.
void BM_BareThumbnailDecode(benchmark::State& state)
{
    const QString folder = snapshotFolder().folder;
    const QStringList names = QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files);
    const int side = SnapshotRowDelegate::kThumbnailSide * 2;
    for (auto _ : state) {
        for (const QString& name : names) {
            QImageReader reader(QDir(folder).filePath(name));
            reader.setScaledSize(QSize(side, side));
            QImage image = reader.read();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

BENCHMARK(BM_SnapshotsFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareFolderListing)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SnapshotsAllThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareThumbnailDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
