/*
 * Shoots three practices in a row with the simulated band, the last long enough to fill six
 * series, then opens the last one's analysis and goes on to the history of all three. The loop
 * carries a running count of stored biometric windows from one practice to the next, and each
 * practice waits for that count to grow by its number of shots before it is left. The analysis is
 * checked for the presence and order of its sections, not for the measured values.
 */
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/analysis/focus_history_screen.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "headband_from_start.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/velorin_analysis_slot.h"
#include "report_pages.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"
#include "velorin_from_start.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_velorin_focus_trends_from_start
{

using namespace tarvex;
using tarvex::test::SoloTrainerApp;

// Three practices shot with the simulated band, the last one of six series, from the start screen to its
// Velorin Analysis and on to the shooter's Focus History.
class tst_VelorinFocusTrendsFromStart : public QObject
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

    void sixSeriesShowEverySectionInOrderAndTheFocusTrends()
    {
        QCOMPARE(qEnvironmentVariable("TARVEX_HEADBAND"), QStringLiteral("simulated"));
        SoloTrainerApp app;
        players::ui::MatchSelectorScreen* home
            = app.openSoloHome([] { tarvex::test::storeGuestAs(false, QStringLiteral("airRifle10m")); });
        QVERIFY(home);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        const QString db = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        auto sql = [&db](const QString& query) { return tarvex::test::sqliteRead(db, query); };
        // Sixty shots make six series of ten; the two short practices add the other two recordings
        // that the history is expected to list.
        const QList<int> practices { 2, 2, 60 };
        int windows = 0;
        solo::HomeScreen* solo = nullptr;
        for (qsizetype practice = 0; practice < practices.size(); ++practice) {
            if (practice > 0) {
                // The practice before is left through its exit dialog, and home is fetched again
                // because the way back passes through the mode selection.
                QVERIFY(app.clickWhenShown(QStringLiteral("exitButton")));
                QVERIFY(app.clickWhenShown(QStringLiteral("exitConfirm")));
                QVERIFY(tarvex::test::waitUntil(
                    [&] { return qobject_cast<shell::ModeSelectionScreen*>(app.nav->top()) != nullptr; }, 15000));
                home = app.reachSoloHome();
                QVERIFY(home);
            }
            QVERIFY(app.chooseInModeDialog(*home, training::MatchMode::practice, QStringLiteral("matchModeDialogStart")));
            if (practice > 0) {
                // The practice left before is offered to continue; the shooter starts a new one.
                QVERIFY(app.clickWhenShown(QStringLiteral("resumeOfferStartNew")));
            }
            solo = app.soloScreen();
            QVERIFY(solo);
            QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().state.isConnected; }, 10000));
            // The first practice connects the band in any case; a later one does so only if the
            // link was lost in between. The heart-rate wait belongs to this branch, so a band that
            // stayed connected is used as it is.
            if (!band->isBandConnected() || practice == 0) {
                QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
                // The shooter waits for the band to read a heart rate before the first shot.
                QVERIFY(tarvex::test::waitUntil([&] { return band->bpm.value() > 0; }, 30000));
            }
            for (int shot = 0; shot < practices[practice]; ++shot) {
                // Spreads the values without randomness: 7 and 16 share no factor, so sixteen
                // shots in a row give sixteen different values from 9.0 to 10.5. Shots 0 to 3 give
                // 9.0, 9.7, 10.4 and 9.5; the whole score is the value cut to 9 or 10.
                const double value = 9.0 + 0.1 * double((shot * 7) % 16);
                app.target.sendShot(0.2 * double(shot % 7), 0.3 * double(shot % 4),
                    Json { { "score", int(value) }, { "decimalScore", value } });
                QTest::qWait(150);
            }
            // The practice left before may still take the first shot while it is put away, so the count is
            // taken as at least this practice's shots.
            windows += practices[practice];
            QVERIFY2(tarvex::test::waitUntil(
                         [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")).toInt() >= windows; }, 30000),
                qPrintable(sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows"))));
            tarvex::test::spinFor(500);
            // Takes the true count as the base for the next round, after half a second for late
            // windows. If the first practice left three rows instead of two, the next wait is for
            // five; counting on from the planned two it would be for four and could end one window
            // early.
            windows = sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")).toInt();
        }

        biometrics::VelorinAnalysisScreen* screen = tarvex::test::velorin::openFromSoloReview(app);
        QVERIFY(screen);
        QVERIFY(!screen->state().error);

        // Six series cards, then the sections in the screen's order; those the recording fills are there.
        QStringList cards;
        for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("seriesCardTitle"))) {
            cards << label->text();
        }
        // The outer parentheses keep the list's commas from splitting the macro's arguments. The
        // titles are compared in the order the labels are found.
        QCOMPARE(cards, (QStringList { QStringLiteral("Series 1"), QStringLiteral("Series 2"), QStringLiteral("Series 3"),
                            QStringLiteral("Series 4"), QStringLiteral("Series 5"), QStringLiteral("Series 6") }));
        const QStringList order { QStringLiteral("Focus-Score Correlation"), QStringLiteral("Coaching Insights"),
            QStringLiteral("Blink Timing"), QStringLiteral("Recovery Between Shots"), QStringLiteral("Focus Consistency"),
            QStringLiteral("Heart Rate Elevation"), QStringLiteral("Shot Release vs Heartbeat"),
            QStringLiteral("Every Shot, Every Measure"), QStringLiteral("Session Summary"), QStringLiteral("Focus Pre-Shot Ghosts"),
            QStringLiteral("Heart Rate Trend"), QStringLiteral("Heart Rate & HRV"), QStringLiteral("Heart Rate Ghosts"),
            QStringLiteral("Trigger (EMG)"), QStringLiteral("Trigger (EMG) Ghosts"), QStringLiteral("Heart Insights"),
            QStringLiteral("Biometric Verdicts") };
        const QStringList sections = screen->sectionTitles();
        // Each title must stand later in order than the one before it. Focus-Score Correlation,
        // Blink Timing and Every Shot, Every Measure give 0, 2 and 7, which pass. A title missing
        // from order gives -1 and a repeated one gives an equal index, so both fail; a listed
        // section that the screen leaves out does not.
        qsizetype last = -1;
        for (const QString& section : sections) {
            const qsizetype at = order.indexOf(section);
            QVERIFY2(at > last, qPrintable(sections.join(u',')));
            last = at;
        }
        // Ten of the seventeen titles must be there; the other seven, such as Coaching Insights,
        // may be absent.
        for (const QString& shown : { QStringLiteral("Focus-Score Correlation"), QStringLiteral("Blink Timing"),
                 QStringLiteral("Every Shot, Every Measure"), QStringLiteral("Session Summary"),
                 QStringLiteral("Focus Pre-Shot Ghosts"), QStringLiteral("Heart Rate Trend"), QStringLiteral("Heart Rate & HRV"),
                 QStringLiteral("Heart Rate Ghosts"), QStringLiteral("Trigger (EMG) Ghosts"), QStringLiteral("Biometric Verdicts") }) {
            QVERIFY2(sections.contains(shown), qPrintable(shown + QStringLiteral(" missing in ") + sections.join(u',')));
        }
        QCOMPARE(screen->findChildren<QWidget*>(QStringLiteral("seriesFocusChart")).size(), 6);
        // "Trimmed" turns the six charts into the sixty shots' frames and changes nothing else.
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("velorinViewTrimmed")), Qt::LeftButton);
        QCOMPARE(screen->findChildren<QWidget*>(QStringLiteral("reviewFrame")).size(), 60);
        QVERIFY(screen->findChildren<QWidget*>(QStringLiteral("seriesFocusChart")).isEmpty());
        QCOMPARE(screen->sectionTitles(), sections);

        // Three recordings: "View Focus Trends" opens the history with this session's row highlighted.
        QVERIFY(app.clickWhenShown(QStringLiteral("analysis_focus_trends_button")));
        biometrics::FocusHistoryScreen* history = nullptr;
        // The null test comes first, since the top screen may still be the analysis during early
        // polls.
        QVERIFY(tarvex::test::waitUntil([&] {
            history = qobject_cast<biometrics::FocusHistoryScreen*>(app.nav->top());
            return history && !history->isLoading();
        }, 10000));
        QCOMPARE(history->history().size(), 3);
        const QList<QWidget*> rows = history->findChildren<QWidget*>(QStringLiteral("focusHistoryRow"));
        QCOMPARE(rows.size(), 3);
        // The rows run against the list from history(): this session is the first row here but the
        // last entry there, as checked below. A change to either order has to keep both checks in
        // mind.
        QVERIFY(rows.first()->property("highlighted").toBool());
        QVERIFY(!rows.at(1)->property("highlighted").toBool());
        QVERIFY(!rows.last()->property("highlighted").toBool());
        QCOMPARE(history->history().last().sessionId, screen->args().biometricSessionId);
        // Scores are off when the history opens, and the click turns them on.
        QVERIFY(!history->showScores());
        QVERIFY(app.clickWhenShown(QStringLiteral("focusHistoryScores")));
        QVERIFY(history->showScores());
    }
};

TARVEX_TEST_MAIN(tst_VelorinFocusTrendsFromStart)
} // namespace tst_velorin_focus_trends_from_start
#include "tst_velorin_focus_trends_from_start.moc"
