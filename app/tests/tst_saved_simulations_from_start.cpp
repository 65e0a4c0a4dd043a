/*
 * Walks one user through saved championship simulations, from an empty list to a reviewed and
 * exported run. The list is first opened with nothing stored, then rows are written straight into
 * the application's database and the list is opened again to read them. From there the test
 * follows the completed group into its review, the two shooters' details, the Velorin Analysis and
 * the PDF exports. The steps build on one another: the same navigator, window and review screen
 * are used to the end, and each wait must be met before the next click.
 */
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "players/ui/velorin_analysis_slot.h"
#include "report_pages.h"
#include "saved_simulations_app.h"

#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"
#include "tests/support/test_registry.h"
#include "tests/support/window_contrast.h"

namespace tst_saved_simulations_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstSavedSimulationsFromStart : public QObject
{
    Q_OBJECT

    // The analyses' extras: these tests open them without the report module's session PDF.
    biometrics::VelorinAnalysisExtras m_velorin;

private Q_SLOTS:
    // The real application puts in the Velorin Analysis that VELORIN opens.
    void init()
    {
        // registerReportPages runs first, as an argument, and its result is handed on to the
        // analysis screens' registration.
        biometrics::registerVelorinAnalysisScreens(tarvex::test::registry(),
            tarvex::test::registerReportPages(tarvex::test::registry()), m_velorin);
    }

    void cleanup() { test::SimulationRun::end(); }

    // The saved list tells completed runs from the others, and a completed one opens its review with
    // the shooters by score, their detail with the headband recording, and its documents.
    void aCompletedRunIsListedReviewedAndExported()
    {
        using namespace tarvex::test;
        SimulationRun run;
        QStringList ids;
        QString database;
        // Fills in the two player ids and the database path that the rest of the test relies on.
        // ids[0] is Gil and ids[1] is Ann, as the scores further down show.
        QVERIFY(startAtChooserWithTwoPlayers(run, &ids, &database));
        shell::Navigator* nav = run.nav;
        AppWindow& app = run.app;
        // Nothing saved yet: the kit's history sign, drawn at a symbol's size, over its line.
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simLoadPast")));
        auto* empty = qobject_cast<simulation::ChampionshipSimLoadScreen*>(nav->top());
        QVERIFY(empty != nullptr);
        // Loading has to end first; until then an empty list says nothing about what is stored.
        QVERIFY(waitUntil([&] { return !empty->isLoading(); }));
        QVERIFY(waitUntil([&] {
            auto* mark = empty->findChild<QLabel*>(QStringLiteral("simLoadEmptyMark"));
            return mark != nullptr && mark->isVisible();
        }));
        auto* mark = empty->findChild<QLabel*>(QStringLiteral("simLoadEmptyMark"));
        QVERIFY(mark->text().isEmpty());
        // Renders the same icon in the same colour and size and compares the pixels, so a change
        // of tint or size fails here as well as a different icon.
        QCOMPARE(mark->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::history, QColor(0x6b, 0x72, 0x80), 36).pixmap(36, 36).toImage());
        // The mark must be at least twice the height of the screen's font: a pixmap 36 pixels high
        // passes for a font of up to 18 pixels.
        QVERIFY2(mark->pixmap().height() >= 2 * empty->fontInfo().pixelSize(),
            qPrintable(QString::number(mark->pixmap().height())));
        QVERIFY2(shownPictureCharacters(*empty).isEmpty(),
            qPrintable(shownPictureCharacters(*empty).join(QLatin1Char('|'))));
        QCOMPARE(text(empty, QStringLiteral("simLoadEmpty")),
            QStringLiteral("No saved Championship Simulation matches."));
        // geometry() is relative to the parent widget, so the comparison holds as long as both
        // labels share one parent.
        QVERIFY(mark->geometry().bottom()
            <= empty->findChild<QLabel*>(QStringLiteral("simLoadEmpty"))->geometry().top());
        // Goes back to the chooser so that the list can be opened anew once the rows are stored.
        nav->pop();
        QVERIFY(waitUntil(
            [&] { return qobject_cast<simulation::RangeSimulationChooserScreen*>(nav->top()) != nullptr; }));

        // Lanes "2" and "x" both name Ann. The two-argument form of arg() fills every "%2" in one
        // go.
        const QString lanes = QStringLiteral(R"({"1":"%1","2":"%2","x":"%2"})").arg(ids[0], ids[1]);
        // Maps a player to the stored row: Gil to "d1" and Ann to "d2". The analysis opened for
        // Ann is later expected to carry "d2".
        const QString sessions = QStringLiteral(R"({"%1":"d1","%2":"d2"})").arg(ids[0], ids[1]);
        // The elapsed time is in milliseconds: 59000 is the 00:59 shown on the card and in the
        // review.
        const QString done
            = snapshotOf(QStringLiteral("grp_done"), QStringLiteral("completed"), 59000, lanes, sessions);
        // Four groups cover the cases of the list: a completed run of two players, a paused one,
        // one whose snapshot cannot be parsed, and one of "arw_yog_f" with no snapshot. Ann's row
        // comes second but has the higher score, so the review's order cannot come from the
        // insertion order. Her samples are stamped 09:05:04 and 09:05:05, near the 09:05 that the
        // card shows and not the 10:05 of the rows. Both are parsed as local time.
        QVERIFY(sqliteWrite(database,
            simRow("d1", ids[0], "grp_done", "arw_yog_q", 580, 0, "2025-03-07T10:05:00.000", done)
                + simRow("d2", ids[1], "grp_done", "arw_yog_q", 600, 612.3, "2025-03-07T10:05:00.000", done)
                + simRow("p1", ids[0], "grp_paused", "arw_yog_q", 100, 0, "2025-03-07T11:00:00.000",
                    snapshotOf("grp_paused", "paused", 4503000, lanes, "{}"))
                + simRow("b1", ids[0], "grp_bad", "arw_yog_q", 0, 0, "2025-03-07T12:00:00.000", "{not json")
                + simRow("f1", ids[0], "grp_final", "arw_yog_f", 0, 0, "2025-03-07T13:00:00.000", QString())
                // Ann's headband samples within the completed run's window.
                + QStringLiteral(
                    "INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus) VALUES "
                    "('ctrl_1', '%1', 2, %2, 60), ('ctrl_1', '%1', 2, %3, 62);")
                      .arg(ids[1])
                      .arg(QDateTime::fromString("2025-03-07T09:05:03.000", Qt::ISODateWithMs)
                               .toMSecsSinceEpoch()
                          + 1000)
                      .arg(QDateTime::fromString("2025-03-07T09:05:03.000", Qt::ISODateWithMs)
                               .toMSecsSinceEpoch()
                          + 2000)));

        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simLoadPast")));
        auto* load = qobject_cast<simulation::ChampionshipSimLoadScreen*>(nav->top());
        QVERIFY(load != nullptr);
        QVERIFY(waitUntil([&] { return !load->isLoading(); }));
        QCOMPARE(cardText(loadScreenCard(load, "grp_done"), "simLoadCardChip"), QStringLiteral("REVIEW"));
        QCOMPARE(cardText(loadScreenCard(load, "grp_done"), "simLoadCardDetail"),
            QStringLiteral("2 players • 00:59 elapsed • 2025-03-07 09:05"));
        QCOMPARE(cardText(loadScreenCard(load, "grp_paused"), "simLoadCardChip"), QStringLiteral("RESUME"));
        // 4503000 ms are 4503 seconds, which is 75 minutes and 3 seconds: the minutes run on past
        // 60 and are not turned into hours.
        QVERIFY(cardText(loadScreenCard(load, "grp_paused"), "simLoadCardDetail")
                    .contains(QStringLiteral("75:03 elapsed")));
        // A snapshot that cannot be parsed does not drop its group from the list; the card falls
        // back to no elapsed time and is offered for resuming.
        QVERIFY(cardText(loadScreenCard(load, "grp_bad"), "simLoadCardDetail")
                    .contains(QStringLiteral("00:00 elapsed")));
        QCOMPARE(cardText(loadScreenCard(load, "grp_bad"), "simLoadCardChip"), QStringLiteral("RESUME"));
        // This group gets no card at all, unlike the unparsable one.
        QVERIFY(loadScreenCard(load, "grp_final") == nullptr);
        // The helper returns the offending texts, so an empty string is a pass and a failure
        // prints them one to a line.
        QString unreadable = lowContrastTextsAtDesktopSizes(app.window).join(QLatin1Char('\n'));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));

        QVERIFY(clickWhenShown(load, QStringLiteral("simLoadCard_grp_done")));
        auto* review = qobject_cast<simulation::SimulationReviewScreen*>(nav->top());
        QVERIFY(review != nullptr);
        QVERIFY(waitUntil([&] { return !review->isLoading(); }));
        QCOMPARE(text(review, QStringLiteral("simReviewTitle")),
            QStringLiteral("Review — Championship Simulation"));
        QCOMPARE(text(review, QStringLiteral("simReviewStatusChip")), QStringLiteral("COMPLETED"));
        QCOMPARE(text(review, QStringLiteral("simReviewElapsed")),
            QStringLiteral("Elapsed 00:59 • group grp_done"));
        // Row numbers are ranks: Ann with 600 comes before Gil with 580.
        QWidget* first = review->findChild<QWidget*>(QStringLiteral("simReviewRow_1"));
        QWidget* second = review->findChild<QWidget*>(QStringLiteral("simReviewRow_2"));
        QVERIFY(first != nullptr && second != nullptr);
        QCOMPARE(cardText(first, "simReviewRowName"), QStringLiteral("Ann Vik"));
        // "arw_yog_q" is scored in whole rings: its rows show their integer totals, never the decimals.
        QCOMPARE(cardText(first, "simReviewRowScore"), QStringLiteral("600"));
        QCOMPARE(cardText(second, "simReviewRowScore"), QStringLiteral("580"));
        unreadable = lowContrastTextsAtDesktopSizes(app.window).join(QLatin1Char('\n'));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));

        // Gil has no recording: the detail has no VELORIN.
        QVERIFY(clickWhenShown(review, QStringLiteral("simReviewRow_2")));
        // Shared by both shooters' details and set again by each wait, since the first dialog is
        // closed before the second opens.
        QWidget* dialog = nullptr;
        QVERIFY(waitUntil([&] {
            return (dialog = shownOverlayContent(app.window, QStringLiteral("simReviewRowDialog")))
                != nullptr;
        }));
        QCOMPARE(
            text(dialog, QStringLiteral("simReviewDetail_Totalscore")), QStringLiteral("Total score: 580"));
        QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("academy_velorin_button")) == nullptr);
        QVERIFY(clickWhenShown(dialog, QStringLiteral("simReviewRowClose")));
        // Gil's dialog must be gone before Ann's is awaited. Both use the same object name, so the
        // next wait could otherwise pick up his.
        QVERIFY(waitUntil([&] {
            return shownOverlayContent(app.window, QStringLiteral("simReviewRowDialog")) == nullptr;
        }));

        // Ann's recording lies in her window: VELORIN opens the Velorin Analysis of that recording and
        // of her stored session.
        QVERIFY(clickWhenShown(review, QStringLiteral("simReviewRow_1")));
        // Waits for the button as well as the dialog, and looks the dialog up afresh on every
        // poll.
        QVERIFY(waitUntil([&] {
            dialog = shownOverlayContent(app.window, QStringLiteral("simReviewRowDialog"));
            return dialog != nullptr
                && dialog->findChild<QPushButton*>(QStringLiteral("academy_velorin_button")) != nullptr;
        }));
        // The detail's status is not the one on the review's chip, which reads COMPLETED for the
        // same run.
        QCOMPARE(
            text(dialog, QStringLiteral("simReviewDetail_Status")), QStringLiteral("Status: in_progress"));
        QVERIFY(clickWhenShown(dialog, QStringLiteral("academy_velorin_button")));
        biometrics::VelorinAnalysisScreen* analysis = nullptr;
        QVERIFY(waitUntil(
            [&] {
                // The analysis screen is sought below the top widget because it is not the route
                // itself; the top widget is the "velorinAnalysisRoute" checked next.
                analysis = nav->top() != nullptr ? nav->top()->findChild<biometrics::VelorinAnalysisScreen*>()
                                                 : nullptr;
                return analysis != nullptr;
            },
            15000));
        QCOMPARE(nav->top()->objectName(), QStringLiteral("velorinAnalysisRoute"));
        // "ctrl_1" is the session of the inserted samples and "d2" is Ann's simulation row, so the
        // recording and the stored result both reach the screen under their own ids.
        QCOMPARE(analysis->args().biometricSessionId, QStringLiteral("ctrl_1"));
        QCOMPARE(analysis->args().sessionId, QStringLiteral("d2"));
        QVERIFY(analysis->args().player.has_value());
        QCOMPARE(analysis->args().player->id, ids[1]);
        QVERIFY(nav->pop());
        // Compares pointers: the review must be the same object as before, since the exports below
        // go on using it.
        QCOMPARE(nav->top(), review);

        // The full match document of what was stored.
        QVERIFY(clickWhenShown(review, QStringLiteral("simReviewExportFull")));
        QVERIFY(waitUntil([&] { return snackText(review).startsWith(QStringLiteral("Saved: ")); }, 15000));
        // "Saved: " is seven characters long, so the rest of the message is the file's path.
        const QString path = snackText(review).mid(7);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(QFileInfo(path).absolutePath(), Paths::documents() + QStringLiteral("/Tarvex Academy"));
        // The fixed part of the name carries the discipline code of the rows; the twelve digits
        // vary and are matched by their number only.
        QVERIFY(QRegularExpression(QStringLiteral("^academy_arw_yog_q_FINAL_both_\\d{12}\\.pdf$"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
        QVERIFY(pdfInfo(path).contains(QStringLiteral("Tarvex Pro")));

        // A documents folder that cannot take the file: the export says so and leaves nothing.
        QVERIFY(QDir(Paths::documents() + QStringLiteral("/Tarvex Academy")).removeRecursively());
        // An empty plain file takes the folder's name, so the folder can neither be used nor
        // created again. The real folder has to be removed first, because the two cannot share a
        // path.
        QFile blocker(Paths::documents() + QStringLiteral("/Tarvex Academy"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(clickWhenShown(review, QStringLiteral("simReviewExportLeaderboard")));
        // The snack bar may still hold the earlier "Saved: " text, so the wait is for the new
        // prefix and not for just any message.
        QVERIFY(waitUntil(
            [&] { return snackText(review).startsWith(QStringLiteral("Export failed: ")); }, 15000));
        // The path is still the plain file, so the failed export has not put a folder in its
        // place.
        QVERIFY(QFileInfo(Paths::documents() + QStringLiteral("/Tarvex Academy")).isFile());
    }
};

TARVEX_TEST_MAIN(TstSavedSimulationsFromStart)
} // namespace tst_saved_simulations_from_start
#include "tst_saved_simulations_from_start.moc"
