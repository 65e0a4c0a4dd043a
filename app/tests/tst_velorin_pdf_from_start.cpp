/*
 * Plays a short session through the real screens, then opens the Velorin Analysis and exports its
 * PDF twice, reading each file back with the PDF helpers. The steps build on each other: the
 * target and the band are connected before the shots, and the shots' windows are in the database
 * before the analysis is opened. The first export is left to finish and its page size, fonts, text
 * order and pictures are checked. The second is started and its screen left at once, so it is
 * followed through the file in Downloads alone.
 */
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "headband_from_start.h"
#include "platform/download_files.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/velorin_analysis_slot.h"
#include "report_pages.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/velorin/ui/velorin_session_export.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/sqlite_tool.h"
#include "velorin_from_start.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_velorin_pdf_from_start
{

using namespace tarvex;
using tarvex::test::SoloTrainerApp;

// A 10 m air rifle session shot with the headband, its Velorin Analysis reached from the start screen,
// and the session PDF that "Share PDF report" leaves in Downloads.
class tst_VelorinPdfFromStart : public QObject
{
    Q_OBJECT

    // What the report module brings to the analyses these tests open; it outlives them.
    biometrics::VelorinAnalysisExtras m_velorin;

private Q_SLOTS:
    // Qt Test runs this before each test function, so the screens and the PDF export are
    // registered before any SoloTrainerApp exists. Both calls are given the same m_velorin, which
    // ties the export to the analysis screens.
    void init()
    {
        biometrics::registerVelorinAnalysisScreens(tarvex::test::registry(),
            tarvex::test::registerReportPages(tarvex::test::registry()), m_velorin);
        reports::registerVelorinSessionPdf(tarvex::test::registry(), m_velorin);
    }

    // Runs after the test function has returned, also when a failed QVERIFY returned early, so the
    // local SoloTrainerApp is already destroyed here.
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void sharePdfReportLeavesTheSessionDocumentInDownloads()
    {
        // The environment has to select the simulated headband before the test starts; checking it
        // first fails at once instead of in a later wait for a band.
        QCOMPARE(qEnvironmentVariable("TARVEX_HEADBAND"), QStringLiteral("simulated"));
        SoloTrainerApp app;
        // The stored guest shoots airRifle10m, which the PDF's heading must later show as "10m Air
        // Rifle".
        players::ui::MatchSelectorScreen* home
            = app.openSoloHome([] { tarvex::test::storeGuestAs(false, QStringLiteral("airRifle10m")); });
        QVERIFY(home);
        QVERIFY(app.chooseInModeDialog(*home, training::MatchMode::practice, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);
        QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().state.isConnected; }, 10000));
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        // The count is read from the database file itself, not from the app's objects, and comes
        // back as text, hence the comparison with "6" below.
        const QString db = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        auto sql = [&db](const QString& query) { return tarvex::test::sqliteRead(db, query); };
        const QList<double> decimals { 10.2, 9.4, 10.7, 8.9, 10.0, 9.8 };
        // The integer score is the decimal one cut off, not rounded: 10.7 is sent as score 10 and
        // 8.9 as score 8. The first coordinate grows by 0.4 a shot, from 0 to 2.0.
        for (qsizetype shot = 0; shot < decimals.size(); ++shot) {
            const double value = decimals.at(shot);
            app.target.sendShot(0.4 * double(shot), 1.0, Json { { "score", int(value) }, { "decimalScore", value } });
            // qWait keeps the event loop running, so the app handles each shot before the next one
            // is sent.
            QTest::qWait(300);
        }
        // One row per shot must be stored before the analysis is opened; the rows are written
        // while the event loop runs, so they are polled for up to 20 s.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")) == QLatin1String("6"); }, 20000));
        match_report::MatchReportScreen* report = nullptr;
        biometrics::VelorinAnalysisScreen* screen = tarvex::test::velorin::openFromSoloReview(app, &report);
        QVERIFY(screen);
        // Kept to prove after the export that this very route is still on top, not merely another
        // one of its type.
        auto* route = qobject_cast<biometrics::VelorinAnalysisRoute*>(app.nav->top());
        QVERIFY(route);
        QVERIFY(screen->shareButton()->isEnabled());

        const QString pdf = QDir(downloadsDirectory()).filePath(QStringLiteral("velorin_session.pdf"));
        // An older file would satisfy the isFile check below; with it gone, only this export can.
        // Removing a file that does not exist just returns false.
        QFile::remove(pdf);
        // A second tap while the first export runs makes no second document.
        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        // No event loop wait lies between the click and this check, so the export must have begun,
        // and the button be disabled, within the click's own handling.
        QVERIFY(screen->isExporting());
        QVERIFY(!screen->shareButton()->isEnabled());
        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isExporting(); }, 60000));
        QVERIFY(screen->shareButton()->isEnabled());
        // The analysis stays on top: nothing says the PDF is missing.
        QCOMPARE(app.nav->top(), route);
        QVERIFY2(QFileInfo(pdf).isFile(), qPrintable(pdf));

        const QString info = tarvex::test::pdfInfo(pdf);
        // A4 in points of 1/72 inch: 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 = 841.89.
        QVERIFY2(info.contains(QStringLiteral("595.28 x 841.89 pts (A4)")), qPrintable(info));
        // Starts as true, so the check below passes only if the helper sets it to false. Helvetica
        // is one of the standard PDF fonts, which viewers supply themselves.
        bool embedded = true;
        const QStringList fonts = tarvex::test::pdfFontNames(pdf, &embedded);
        QVERIFY(!embedded);
        for (const QString& font : fonts) {
            QVERIFY2(font.startsWith(QStringLiteral("Helvetica")), qPrintable(font));
        }
        // simplified() turns line breaks and runs of spaces into single spaces, so a phrase
        // wrapped in the layout is still found.
        const QString text = tarvex::test::pdfToText(pdf, false).simplified();
        QVERIFY2(text.contains(QStringLiteral("Velorin Session Report")), qPrintable(text));
        const std::optional<players::Player>& player = screen->args().player;
        QVERIFY(player);
        QVERIFY2(text.contains(player->name + QStringLiteral(" | 10m Air Rifle")), qPrintable(text));
        // The sections the analysis shows, in the document's order.
        qsizetype at = text.indexOf(QStringLiteral("Every shot, every measure"));
        QVERIFY2(at > 0, qPrintable(text));
        for (const QString& next : { QStringLiteral("Charts"), QStringLiteral("Series 1 - focus timeline"),
                 QStringLiteral("Focus vs score"), QStringLiteral("Shot by shot") }) {
            // The search starts at the previous heading. indexOf gives -1 for no match, so the
            // single test found > at covers both a missing heading and one that stands only
            // earlier in the text.
            const qsizetype found = text.indexOf(next, at);
            QVERIFY2(found > at, qPrintable(next + QStringLiteral(" missing or out of order in\n") + text));
            at = found;
        }
        QVERIFY(!text.contains(QStringLiteral("Showing ")));
        QVERIFY(!text.contains(u'?'));
        // Timelines at twice 760 x 210, focus against score at twice 700 x 345, one still per shot.
        const QMap<QString, int> sizes = tarvex::test::velorin::pdfImageSizes(pdf);
        // The map counts pictures by their "width x height" key, and value() gives 0 for an absent
        // size. The six stills match the six shots sent.
        QCOMPARE(sizes.value(QStringLiteral("960x540")), 6);
        QCOMPARE(sizes.value(QStringLiteral("1400x690")), 1);
        QVERIFY2(sizes.value(QStringLiteral("1520x420")) >= 1, qPrintable(QStringList(sizes.keys()).join(u',')));

        // Leaving the analysis while a second export runs: the export ends on its own copies, the
        // document still arrives whole, and the report is on top.
        QFile::remove(pdf);
        QTest::mouseClick(screen->shareButton(), Qt::LeftButton);
        QVERIFY(screen->isExporting());
        // From here on the screen may be gone, so the test no longer asks it for isExporting() and
        // watches the navigator and the file instead.
        QVERIFY(app.clickWhenShown(QStringLiteral("velorinAnalysisBack")));
        QVERIFY(tarvex::test::waitUntil([&] { return app.nav->top() == report; }));
        QVERIFY(tarvex::test::waitUntil([&] { return QFileInfo(pdf).isFile(); }, 60000));
        QVERIFY(tarvex::test::pdfToText(pdf, false).contains(QStringLiteral("Velorin Session Report")));
    }
};

TARVEX_TEST_MAIN(tst_VelorinPdfFromStart)
} // namespace tst_velorin_pdf_from_start
#include "tst_velorin_pdf_from_start.moc"
