#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "headband_from_start.h"
#include "platform/download_files.h"
#include "platform/paths.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/velorin_analysis_slot.h"
#include "report_pages.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/velorin/ui/velorin_session_export.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "solo_trainer_app.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/sqlite_tool.h"
#include "velorin_from_start.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QToolButton>

#include <poppler-qt6.h>

#include <memory>

#include "tests/support/file_size_limit.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_velorin_pdf_series_from_start
{

using namespace tarvex;
using tarvex::test::SoloTrainerApp;

// A 10 m air rifle practice of two series of ten shots with the simulated band, from the start screen to
// the session PDF its Velorin Analysis shares.
class tst_VelorinPdfSeriesFromStart : public QObject
{
    Q_OBJECT

    // What the report module brings to the analyses these tests open; it outlives them.
    biometrics::VelorinAnalysisExtras m_velorin;

private Q_SLOTS:
    void init()
    {
        biometrics::registerVelorinAnalysisScreens(tarvex::test::registry(),
            tarvex::test::registerReportPages(tarvex::test::registry()), m_velorin);
        reports::registerVelorinSessionPdf(tarvex::test::registry(), m_velorin);
    }

    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    // Two series of ten shots with the simulated band: the whole document, its pictures and its outline;
    // then a share that cannot be written says so and leaves no document behind.
    void twoSeriesOfTenMakeTheWholeDocument()
    {
        QCOMPARE(qEnvironmentVariable("TARVEX_HEADBAND"), QStringLiteral("simulated"));
        SoloTrainerApp app;
        players::ui::MatchSelectorScreen* home = app.openSoloHome([] {
            tarvex::test::storeGuestAs(false, QStringLiteral("airRifle10m"));
            storage::Database* db
                = QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
            db->execute(QStringLiteral("UPDATE players SET club = 'Riverside' WHERE id = 'builtin-guest'"));
        });
        QVERIFY(home);
        QVERIFY(app.chooseInModeDialog(*home, training::MatchMode::practice, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);
        QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().state.isConnected; }, 10000));
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        // The shooter waits for the band to read a heart rate before the first shot.
        QVERIFY(tarvex::test::waitUntil([&] { return band->bpm.value() > 0; }, 30000));
        const QString db = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        auto sql = [&db](const QString& query) { return tarvex::test::sqliteRead(db, query); };
        for (int shot = 0; shot < 20; ++shot) {
            const double value = 9.0 + 0.1 * double((shot * 7) % 15);
            app.target.sendShot(0.3 * double(shot % 5), 0.2 * double(shot % 3), Json { { "score", int(value) }, { "decimalScore", value } });
            QTest::qWait(300);
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")) == QLatin1String("20"); }, 30000));
        biometrics::VelorinAnalysisScreen* screen = tarvex::test::velorin::openFromSoloReview(app);
        QVERIFY(screen);
        auto* route = qobject_cast<biometrics::VelorinAnalysisRoute*>(app.nav->top());
        QVERIFY(route);
        QCOMPARE(screen->args().series.size(), 2);
        QVERIFY(screen->shareButton()->isEnabled());

        const QString pdf = QDir(downloadsDirectory()).filePath(QStringLiteral("velorin_session.pdf"));
        QFile::remove(pdf);
        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isExporting(); }, 60000));
        QVERIFY2(QFileInfo(pdf).isFile(), qPrintable(pdf));

        const QString text = tarvex::test::pdfToText(pdf, false);
        const QString flat = text.simplified();
        QVERIFY2(text.contains(QStringLiteral("Velorin Session Report")), qPrintable(flat));
        const std::optional<players::Player>& player = screen->args().player;
        QVERIFY(player);
        QVERIFY2(flat.contains(player->name + QStringLiteral(" | Riverside | 10m Air Rifle")), qPrintable(flat));
        QVERIFY2(flat.contains(QStringLiteral("Heart: avg ")), qPrintable(flat));
        // The trigger line needs at least one press found in the recorded windows, as the screen's section does.
        const std::optional<biometrics::TriggerSummary>& trigger = screen->state().releasePatterns->triggerSummary;
        const bool presses = trigger && trigger->count >= 1;
        QCOMPARE(flat.contains(QStringLiteral("Trigger (EMG): consistency ")), presses);
        QCOMPARE(screen->sectionTitles().contains(QStringLiteral("Trigger (EMG)")), presses);
        // The summary sections the recording fills, in the document's order from "Blink timing" to "Every shot,
        // every measure" (shots 0.3 s apart leave no rest to analyse), then the charts and the stills.
        const QStringList summary { QStringLiteral("Blink timing"), QStringLiteral("Recovery between shots"),
            QStringLiteral("Focus consistency"), QStringLiteral("Heart rate elevation"), QStringLiteral("Shot release vs heartbeat"),
            QStringLiteral("Every shot, every measure") };
        QVERIFY2(flat.indexOf(QStringLiteral("Blink timing")) > 0, qPrintable(flat));
        qsizetype at = 0;
        for (const QString& next : summary + QStringList { QStringLiteral("Charts"), QStringLiteral("Series 1 - focus timeline (avg "),
                 QStringLiteral("Series 2 - focus timeline (avg "), QStringLiteral("Focus vs score"),
                 QStringLiteral("Focus, every shot overlaid"), QStringLiteral("Heart rate through the match"),
                 QStringLiteral("Heart rate, every shot overlaid"), QStringLiteral("Trigger, every press overlaid"),
                 QStringLiteral("Shot by shot") }) {
            const qsizetype found = flat.indexOf(next, at);
            if (found < 0 && summary.contains(next) && next != summary.last() && next != summary.first()) {
                continue;
            }
            QVERIFY2(found > at, qPrintable(next + QStringLiteral(" missing or out of order in\n") + flat));
            at = found;
        }
        QVERIFY(!flat.contains(QStringLiteral("Showing ")));
        const QMap<QString, int> sizes = tarvex::test::velorin::pdfImageSizes(pdf);
        const QString listed = QStringList(sizes.keys()).join(u',');
        QCOMPARE(sizes.value(QStringLiteral("960x540")), 20);
        QCOMPARE(sizes.value(QStringLiteral("1400x690")), 1);
        // Two timelines, the three overlays and the heart rate through the match.
        QVERIFY2(sizes.value(QStringLiteral("1520x420")) == 6, qPrintable(listed));
        QCOMPARE(sizes.size(), 3);
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
        QVERIFY(document);
        const QList<Poppler::OutlineItem> top = document->outline();
        QCOMPARE(top.size(), 1);
        QCOMPARE(top.first().name(), QStringLiteral("Velorin Session Report"));
        QStringList sections;
        for (const Poppler::OutlineItem& item : top.first().children()) {
            sections << item.name();
        }
        QVERIFY2(sections.startsWith(QStringLiteral("Blink timing")), qPrintable(sections.join(u',')));
        QVERIFY2(sections.contains(QStringLiteral("Every shot, every measure")), qPrintable(sections.join(u',')));
        QCOMPARE(sections.mid(sections.size() - 2), (QStringList { QStringLiteral("Charts"), QStringLiteral("Shot by shot") }));

        // A disk that takes no more (a file in the way of the copy no longer stops it: the copy takes a
        // free name beside it): the share fails, says why while the screen is shown, the earlier copy
        // stays whole and no document is left in Downloads nor in the temporary folder.
        const QString staged = QDir(tarvex::Paths::temporary()).filePath(QStringLiteral("velorin_session.pdf"));
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(screen);
        QVERIFY(messenger);
        const QStringList before = QDir(downloadsDirectory()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QFile earlierFile(pdf);
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        const QByteArray earlier = earlierFile.readAll();
        earlierFile.close();
        // The document the first share staged goes, so that what the failed share stages is seen.
        QFile::remove(staged);
        {
            tarvex::test::FileSizeLimit full(256);
            QVERIFY(full.isActive());
            QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil([&] { return !screen->isExporting(); }, 60000));
            QVERIFY(tarvex::test::waitUntil(
                [&] { return messenger->currentText().startsWith(QStringLiteral("PDF export failed: ")); }));
        }
        QVERIFY2(messenger->currentText().contains(QStringLiteral("File too large")), qPrintable(messenger->currentText()));
        QCOMPARE(QDir(downloadsDirectory()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        QCOMPARE(earlierFile.readAll(), earlier);
        QVERIFY(!QFileInfo::exists(staged));
        QCOMPARE(app.nav->top(), route);
    }
};

TARVEX_TEST_MAIN(tst_VelorinPdfSeriesFromStart)
} // namespace tst_velorin_pdf_series_from_start
#include "tst_velorin_pdf_series_from_start.moc"
