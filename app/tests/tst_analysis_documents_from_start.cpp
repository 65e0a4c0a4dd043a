/*
 * Drives the application as a new user would, from the start screen to the analysis screen, and
 * checks the two PDF documents exported there. Sessions are written through the session store
 * before the first click, so the screen, the report and the comparison all draw on the same ten
 * records. The files are then read back with command-line PDF tools and held against the screen's
 * own sessions. A query taken before the first export is repeated later to show that exporting
 * changed no stored row it covers. The last part repeats both exports under a file size limit, so
 * it needs the two files that the earlier steps saved.
 */
#include "analysis/analysis_labels.h"
#include "analysis/session_statistics.h"
#include "analysis/ui/analysis_screen_registration.h"
#include "analysis/ui/match_analysis_screen.h"
#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "event_sheet_row.h"
#include "platform/download_files.h"
#include "players/player_labels.h"
#include "players/player_repository.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/training_door.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_analysis_documents_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using training::MatchMode;
using training::TargetType;

namespace
{

// Builds a session whose scores depend on the shot count alone; spread moves the holes but not the
// points. Scores cycle 10, 9, 8, so 60 shots give 20 of each: 540 in whole rings and 558 in
// decimals. With 38 shots the cycle breaks off after a 10 and a 9, giving 343.
training::Session guestDocumentSession(MatchMode mode, int shots, const QString& status, int daysAgo, double spread)
{
    training::Session session;
    session.playerId = QStringLiteral("builtin-guest");
    session.matchType = mode;
    session.targetType = TargetType::airRifle;
    // Of the event the shooter logs in with: the analysis counts that event's sessions.
    session.eventType = training::EventType::airRifle10m;
    session.status = status;
    session.startTime = QDateTime::currentDateTime().addDays(-daysAgo);
    training::Series series;
    // The series has to carry the id the session already holds, because that links the two
    // records; a later change of session.id would have to be repeated here.
    series.sessionId = session.id;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        // Columns repeat after five shots and rows after three, so the holes walk through a 5 by 3
        // grid and start again at shot 15. With a spread of 0.5, x runs from -1.0 to 1.0 and y
        // from -0.5 to 0.5.
        shot.x = spread * ((i % 5) - 2);
        shot.y = spread * ((i % 3) - 1);
        shot.score = 10 - (i % 3);
        shot.decimalScore = shot.score + 0.3;
        shot.index = i;
        // The first shot falls 30 seconds after the start and the others follow 30 seconds apart,
        // so the interval between shots is constant.
        shot.timestamp = session.startTime.addSecs(30 * (i + 1));
        series.shots << shot;
        series.totalScore += shot.score;
        series.decimalTotalScore += shot.decimalScore;
    }
    // The session repeats the totals of its only series; both must be filled from the same loop or
    // the stored session would contradict its shots.
    session.totalScore = series.totalScore;
    session.totalDecimalScore = series.decimalTotalScore;
    session.series = { series };
    return session;
}

// Returns what the tool printed, or an empty string when it can't be started, runs longer than 30
// seconds or exits with an error code. Callers need no separate check, since the text they look
// for is then missing and their own assertion fails.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// QTest runs the private slots as tests, except cleanup, which it calls after each test even when
// an assertion has ended that test early.
class TstAnalysisDocumentsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    // One long scenario rather than several tests, because each stage uses what the one before
    // left behind: the login leads to the screen, the first export's names are reused for the
    // second, and the failure stage compares against both files. A failed QVERIFY returns at once,
    // so nothing after it runs.
    void newUserSavesTheReportAndTheComparison()
    {
        tarvex::test::TestHome appHome;
        players::PlayerPages pages;
        tarvex::test::AppWindow app;
        QMainWindow& window = app.window;
        // The screens are registered before the application starts, so that the start and the
        // navigation after it find them in the registry and in the routes.
        players::registerPlayerScreens(tarvex::test::registry(), pages);
        players::registerPlayersHub(app.routes.roles, tarvex::test::registry(), pages);
        analysis::registerAnalysisScreens(tarvex::test::registry(), pages.home);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();

        // Ten sessions: seven completed matches, two unfinished, one practice.
        auto store = tarvex::test::registry().lookup<training::SessionStore>();
        // The mix is chosen so that each count in the report differs from its neighbours: 7
        // completed, 2 unfinished, 1 practice, 10 in total. The practice session also has the
        // complete status, yet it is expected under Practice and not under Completed.
        QList<training::Session> seeded;
        for (int i = 0; i < 7; ++i) {
            // These seven lie one to seven days back with spreads from 0.5 to 1.1. All of them
            // total 540, so they differ in date and grouping, not in score. The newest three are
            // the ones the comparison must pick later.
            seeded << guestDocumentSession(MatchMode::match60, 60, training::kSessionComplete, 1 + i, 0.5 + 0.1 * i);
        }
        seeded << guestDocumentSession(MatchMode::match60, 38, training::kSessionInProgress, 9, 1.0);
        seeded << guestDocumentSession(MatchMode::match60, 20, training::kSessionInProgress, 10, 1.0);
        seeded << guestDocumentSession(MatchMode::practice, 10, training::kSessionComplete, 11, 1.0);
        for (const training::Session& session : std::as_const(seeded)) {
            // Each save is waited for, so the ten sessions are stored before the user interface is
            // touched.
            QCoro::waitFor(store->saveSessionCritical(session));
        }
        // The save route names the player's coach under every subtitle.
        auto playersRepository = tarvex::test::registry().lookup<players::PlayerRepository>();
        std::optional<players::Player> guest = QCoro::waitFor(playersRepository->getPlayerById(QStringLiteral("builtin-guest")));
        QVERIFY(guest);
        guest->coachName = QStringLiteral("Mara Quell");
        QVERIFY(QCoro::waitFor(playersRepository->updatePlayer(*guest)));

        QVERIFY(tarvex::test::waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        // The cast needs no check of its own, as the wait above ended only once the top page was a
        // ModeSelectionScreen.
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(0);
        QVERIFY(tarvex::test::waitUntil([&] { return qobject_cast<TrainingDoor*>(nav->top()) != nullptr; }, 10000));
        QWidget* guestCard = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            // The card is looked up again on each poll, so a page change during the wait can't
            // leave an old pointer behind.
            guestCard = nav->top()->findChild<QWidget*>(QStringLiteral("playerCard_builtin-guest"));
            return guestCard && guestCard->isVisible();
        }));
        // Clicks 8 pixels in from the left edge at half height; without a point, mouseClick would
        // hit the centre of the card.
        QTest::mouseClick(guestCard, Qt::LeftButton, {}, QPoint(8, guestCard->height() / 2));
        // Searches the whole window and not just the top page, so buttons in dialogs are found
        // too. On a timeout it clicks nothing and returns false, which the surrounding QVERIFY
        // reports.
        const auto clickWhenShown = [&window](const QString& name) {
            QAbstractButton* button = nullptr;
            const bool shown = tarvex::test::waitUntil([&] {
                button = window.findChild<QAbstractButton*>(name);
                return button && button->isVisible();
            });
            if (shown) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            return shown;
        };
        QLineEdit* pin = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (pin = window.findChild<QLineEdit*>(QStringLiteral("pinPromptField"))) != nullptr; }));
        pin->setText(storage::defaultGuestPin());
        QVERIFY(clickWhenShown(QStringLiteral("pinPromptVerify")));
        QVERIFY(clickWhenShown(QStringLiteral("completeProfileLater")));
        QVERIFY(tarvex::test::chooseSheetEvent(window, QStringLiteral("10m Air Rifle")));
        MatchSelectorScreen* home = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (home = qobject_cast<MatchSelectorScreen*>(nav->top())) != nullptr; }, 10000));
        // A click on a disabled button has no effect, so the test waits until the analysis button
        // is enabled.
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr && home->analysisButton()->isEnabled(); }));
        QTest::mouseClick(home->analysisButton(), Qt::LeftButton);
        analysis::MatchAnalysisScreen* screen = nullptr;
        // The screen can be on top while still loading; its sessions are read only after that has
        // ended.
        QVERIFY(tarvex::test::waitUntil([&] {
            screen = qobject_cast<analysis::MatchAnalysisScreen*>(nav->top());
            return screen && !screen->isLoading();
        }));
        QCOMPARE(screen->sessions().size(), 10);

        // What the exports must leave as it is.
        const QString database = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        // Ordering by id gives the same text for the same rows, so two readings can be compared as
        // plain strings.
        const QString stored = QStringLiteral("SELECT id, status, totalScore FROM sessions ORDER BY id; "
                                              "SELECT count(*) FROM shots; SELECT id, coachName FROM players ORDER BY id;");
        const QString before = tarvex::test::sqliteRead(database, stored);
        // Without this check, a reading that failed both before and after the exports would give
        // two equal error texts and the later comparison would pass.
        QVERIFY2(!before.startsWith(QStringLiteral("<sqlite3 failed")), qPrintable(before));

        // The report's save route.
        const QString day = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
        auto* exportPdf = screen->findChild<QToolButton*>(QStringLiteral("matchAnalysisExport"));
        QVERIFY(exportPdf && exportPdf->isVisible());
        QTest::mouseClick(exportPdf, Qt::LeftButton);
        ModalOverlay* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (dialog = tarvex::test::openOverlay(window)) != nullptr; }, 30000));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("exportCompleteTitle"))->text(), QStringLiteral("Export complete"));
        const QString player = screen->player().name;
        QString cleaned = player;
        // Each run of characters other than ASCII letters, digits and underscores is dropped, so a
        // player called "Lane 2 Guest" gives a file name starting with "Lane2Guest-Analysis-".
        cleaned.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")));
        const QString expected = cleaned + QStringLiteral("-Analysis-") + day + QStringLiteral(".pdf");
        QVERIFY2(QDir(downloadsDirectory()).entryList(QDir::Files).contains(expected),
            qPrintable(QDir(downloadsDirectory()).entryList(QDir::Files).join(QStringLiteral(", "))));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("exportCompleteOk")), Qt::LeftButton);
        // The dialog must be gone before the next export, because the wait there accepts whichever
        // overlay is open.
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(window) == nullptr; }));

        const QString path = QDir(downloadsDirectory()).filePath(expected);
        // The final "-" sends the text to standard output, where runTool reads it, and "-layout"
        // keeps a label and its value side by side as on the page.
        const QString text = runTool(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
        QVERIFY2(text.contains(QStringLiteral("Tarvex - Performance Report")), qPrintable(text));
        const training::EventType event = players::primaryEventType(screen->player());
        const bool decimal = analysis::matchAnalysisUsesDecimal(event, analysis::AnalysisModeFilter::all);
        // The expected figures are computed from the sessions the screen holds, with the decimal
        // rule for the player's event, so the checks below tie the printed text to this summary
        // and not to fixed numbers.
        const analysis::AnalysisSummary summary = analysis::summarizeAnalyses(screen->sessions(), decimal);
        const int d = decimal ? 1 : 0;
        // Finds a label followed by its value with any amount of white space between. Both are
        // escaped, since characters such as "." and "+" would otherwise act as pattern signs.
        const auto row = [&text](const QString& label, const QString& value) {
            return QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s+")
                + QRegularExpression::escape(value)).match(text).hasMatch();
        };
        QVERIFY(row(QStringLiteral("Total Sessions"), QStringLiteral("10")));
        QVERIFY(row(QStringLiteral("Completed"), QStringLiteral("7")));
        QVERIFY(row(QStringLiteral("Unfinished"), QStringLiteral("2")));
        QVERIFY(row(QStringLiteral("Practice"), QStringLiteral("1")));
        // With one decimal place, an average of 548.27 and a deviation of 4.31 would have to be
        // printed as "548.3 +/- 4.3"; with none, as "548 +/- 4".
        QVERIFY2(row(QStringLiteral("Avg Score"), QString::number(summary.averageScore, 'f', d) + QStringLiteral(" +/- ")
                     + QString::number(summary.scoreStdDev, 'f', d)), qPrintable(text));
        QVERIFY(row(QStringLiteral("Personal Best"), QString::number(summary.bestScore, 'f', d)));
        const QString trend = summary.trend == analysis::ScoreTrend::improving ? QStringLiteral("Improving")
            : summary.trend == analysis::ScoreTrend::declining                 ? QStringLiteral("Declining")
                                                                               : QStringLiteral("Stable");
        QVERIFY(row(QStringLiteral("Trend"), trend));
        QVERIFY2(text.count(QStringLiteral("Coach: Mara Quell")) >= 8, qPrintable(text));
        // Checks presence and order together: each search begins at the previous title, and a
        // missing title gives -1, which is never greater than the position reached so far.
        qsizetype at = 0;
        for (const char* title : { "Detailed Analysis", "Shot Heatmap", "Visual Analysis", "All-Sessions Comparison",
                 "Distribution Analysis", "Shot Overlay", "Session Spread" }) {
            const qsizetype next = text.indexOf(QString::fromLatin1(title), at);
            QVERIFY2(next > at, title);
            at = next;
        }
        QVERIFY(!text.contains(QStringLiteral("Coach Insight")));
        const QString fonts = runTool(QStringLiteral("pdffonts"), { path });
        // pdffonts prints two heading lines before its rows. The list must not be empty, or the
        // loop below would check nothing and pass, also when the tool itself had failed.
        const QStringList fontRows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fontRows.isEmpty());
        for (const QString& line : fontRows) {
            QVERIFY2(line.startsWith(QStringLiteral("Helvetica")), qPrintable(line));
            // The three columns say whether a font is embedded, a subset and mapped to Unicode;
            // the document is expected to answer no to all three.
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\bno\\s+no\\s+no\\b"))), qPrintable(line));
        }

        // Compare Sessions: the last three.
        QPushButton* last3 = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (last3 = screen->findChild<QPushButton*>(QStringLiteral("compareChip_Last 3"))) != nullptr; }));
        QTest::mouseClick(last3, Qt::LeftButton);
        QPushButton* compare = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (compare = screen->findChild<QPushButton*>(QStringLiteral("exportComparison"))) != nullptr; }));
        QTest::mouseClick(compare, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return (dialog = tarvex::test::openOverlay(window)) != nullptr; }, 30000));
        const QString comparison = QDir(downloadsDirectory()).filePath(cleaned + QStringLiteral("-Comparison-") + day + QStringLiteral(".pdf"));
        QVERIFY(QFileInfo::exists(comparison));
        const QString info = runTool(QStringLiteral("pdfinfo"), { comparison });
        // The line break in the pattern matters: without it, "Pages: 1" would also match a
        // document of 10 to 19 pages.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // A4 is 210 by 297 mm; at 72 points to 25.4 mm that makes 595.28 by 841.89 points.
        QVERIFY2(info.contains(QStringLiteral("595.28 x 841.89 pts (A4)")), qPrintable(info));
        const QString page = runTool(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), comparison, QStringLiteral("-") });
        QVERIFY2(page.contains(QStringLiteral("Tarvex - Session Comparison")), qPrintable(page));
        for (int i = 1; i <= 3; ++i) {
            // The sessions one, two and three days back are the newest of the ten. The English
            // locale keeps the month names independent of the machine's language.
            const QString date = QLocale(QLocale::English).toString(QDate::currentDate().addDays(-i), QStringLiteral("dd MMM yyyy"));
            QVERIFY2(page.contains(date), qPrintable(date + QStringLiteral("\n") + page));
        }
        QCOMPARE(tarvex::test::sqliteRead(database, stored), before);
        for (const char* rowName : { "Total Score", "Inner 10s", "Group Size (mm)", "Mean Radius (mm)", "Shot Interval (s)", "Shots Fired", "Shot Overlay" }) {
            QVERIFY2(page.contains(QString::fromLatin1(rowName)), rowName);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("exportCompleteOk")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(window) == nullptr; }));

        // Both again on a disk that takes no more: the failure in the system's words, the earlier
        // files whole and nothing else in Downloads.
        const QDir downloads(downloadsDirectory());
        // Hidden files are listed as well, so a temporary file with a leading dot would show up in
        // the later comparison.
        const QStringList saved = downloads.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QHash<QString, QByteArray> earlier;
        for (const QString& name : saved) {
            QFile file(downloads.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            earlier.insert(name, file.readAll());
        }
        // The casts give the list a single element type; a QToolButton pointer and a QPushButton
        // pointer would not be deduced as one.
        for (QAbstractButton* action : { static_cast<QAbstractButton*>(exportPdf), static_cast<QAbstractButton*>(compare) }) {
            // The second pass waits for a message with the same opening words as the first, so the
            // earlier one is taken down before the click.
            SnackBarMessenger::of(screen)->hideCurrent();
            {
                // The limit object lives only inside this block, which spans both the click and
                // the wait for the message. If the limit were not active, the export could succeed
                // and the wait would run out.
                tarvex::test::FileSizeLimit full(256);
                QVERIFY(full.isActive());
                QTest::mouseClick(action, Qt::LeftButton);
                QVERIFY2(tarvex::test::waitUntil([&] {
                    return SnackBarMessenger::of(screen)->currentText().startsWith(QStringLiteral("Export failed: "));
                }, 30000),
                    qPrintable(SnackBarMessenger::of(screen)->currentText()));
            }
            // "File too large" is the system's text for a write beyond the file size limit, so the
            // message must end with the actual cause and not with a general phrase.
            QVERIFY2(SnackBarMessenger::of(screen)->currentText().endsWith(QStringLiteral(": File too large")),
                qPrintable(SnackBarMessenger::of(screen)->currentText()));
            QVERIFY(tarvex::test::openOverlay(window) == nullptr);
            // An equal list of names shows that no partial or temporary file stayed behind; the
            // loop below then compares the contents byte by byte, so a saved file that was cut
            // short would be noticed.
            QCOMPARE(downloads.entryList(QDir::Files | QDir::Hidden, QDir::Name), saved);
            for (const QString& name : saved) {
                QFile file(downloads.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), earlier.value(name));
            }
        }
    }
};

TARVEX_TEST_MAIN(TstAnalysisDocumentsFromStart)
} // namespace tst_analysis_documents_from_start
#include "tst_analysis_documents_from_start.moc"
