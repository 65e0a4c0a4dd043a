/*
 * Runs one pass through the whole application: a connected practice session with the simulated
 * headband records five shots, then the same shooter's analysis screen is opened and checked for
 * its biometric section. The stages build on each other, so each waits for database rows or screen
 * state before the next begins. The database is read by SQL at the path the application's own
 * helper reports, while the analysis is judged by the widgets it shows.
 */
#include "analysis/ui/analysis_screen_registration.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "analysis/ui/match_analysis_screen.h"
#include "biometrics/band/velorin_band_service.h"
#include "headband_from_start.h"
#include "shell/ui/section_card.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"

#include <QLabel>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_headband_analysis_from_start
{

using namespace tarvex;
using tarvex::test::SoloTrainerApp;

namespace
{

// findChildren searches the whole widget tree, so a card nested inside other containers is found
// too. The title must match exactly, and a screen without cards gives false.
bool hasSection(QWidget* screen, const QString& title)
{
    const auto cards = screen->findChildren<shell::SectionCard*>();
    return std::any_of(cards.cbegin(), cards.cend(), [&title](shell::SectionCard* card) { return card->title() == title; });
}

// Hidden labels are collected as well, since findChildren doesn't look at visibility. A text found
// here proves that the label exists, not that it is on view.
QStringList labelTexts(QWidget* root)
{
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

} // namespace

// A session shot with the headband, then the Match Analysis of the same shooter, from the start screen.
class tst_HeadbandAnalysisFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void theMatchAnalysisShowsTheRecordedSession()
    {
        QCOMPARE(qEnvironmentVariable("TARVEX_HEADBAND"), QStringLiteral("simulated"));
        SoloTrainerApp app;
        analysis::registerAnalysisScreens(tarvex::test::registry(), app.pages.home);
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        const QString db = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        auto sql = [&db](const QString& query) { return tarvex::test::sqliteRead(db, query); };
        for (int shot = 0; shot < 5; ++shot) {
            // The first coordinate runs 0, 0.5, 1.0, 1.5, 2.0, so the five shots differ in place
            // while their score stays the same.
            app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            // qWait keeps the event loop running, so the shot is handled and band data can arrive
            // before the next one.
            QTest::qWait(300);
        }
        // Must hold before the exit below: every shot needs its biometric window stored. The
        // failure text gives the window count and then the sample count, which tells missing
        // windows from missing band data.
        QVERIFY2(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")) == QLatin1String("5"); }, 15000),
            qPrintable(sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")) + QLatin1Char(' ') + sql(QStringLiteral("SELECT COUNT(*) FROM biometric_samples"))));
        // The focus level sits on the shot's own row, so it is awaited apart from the windows.
        // Rows where it is still NULL are not counted.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM shots WHERE focus_level IS NOT NULL")).toInt() == 5; }, 10000));

        QVERIFY(app.clickWhenShown(QStringLiteral("exitButton")));
        QVERIFY(app.clickWhenShown(QStringLiteral("exitConfirm")));
        // Exit leads back to the start screen; from there to the same shooter's home.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::ModeSelectionScreen*>(app.nav->top()) != nullptr; }, 15000));
        players::ui::MatchSelectorScreen* home = app.reachSoloHome();
        QVERIFY(home);
        // A disabled button ignores mouse clicks, so the click has to wait until the button is
        // enabled.
        QVERIFY(tarvex::test::waitUntil([&] { return home->analysisButton()->isEnabled(); }));
        QTest::mouseClick(home->analysisButton(), Qt::LeftButton);
        analysis::MatchAnalysisScreen* screen = nullptr;
        // The pointer is set anew at each poll and is null while another screen is on top. The
        // null test comes first, so isLoading is asked only of a real analysis screen.
        QVERIFY(tarvex::test::waitUntil([&] {
            screen = qobject_cast<analysis::MatchAnalysisScreen*>(app.nav->top());
            return screen && !screen->isLoading();
        }, 10000));
        QVERIFY(!screen->error());
        QVERIFY(hasSection(screen, QStringLiteral("Velorin Biometrics")));
        const QStringList texts = labelTexts(screen);
        QVERIFY(texts.contains(QStringLiteral("Session Biometrics")));
        QVERIFY(texts.contains(QStringLiteral("Focus Trend")));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandAnalysisFromStart)
} // namespace tst_headband_analysis_from_start
#include "tst_headband_analysis_from_start.moc"
