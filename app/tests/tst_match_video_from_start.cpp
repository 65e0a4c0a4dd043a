#include "biometrics/band/velorin_band_service.h"
#include "headband_from_start.h"
#include "host/frame_encoder_channel.h"
#include "platform/download_files.h"
#include "reports/match_film/ui/match_video_opener.h"
#include "reports/match_film/ui/match_video_screen.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/support_contact.h"
#include "shell/ui/match_report_slot.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/picture_compare.h"
#include "tests/support/sqlite_tool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/test_runner.h"

using namespace tarvex;
using tarvex::test::SoloTrainerApp;

namespace
{

QString probe(const QString& path, const QStringList& options)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        QStringList { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
            QStringLiteral("v:0") }
            + options + QStringList { QStringLiteral("-of"), QStringLiteral("default=nw=1"), path });
    ffprobe.waitForFinished(60000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QString labelText(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

} // namespace

// A session shot with the headband, filmed from its Match Report through the host's real writer.
class tst_MatchVideoFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        match_report::registerMatchReportScreens();
        reports::registerMatchVideo();
    }

    void cleanup()
    {
        shell::matchReportBuilder() = {};
        tarvex::test::endSoloTrainerApp();
    }

    void aRecordedSessionBecomesAShareFilmInDownloads()
    {
        SoloTrainerApp app;
        host::FrameEncoderChannel writer;
        writer.registerOn(app.window->link.hostSide());
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = shell::ServiceLocator::instance().lookup<biometrics::VelorinBandService>();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        const QString db = storage::DatabaseHelper::instance().databasePath();
        for (int shot = 0; shot < 4; ++shot) {
            app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QTest::qWait(300);
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return tarvex::test::sqliteRead(
                           db, QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows"))
                    == QLatin1String("4");
            },
            20000));
        QVERIFY(app.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(app.nav->top())) != nullptr;
        }));
        QTest::mouseClick(
            report->findChild<QToolButton*>(QStringLiteral("reportAction_matchVideo")), Qt::LeftButton);

        reports::MatchVideoScreen* screen = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (screen = qobject_cast<reports::MatchVideoScreen*>(app.nav->top())) != nullptr; },
            20000));
        QVERIFY(
            labelText(screen, QStringLiteral("film-heading")).endsWith(QStringLiteral(" · AIR PISTOL 10M"))
            || labelText(screen, QStringLiteral("film-heading"))
                   .endsWith(QStringLiteral(" · AIR RIFLE 10M")));
        QVERIFY(labelText(screen, QStringLiteral("film-summary")).startsWith(QStringLiteral("4 shots · ")));
        QCOMPARE(
            screen->findChild<QPushButton*>(QStringLiteral("film-cut-share"))->property("length").toString(),
            QStringLiteral("0:09"));
        // The band recorded every shot's window: no note that the film holds target and score only.
        QVERIFY(!screen->findChild<QLabel*>(QStringLiteral("film-no-biometrics")));
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("film-generate")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return screen->copyEnded(); }, 240000));
        QVERIFY(screen->savedPath());
        const QString copy = *screen->savedPath();
        QVERIFY(
            copy.startsWith(tarvex::downloadsDirectory() + QLatin1Char('/') + QStringLiteral("Velorin_")));
        QVERIFY(copy.endsWith(QStringLiteral("_share.mp4")));
        QCOMPARE(labelText(screen, QStringLiteral("film-saved-path")), QStringLiteral("Saved to ") + copy);
        QVERIFY(labelText(screen, QStringLiteral("film-done-summary"))
                    .startsWith(QStringLiteral("Share · 0:09 · ")));
        QCOMPARE(digest(copy), digest(*screen->outputPath()));
        QCOMPARE(probe(copy,
                     { QStringLiteral("-show_entries"),
                         QStringLiteral("stream=codec_name,width,height,r_frame_rate,pix_fmt") }),
            QStringLiteral("codec_name=h264\nwidth=1280\nheight=720\npix_fmt=yuv420p\nr_frame_rate=30/1"));
        QCOMPARE(probe(copy,
                     { QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                         QStringLiteral("stream=nb_read_frames") }),
            QStringLiteral("nb_read_frames=270"));
        // Frame 73 holds shot 3 just landed: decoded from the film, it is the frame the painter gives.
        const QList<biometrics::FilmFrameEntry> timeline
            = biometrics::buildFilmTimeline(biometrics::FilmCut::share, screen->film()->shots());
        QVERIFY(timeline.at(73).shot == 3 && timeline.at(73).onTarget == 3 && timeline.at(72).onTarget == 2);
        const QString still = QFileInfo(copy).absoluteDir().filePath(QStringLiteral("frame73.png"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), copy,
                QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,73)"), QStringLiteral("-frames:v"),
                QStringLiteral("1"), still });
        QVERIFY(ffmpeg.waitForFinished(60000));
        const QImage decoded = QImage(still).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(decoded.size(), QSize(1280, 720));
        const QImage painted = reports::renderFilmFrame(screen->film(), timeline.at(73),
            biometrics::FilmCut::share, shell::SupportContact::fromBuild().website)
                                   .convertToFormat(QImage::Format_RGB32);
        const tarvex::test::PictureDifference difference
            = tarvex::test::comparePictures(decoded, painted, 48);
        QVERIFY2(difference.fraction() < 0.02, qPrintable(QString::number(difference.fraction())));
        // Red and blue swapped would show: the film's colours are the painter's.
        const double swapped = tarvex::test::comparePictures(decoded, painted.rgbSwapped(), 48).fraction();
        QVERIFY2(swapped > 3 * difference.fraction() + 0.005,
            qPrintable(QString::number(swapped) + QLatin1Char('/') + QString::number(difference.fraction())));
        // The frame before differs where shot 3's score appears.
        const QImage before = reports::renderFilmFrame(screen->film(), timeline.at(72),
            biometrics::FilmCut::share, shell::SupportContact::fromBuild().website)
                                  .convertToFormat(QImage::Format_RGB32);
        QVERIFY(tarvex::test::comparePictures(decoded, before, 48).fraction() > difference.fraction());
        QFile::remove(still);
        writer.shutdown();
    }
};

TARVEX_TEST_MAIN(tst_MatchVideoFromStart)
#include "tst_match_video_from_start.moc"
