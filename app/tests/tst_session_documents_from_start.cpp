#include "platform/paths.h"
#include "solo_trainer_app.h"

#include "players/ui/player_stats_screen.h"
#include "players/ui/profile_session_history.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/session/session_report_figures.h"
#include "solo/screen/phase_timer.h"
#include "shell/system_actions.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/match_report_slot.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "tests/support/log_capture.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/sqlite_tool.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QToolButton>

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

namespace
{

QString snackText(QWidget* on)
{
    SnackBarMessenger* messenger = SnackBarMessenger::of(on);
    return messenger ? messenger->currentText() : QString();
}

QString pdfImagesList(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path });
    if (!tool.waitForFinished(30000)) {
        return QStringLiteral("<pdfimages failed>");
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString storedSession(const QString& sessionId)
{
    const QString database = storage::DatabaseHelper::instance().databasePath();
    return tarvex::test::sqliteRead(database,
               QStringLiteral("SELECT * FROM sessions WHERE id = '") + sessionId + QStringLiteral("';"))
        + tarvex::test::sqliteRead(database, QStringLiteral("SELECT r.*, s.* FROM shots s JOIN series r ON s.seriesId = r.id WHERE r.sessionId = '")
            + sessionId + QStringLiteral("' ORDER BY s.id;"));
}

// The open dialog's content of that name, once shown.
QWidget* shownDialog(QWidget& window, const QString& name)
{
    QWidget* content = nullptr;
    tarvex::test::waitUntil([&] {
        ModalOverlay* overlay = tarvex::test::openOverlay(window);
        content = overlay ? overlay->findChild<QWidget*>(name) : nullptr;
        return content != nullptr && content->isVisible();
    });
    return content;
}

void closeDialog(QWidget* content, const QString& button)
{
    if (content) {
        if (auto* ok = content->findChild<QPushButton*>(button)) {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    }
}

match_report::MatchReportScreen* reportOnTop(Navigator* nav)
{
    match_report::MatchReportScreen* report = nullptr;
    tarvex::test::waitUntil([&] { return (report = qobject_cast<match_report::MatchReportScreen*>(nav->top())) != nullptr; });
    return report;
}

void triggerMenu(match_report::MatchReportScreen& report, const QString& name)
{
    auto* menu = report.findChild<QMenu*>(QStringLiteral("pdfExportMenu"));
    QAction* entry = menu ? menu->findChild<QAction*>(name) : nullptr;
    if (entry == nullptr && menu) {
        for (QAction* action : menu->actions()) {
            if (action->objectName() == name) {
                entry = action;
            }
        }
    }
    QVERIFY(entry);
    entry->trigger();
}

} // namespace

class TstSessionDocumentsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { match_report::registerMatchReportScreens(); }
    void cleanup()
    {
        matchReportBuilder() = {};
        certificateBuilder() = {};
        tarvex::test::endSoloTrainerApp();
    }

    void aSixtyShotMatchGivesTheSessionReportInDownloads()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        QVERIFY(trainer.chooseInModeDialog(*home, MatchMode::match60, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* solo = trainer.soloScreen();
        QVERIFY(solo);
        QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().state.isConnected; }, 10000));
        for (int step = 0; step < 4 && solo->controller().state.phase != training::MatchPhase::match; ++step) {
            solo->controller().phaseTimer().advancePhase();
        }
        QCOMPARE(solo->controller().state.phase, training::MatchPhase::match);
        for (int i = 0; i < 60; ++i) {
            const double angle = 0.9 * i;
            const double radius = 0.3 + 0.05 * (i % 9);
            const double decimal = 10.9 - 0.1 * (i % 14);
            trainer.target.sendShot(radius * std::cos(angle), radius * std::sin(angle),
                Json { { "score", static_cast<int>(decimal) }, { "decimalScore", decimal } });
            QVERIFY2(tarvex::test::waitUntil([&] { return solo->controller().match().matchShotCount() == i + 1; }),
                qPrintable(QStringLiteral("shot %1").arg(i + 1)));
        }
        QVERIFY(trainer.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = reportOnTop(trainer.nav);
        QVERIFY(report);
        QVERIFY(report->isSecondGeneration());
        const MatchReportRequest& request = report->request();
        QCOMPARE(report->shotCount(), 60);
        const QString before = storedSession(request.sessionId);
        QVERIFY2(before.contains(request.sessionId) && !before.contains(QStringLiteral("<sqlite3 failed")), qPrintable(before));

        tarvex::test::LogCapture log;
        triggerMenu(*report, QStringLiteral("fullReportPdf"));
        QCOMPARE(snackText(report), QStringLiteral("Generating PDF, please wait..."));
        QWidget* done = shownDialog(trainer.shown(), QStringLiteral("exportCompleteDialog"));
        QVERIFY(done);
        QVERIFY(request.player.has_value());
        QVERIFY(log.contains(QStringLiteral(">>> PDF EXPORT: player=") + request.player->name + QStringLiteral(", id=")
            + request.player->id + QStringLiteral(", event=")));
        QVERIFY(log.contains(QStringLiteral(">>> RAG STATE: modeRag=")));
        QVERIFY(log.contains(QStringLiteral("PDF saved to: ")));
        const QString fileName = reports::session::sessionReportFileName(
            request.player ? request.player->name : QStringLiteral("Shooter"), request.modeLabel, request.startTime);
        QVERIFY(fileName.endsWith(QLocale(QLocale::English).toString(request.startTime.date(), QStringLiteral("dd MMM yyyy")) + QStringLiteral(".pdf")));
        QCOMPARE(done->findChild<QLabel*>(QStringLiteral("exportCompleteFile"))->text(), QStringLiteral("File:  ") + fileName);
        closeDialog(done, QStringLiteral("exportCompleteOk"));
        const QString path = QDir(trainer.home.filePath(QStringLiteral("Downloads"))).filePath(fileName);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        // Summary, two series pages of three series, the analysis page and, when the coach analysed
        // the session in full, its two pages; A4 portrait.
        const std::optional<analysis::InstantAnalysis> coaching = report->coachAnalysis();
        const bool coachPages = coaching && coaching->sections;
        QCOMPARE(tarvex::test::pdfPageCountOf(path), coachPages ? 6 : 4);
        QVERIFY(tarvex::test::pdfInfo(path).contains(QStringLiteral("595.28 x 841.89 pts (A4)")));
        const QString text = tarvex::test::pdfToText(path);
        QVERIFY(text.contains(QString::number(request.totalScore, 'f', 0)));
        for (const training::Series& series : request.series) {
            QVERIFY(text.contains(QString::number(series.decimalTotalScore, 'f', 1)));
        }
        QVERIFY(text.contains(QStringLiteral("Series 1-3")) && text.contains(QStringLiteral("Series 4-6")));
        QVERIFY(text.contains(QStringLiteral("SCORE DISTRIBUTION")));
        QVERIFY(text.contains(QStringLiteral("CLOCK POSITION DISTRIBUTION")));
        bool embedded = true;
        const QStringList fonts = tarvex::test::pdfFontNames(path, &embedded);
        QVERIFY(!fonts.isEmpty());
        QVERIFY(!embedded);
        for (const QString& font : fonts) {
            QVERIFY2(font.startsWith(QStringLiteral("Helvetica")), qPrintable(font));
        }
        // Two charts, the session target, six series targets, the heatmap and the radar.
        const QStringList images = pdfImagesList(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY2(images.size() >= 11, qPrintable(images.join(QLatin1Char('\n'))));

        // The single page, twice: the second copy takes " (1)".
        for (int round = 0; round < 2; ++round) {
            triggerMenu(*report, QStringLiteral("singlePagePdf"));
            QWidget* saved = shownDialog(trainer.shown(), QStringLiteral("exportCompleteDialog"));
            QVERIFY(saved);
            closeDialog(saved, QStringLiteral("exportCompleteOk"));
            QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        }
        const QString single = reports::session::singlePageDownloadName(
            request.player ? request.player->name : QStringLiteral("Player"), request.modeLabel, request.startTime);
        const QString singlePath = QDir(trainer.home.filePath(QStringLiteral("Downloads"))).filePath(single);
        QVERIFY2(QFileInfo::exists(singlePath), qPrintable(singlePath));
        QVERIFY(QFileInfo::exists(QString(singlePath).replace(QStringLiteral(".pdf"), QStringLiteral(" (1).pdf"))));
        QCOMPARE(tarvex::test::pdfPageCountOf(singlePath), 1);
        const QString singleText = tarvex::test::pdfToText(singlePath);
        QVERIFY(singleText.contains(QStringLiteral("Session Summary")));
        QVERIFY(singleText.contains(QStringLiteral("best series")));

        // A Downloads that cannot take the file: the name the next copy would take is held by a link
        // to nowhere, which a new file cannot be created over.
        const QString blocked = QString(path).replace(QStringLiteral(".pdf"), QStringLiteral(" (1).pdf"));
        QVERIFY(QFile::link(trainer.home.filePath(QStringLiteral("nowhere/report.pdf")), blocked));
        triggerMenu(*report, QStringLiteral("fullReportPdf"));
        QVERIFY(tarvex::test::waitUntil([&] { return snackText(report).startsWith(QStringLiteral("Error generating PDF: ")); }));
        QVERIFY(tarvex::test::openOverlay(trainer.shown()) == nullptr);

        QCOMPARE(storedSession(request.sessionId), before);
    }

    void theFirstGenerationSharesPrintsAndSavesItsDocuments()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        ServiceLocator::instance().registerInstance<SystemActions>(actions);
        // A stored 40-shot match of the guest.
        training::Session match;
        match.playerId = QStringLiteral("builtin-guest");
        match.matchType = MatchMode::match40;
        match.targetType = training::TargetType::airRifle;
        match.status = training::kSessionComplete;
        match.startTime = QDateTime::currentDateTime().addSecs(-3600);
        for (int k = 0; k < 4; ++k) {
            training::Series series;
            series.sessionId = match.id;
            series.index = k;
            for (int i = 0; i < 10; ++i) {
                training::Shot shot;
                shot.x = (i % 3) - 1.0;
                shot.y = (i % 4) - 1.5;
                shot.decimalScore = 9.5 + 0.1 * i;
                shot.score = static_cast<int>(shot.decimalScore);
                shot.index = i;
                shot.timestamp = match.startTime.addSecs(40 * (10 * k + i));
                series.shots << shot;
                series.totalScore += shot.score;
                series.decimalTotalScore += shot.decimalScore;
            }
            match.totalScore += series.totalScore;
            match.totalDecimalScore += series.decimalTotalScore;
            match.series << series;
        }
        QCoro::waitFor(ServiceLocator::instance().lookup<training::SessionStore>()->saveSessionCritical(match));

        QTest::mouseClick(home->playerButton(), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] {
            ModalOverlay* overlay = tarvex::test::openOverlay(trainer.shown());
            return overlay && overlay->findChild<QPushButton*>(QStringLiteral("playerOptionsProfile"));
        }));
        QTest::mouseClick(tarvex::test::openOverlay(trainer.shown())->findChild<QPushButton*>(QStringLiteral("playerOptionsProfile")),
            Qt::LeftButton);
        players::PlayerStatsScreen* profile = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            profile = qobject_cast<players::PlayerStatsScreen*>(trainer.nav->top());
            return profile && !profile->isLoading();
        }));
        QPushButton* card = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (card = profile->findChild<QPushButton*>(QStringLiteral("sessionCard_") + match.id)) != nullptr; }));
        QTest::mouseClick(card, Qt::LeftButton);
        match_report::MatchReportScreen* report = reportOnTop(trainer.nav);
        QVERIFY(report);
        QVERIFY(!report->isSecondGeneration());
        QVERIFY(tarvex::test::waitUntil([&] { return !report->analysing(); }, 10000));
        const MatchReportRequest& request = report->request();

        // The multi-page report goes to the share sheet.
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_multiPagePdf")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return snackText(report) == QStringLiteral("PDF generated successfully!"); }));
        QCOMPARE(actions->shared.size(), 1);
        QCOMPARE(QFileInfo(actions->shared.first()).fileName(),
            reports::session::sessionReportFileName(request.player->name, request.modeLabel, request.startTime));
        const bool coachPages = report->coachContext() && report->coachContext()->analysis()
            && report->coachContext()->analysis()->sections;
        QCOMPARE(tarvex::test::pdfPageCountOf(actions->shared.first()), coachPages ? 6 : 4);

        // No printer: the single page is saved into the temporary folder and the dialog names it.
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_singlePagePdf")), Qt::LeftButton);
        QWidget* saved = shownDialog(trainer.shown(), QStringLiteral("singlePageSavedDialog"));
        QVERIFY(saved);
        const QString singlePath = QDir(tarvex::Paths::temporary()).filePath(
            reports::session::performanceReportFileName(request.player->name, request.modeLabel, request.startTime));
        QCOMPARE(saved->findChild<QLabel*>(QStringLiteral("savedPdfFile"))->text(), QStringLiteral("File: ") + singlePath);
        QCOMPARE(tarvex::test::pdfPageCountOf(singlePath), 1);
        QVERIFY(tarvex::test::pdfToText(singlePath).contains(QStringLiteral("Shooting Performance Report")));
        closeDialog(saved, QStringLiteral("savedPdfOk"));
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));

        // The pie-chart analysis: one page, the legends' counts of the 40 shots.
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_pieChartPdf")), Qt::LeftButton);
        QWidget* analysis = shownDialog(trainer.shown(), QStringLiteral("analysisSavedDialog"));
        QVERIFY(analysis);
        const QString analysisName
            = reports::session::shotAnalysisFileName(request.player->name, request.modeLabel, request.startTime);
        const QString analysisPath = QDir(tarvex::Paths::temporary()).filePath(analysisName);
        QCOMPARE(tarvex::test::pdfPageCountOf(analysisPath), 1);
        const QString analysisText = tarvex::test::pdfToText(analysisPath, false);
        QVERIFY(analysisText.contains(QStringLiteral("SCORE DISTRIBUTION")));
        QVERIFY(analysisText.contains(QStringLiteral("CLOCK POSITION DISTRIBUTION")));
        // 9.5 .. 9.9 score 9 (five a series), 10.0 .. 10.4 score 10.
        QVERIFY(analysisText.contains(QStringLiteral("Score 10: 20 (50.0%)")));
        QVERIFY(analysisText.contains(QStringLiteral("Score 9: 20 (50.0%)")));
        closeDialog(analysis, QStringLiteral("savedPdfOk"));
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));

        // With a printer the documents go to the print dialog under the job names.
        actions->printerAvailable = true;
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_singlePagePdf")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(report) == QStringLiteral("Single-page PDF preview opened successfully!"); }));
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_pieChartPdf")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(report) == QStringLiteral("Pie chart analysis PDF opened successfully!"); }));
        QCOMPARE(actions->printJobs.size(), 4);
        QCOMPARE(actions->printJobs.at(2),
            reports::session::performanceReportJobName(request.player->name, request.modeLabel, request.startTime));
        QCOMPARE(actions->printJobs.at(3), analysisName);
        QCOMPARE(tarvex::test::PdfProbe::read(actions->printedDocuments.at(1)).pageCount(), 1);
    }
};

TARVEX_TEST_MAIN(TstSessionDocumentsFromStart)
#include "tst_session_documents_from_start.moc"
