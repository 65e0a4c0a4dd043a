#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "headband_from_start.h"
#include "platform/ble/simulated_band.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/velorin_analysis_slot.h"
#include "recorded_band_from_start.h"
#include "report_pages.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_headband_unreadable_signal_from_start
{

using namespace tarvex;
using tarvex::test::RecordedBand;
using tarvex::test::SoloTrainerApp;

namespace
{

QString sqlOf(const QString& query)
{
    return tarvex::test::sqliteRead(
        tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath(),
        query);
}

// The value of a Session Summary tile, empty when the tile is not there.
QString tileValue(QWidget* screen, const QString& label)
{
    for (QWidget* tile : screen->findChildren<QWidget*>(QStringLiteral("biometricStatTile"))) {
        auto* name = tile->findChild<QLabel*>(QStringLiteral("statTileLabel"));
        auto* value = tile->findChild<QLabel*>(QStringLiteral("statTileValue"));
        if (name && value && name->text() == label) {
            return value->text();
        }
    }
    return {};
}

constexpr int kNotificationsPerSecond = 50;

} // namespace

// A band whose stream turns to noise for a while during a practice on the solo screen, from the start screen.
class tst_HeadbandUnreadableSignalFromStart : public QObject
{
    Q_OBJECT

    // The analyses' extras: these tests open them without the report module's session PDF.
    biometrics::VelorinAnalysisExtras m_velorin;

private Q_SLOTS:
    void init()
    {
        biometrics::registerVelorinAnalysisScreens(tarvex::test::registry(),
            tarvex::test::registerReportPages(tarvex::test::registry()), m_velorin);
    }

    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void noiseIsNeitherBlinksNorBeatsAndTheAnalysisSaysHowLongItLasted()
    {
        // A 70 bpm band blinking every 5 s (at 2.5 s, 7.5 s, ...); from 8 s to 14 s every channel carries
        // noise over the converter's whole range, and the true blink at 12.5 s is lost in it.
        RecordedBand recording(70.0);
        recording.addSeconds(8);
        quint32 seed = 12345;
        const auto noise = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return qint16(seed >> 16);
        };
        recording.addRecords(6 * 500, [&](qsizetype n, qint16& eeg, qint16& ecg, qint16& emg) {
            eeg = noise();
            ecg = noise();
            emg = noise();
            recording.synth.nextRecord();
            Q_UNUSED(n);
        });
        recording.addSeconds(46);
        QVERIFY(recording.install());

        SoloTrainerApp app;
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        auto& simulated = dynamic_cast<ble::SimulatedBandCentral&>(band->central());
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));

        // Before the noise: the blinks at 2.5 s and 7.5 s.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return simulated.notificationsSent() >= 8 * kNotificationsPerSecond - 5; }, 15000));
        QCOMPARE(band->blinkCount.value(), 2);
        QVERIFY2(std::abs(band->bpm.value() - 70.0) < 3.0, qPrintable(QString::number(band->bpm.value())));
        // Past the noise and the second the filters take to settle, before the blink at 17.5 s: no more
        // blinks.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return simulated.notificationsSent() >= 17 * kNotificationsPerSecond; }, 20000));
        QCOMPARE(band->blinkCount.value(), 2);
        // The blink at 17.5 s is in the records through 18 s, and only once. The band streams in real time,
        // and a starved loop takes its records late and in bunches: the wait is for those records, and its 20
        // s (as for the waits above) only guards against a stream that stopped.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return simulated.notificationsSent() >= 18 * kNotificationsPerSecond; }, 20000));
        QCOMPARE(band->blinkCount.value(), 3);

        for (int shot = 0; shot < 2; ++shot) {
            app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QTest::qWait(300);
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return sqlOf(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows"))
                    == QLatin1String("2");
            },
            20000));
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return sqlOf(QStringLiteral("SELECT COUNT(*) FROM shots WHERE focus_level IS NOT NULL"))
                           .toInt()
                    == 2;
            },
            15000));

        // Nothing stored from the noise: every beat is a heart's and every heart rate near the band's 70.
        QVERIFY(sqlOf(QStringLiteral("SELECT COUNT(*) FROM rpeaks")).toInt() > 10);
        QCOMPARE(sqlOf(QStringLiteral("SELECT COUNT(*) FROM rpeaks WHERE rr_ms < 800 OR rr_ms > 920")),
            QStringLiteral("0"));
        QCOMPARE(sqlOf(QStringLiteral(
                     "SELECT COUNT(*) FROM ecg_samples WHERE bpm > 0 AND (bpm < 65 OR bpm > 75)")),
            QStringLiteral("0"));
        // The stored blinks are the band's own, 5 s apart, 10 s across the noise.
        const QStringList blinks
            = sqlOf(QStringLiteral("SELECT timestamp FROM blink_events ORDER BY timestamp")).split(u'\n');
        QVERIFY2(blinks.size() >= 3, qPrintable(blinks.join(u',')));
        QList<qint64> gaps;
        for (qsizetype i = 1; i < blinks.size(); ++i) {
            gaps << blinks[i].toLongLong() - blinks[i - 1].toLongLong();
        }
        for (qsizetype i = 0; i < gaps.size(); ++i) {
            const qint64 expected = i == 1 ? 10000 : 5000;
            // Stamped when processed: a busy loop may shift a blink, never by a second.
            QVERIFY2(std::abs(gaps[i] - expected) < 1000, qPrintable(blinks.join(u',')));
        }
        // Nor is the trigger's: its track has a gap over the noise, not a block of it.
        const QString emgRows
            = sqlOf(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(envelope) FROM emg_samples"));
        QVERIFY2(emgRows.section(u' ', 0, 0).toInt() > 20 && emgRows.section(u' ', 1, 1).toDouble() < 1000.0,
            qPrintable(emgRows));
        // Snapshots every half second: the six seconds of noise and the settling second have no focus.
        const int unreadable
            = sqlOf(QStringLiteral("SELECT COUNT(*) - COUNT(focus) FROM biometric_samples")).toInt();
        QVERIFY2(unreadable >= 12 && unreadable <= 16, qPrintable(QString::number(unreadable)));

        // The session's Velorin Analysis says how much of it was unreadable.
        QVERIFY(app.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (report = qobject_cast<match_report::MatchReportScreen*>(app.nav->top())) != nullptr;
        }));
        auto* velorin = report->findChild<QToolButton*>(QStringLiteral("reportAction_velorin"));
        QVERIFY(velorin);
        QTest::mouseClick(velorin, Qt::LeftButton);
        biometrics::VelorinAnalysisRoute* route = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            return (route = qobject_cast<biometrics::VelorinAnalysisRoute*>(app.nav->top())) != nullptr;
        }));
        biometrics::VelorinAnalysisScreen* screen = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (screen = route->screen()) != nullptr && !screen->isLoading(); }, 15000));
        QVERIFY(!screen->state().error);
        // Every card lies inside the page beside its one scroll bar, at both desktop sizes.
        for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
            screen->window()->resize(size);
            QVERIFY(tarvex::test::waitUntil([&] { return screen->width() > size.width() - 50; }));
            auto* body = screen->findChild<QScrollArea*>(QStringLiteral("velorinAnalysisBody"));
            QVERIFY(body);
            QTest::qWait(100);
            QVERIFY2(body->widget()->width() <= body->viewport()->width(),
                qPrintable(
                    QStringLiteral("%1 > %2").arg(body->widget()->width()).arg(body->viewport()->width())));
            for (QWidget* tile : screen->findChildren<QWidget*>(QStringLiteral("biometricStatTile"))) {
                const QRect inViewport(tile->mapTo(body->viewport(), QPoint(0, 0)), tile->size());
                QVERIFY2(inViewport.right() < body->viewport()->width(),
                    qPrintable(tile->property("tileLabel").toString()));
            }
            QStringList bars;
            for (QScrollBar* bar : screen->findChildren<QScrollBar*>()) {
                if (bar->isVisible()) {
                    bars << bar->parentWidget()->parentWidget()->objectName() + QLatin1Char(':')
                            + QString::number(bar->orientation());
                }
            }
            QCOMPARE(bars, QStringList { QStringLiteral("velorinAnalysisBody:2") });
        }
        const QString value = tileValue(screen, QStringLiteral("Unreadable Signal"));
        const QRegularExpression form(QStringLiteral("^(\\d+)s \\((\\d+)%\\)$"));
        const QRegularExpressionMatch match = form.match(value);
        QVERIFY2(match.hasMatch(), qPrintable(value));
        QVERIFY2(match.captured(1).toInt() >= 6 && match.captured(1).toInt() <= 8, qPrintable(value));
        QVERIFY2(match.captured(2).toInt() > 0 && match.captured(2).toInt() < 100, qPrintable(value));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandUnreadableSignalFromStart)
} // namespace tst_headband_unreadable_signal_from_start
#include "tst_headband_unreadable_signal_from_start.moc"
