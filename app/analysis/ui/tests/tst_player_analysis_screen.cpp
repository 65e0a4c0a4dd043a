/*
 * Drives the player analysis screen from start to finish inside a real navigator and checks its
 * widgets, painted signs, export results and error state. Each test fills a shared ProfileFeed,
 * registers services that read from it, and then constructs an Opened, which pushes the screen and
 * starts it loading. Assertions on loaded content wait for loaded(), because the sessions arrive
 * through coroutines. The feed stays shared with the registered service, so a test can change it
 * after the screen is open and the next load sees the change. The service registry is global to
 * the process and is reset after every test run, so registrations have to be made again in each
 * test.
 */
#include "analysis/analysis_service.h"
#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/mentorix_service.h"
#include "analysis/tests/scripted_biometrics.h"
#include "analysis/ui/analysis_screen_registration.h"
#include "analysis/ui/analysis_section_views.h"
#include "analysis/ui/analysis_summary_tile.h"
#include "analysis/ui/player_analysis_screen.h"
#include "analysis/ui/tests/recording_documents.h"
#include "analysis/ui/tests/section_signs.h"
#include "platform/download_files.h"
#include "players/player.h"
#include "players/ui/player_pages.h"
#include "reports/session/session_analysis_documents.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/navigator.h"
#include "shell/ui/section_card.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using training::MatchMode;

namespace
{

// Builds a session with a single series that holds all the shots. The total comes from the
// argument and not from the shots, which each score 10: a decimal of 95.2 gives a totalScore of 95
// and a decimal total of 95.2 whatever the shot count. The id is left unset, so a test that looks
// up focus rows by session has to assign one itself.
training::Session profileSession(MatchMode mode, double decimal, const QString& status, int shots, int hoursAgo)
{
    training::Session session;
    session.playerId = QStringLiteral("p1");
    session.matchType = mode;
    session.status = status;
    session.totalScore = std::floor(decimal);
    session.totalDecimalScore = decimal;
    // A larger hoursAgo means an older session; the time is relative to now, so the fixtures never
    // age out of a recent period.
    session.startTime = QDateTime::currentDateTime().addSecs(-3600 * hoursAgo);
    training::Series series;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        shot.score = 10;
        // The positions cycle so that the group has some spread: x runs 1, 2, 3, 4 and y runs -1,
        // 0, 1, which repeats the same point only every 12 shots.
        shot.x = 1.0 + (i % 4);
        shot.y = -1.0 + (i % 3);
        // Shots are 20 seconds apart and the first comes 20 seconds after the start, so a 60-shot
        // session spans 20 minutes with strictly rising timestamps.
        shot.timestamp = session.startTime.addSecs(20 * (i + 1));
        series.shots << shot;
    }
    series.decimalTotalScore = decimal;
    session.series << series;
    return session;
}

// The id matches the playerId that profileSession() writes, and the name turns up again in the
// screen title and in the exported file name.
players::Player analysisShooter()
{
    players::Player player;
    player.id = QStringLiteral("p1");
    player.name = QStringLiteral("Ada");
    player.eventType = training::EventType::airRifle10m;
    return player;
}

// State behind the fake session source. It is held by shared_ptr because the registered factory,
// running coroutines and the test body all use the same instance.
struct ProfileFeed {
    QList<training::Session> sessions;
    // Read on each session load, not at registration, so clearing it lets a later retry succeed.
    // It has no effect on the focus rows.
    bool fail = false;
    // The headband's focus rows by session.
    QHash<QString, QList<Json>> focusRows;
};

// Both parameters are taken by value so that the coroutine frame owns them; a reference could
// dangle once the caller's lambda has returned. A session without an entry yields an empty list,
// because QHash::value() falls back to a default.
QCoro::Task<QList<Json>> feedFocusRows(std::shared_ptr<ProfileFeed> feed, QString sessionId)
{
    co_return feed->focusRows.value(sessionId);
}

QCoro::Task<QList<training::Session>> feedProfileSessions(std::shared_ptr<ProfileFeed> feed)
{
    if (feed->fail) {
        // Thrown inside a coroutine, so the exception is stored in the task and surfaces where the
        // task is awaited. The failure test expects this exact text in the screen's error label.
        throw std::runtime_error("database is locked");
    }
    co_return feed->sessions;
}

// Registers what the tests share: the analysis service over the feed, the baselines and the coach.
// Every test calls it before constructing Opened, since opening the screen starts the load. With
// withPack false the repository is given a loader that returns no bytes, which is how the coach is
// tested without baselines.
void registerProfileServices(const std::shared_ptr<ProfileFeed>& feed, bool withPack)
{
    auto& locator = tarvex::test::registry();
    locator.registerFactory<AnalysisService>([feed] {
        // The lambdas capture the shared_ptr by value, so the feed lives as long as the
        // registration does, even if the test's own pointer goes first.
        return std::make_shared<AnalysisService>([feed](QString) { return feedProfileSessions(feed); },
            [feed](QString id) { return feedFocusRows(feed, std::move(id)); });
    });
    locator.registerLazySingleton<BaselineRepository>([withPack] {
        return withPack ? std::make_shared<BaselineRepository>()
                        : std::make_shared<BaselineRepository>([] { return QByteArray(); });
    });
    // The baselines are looked up only when the coach is first requested, so this picks up
    // whichever repository variant was registered above.
    locator.registerLazySingleton<MentorixService>(
        [&locator] { return std::make_shared<MentorixService>(*locator.lookup<BaselineRepository>()); });
}

// The profile's "ANALYSIS", opened out of pages the analysis screens were put into.
struct Opened {
    // Declared before nav on purpose: members are destroyed in reverse order, so the navigator
    // goes first and the pages, whose address was passed to openPlayerAnalysis(), outlive it.
    players::PlayerPages pages;
    shell::Navigator nav;
    // Not owned here; it points at the navigator's top page and is null if that page is of another
    // type.
    PlayerAnalysisScreen* screen = nullptr;

    explicit Opened(int width)
    {
        // The pages have to be filled before openPlayerAnalysis() is called with them.
        registerAnalysisScreens(tarvex::test::registry(), pages.home);
        nav.resize(width, 800);
        // A blank page goes underneath, so the analysis screen is opened on top of another page as
        // it would be from a profile.
        nav.push(new QWidget);
        nav.show();
        players::ui::openPlayerAnalysis(nav, &pages, analysisShooter());
        screen = qobject_cast<PlayerAnalysisScreen*>(nav.top());
    }

    // Waits until the screen stops loading. A failed load counts as loaded too, which the error
    // test relies on, so true says nothing about success. A null screen gives false instead of a
    // crash.
    bool loaded() const
    {
        return screen != nullptr && test::waitUntil([this] { return !screen->isLoading(); });
    }

    // Returns the card titles in the order findChildren() visits them, so comparing against a list
    // checks the order of the sections as well as their presence.
    QStringList sections() const
    {
        QStringList titles;
        for (auto* card : screen->findChildren<shell::SectionCard*>()) {
            titles << card->title();
        }
        return titles;
    }
};

// Completed 60-shot matches, oldest first, each 8 points better and one hour later than the one
// before. For example, rising(3) gives 560, 568 and 576, started 100, 99 and 98 hours ago. The
// steady climb is what lets the coach tests expect an improving headline.
QList<training::Session> rising(int count)
{
    QList<training::Session> sessions;
    for (int i = 0; i < count; ++i) {
        sessions << profileSession(MatchMode::match60, 560.0 + 8.0 * i, training::kSessionComplete, 60, 100 - i);
    }
    return sessions;
}

} // namespace

class tst_PlayerAnalysisScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this after every test function and every data row. Without it, a lazy singleton
    // built for one row, such as a repository without baselines, would carry over into the next.
    void cleanup() { tarvex::test::registry().reset(); }

    void summaryGridColumnsFollowTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The rows sit on both sides of each breakpoint: two columns below 600, three from 600 to
        // 1199 and four from 1200.
        QTest::newRow("599") << 599 << 2;
        QTest::newRow("600") << 600 << 3;
        QTest::newRow("1199") << 1199 << 3;
        QTest::newRow("1200") << 1200 << 4;
    }

    void summaryGridColumnsFollowTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        auto feed = std::make_shared<ProfileFeed>();
        feed->sessions = rising(3);
        registerProfileServices(feed, true);
        Opened opened(width);
        QVERIFY(opened.loaded());
        QCOMPARE(opened.screen->summaryColumns(), columns);
        QCOMPARE(opened.screen->findChild<QLabel*>(QStringLiteral("playerAnalysisTitle"))->text(),
            QStringLiteral("Ada — Analysis"));
        // The column count changes only the layout; all seven tiles have to be there at every
        // width.
        QCOMPARE(opened.screen->findChild<QWidget*>(QStringLiteral("playerAnalysisSummary"))
                     ->findChildren<AnalysisSummaryTile*>()
                     .size(),
            7);
    }

    void summaryTilesPaintTheirSigns_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<shell::KitIcon>("sign");
        // The tile text doubles as the end of the widget's object name, so it has to match the
        // label exactly, spaces and symbols included.
        QTest::newRow("sessions") << QStringLiteral("Sessions") << shell::KitIcon::list;
        QTest::newRow("average") << QStringLiteral("Avg Score") << shell::KitIcon::average;
        QTest::newRow("best") << QStringLiteral("Personal Best") << shell::KitIcon::trophy;
        QTest::newRow("trend") << QStringLiteral("Trend") << shell::KitIcon::trendingUp;
        QTest::newRow("inner ten") << QStringLiteral("Inner-10 Rate") << shell::KitIcon::targetCross;
        QTest::newRow("shots") << QStringLiteral("Total Shots") << shell::KitIcon::grain;
        QTest::newRow("completion") << QStringLiteral("Completion %") << shell::KitIcon::checkCircle;
    }

    void summaryTilesPaintTheirSigns()
    {
        QFETCH(QString, tile);
        QFETCH(shell::KitIcon, sign);
        auto feed = std::make_shared<ProfileFeed>();
        feed->sessions = rising(6);
        registerProfileServices(feed, true);
        Opened opened(1000);
        QVERIFY(opened.loaded());
        auto* shown = opened.screen->findChild<AnalysisSummaryTile*>(QStringLiteral("summaryTile_") + tile);
        QVERIFY(shown);
        // No signal colours on this screen: every sign in the label grey.
        const QImage drawn = analysis_test::tileSign(shown);
        // Checked before the comparison because two blank images would compare equal, and a sign
        // that was never painted would then pass.
        QVERIFY(analysis_test::inked(drawn));
        QCOMPARE(drawn, analysis_test::kitSign(sign, shell::darkPalette.mutedText));
    }

    void completedGroupEndsWithMore()
    {
        auto feed = std::make_shared<ProfileFeed>();
        // One more than the group shows. Of the 21 completed matches 20 get a row and the last is
        // folded into "+1 more"; the practice session forms its own group.
        feed->sessions = rising(21);
        feed->sessions << profileSession(MatchMode::practice, 95.2, training::kSessionComplete, 10, 200);
        registerProfileServices(feed, true);
        Opened opened(1000);
        QVERIFY(opened.loaded());
        QWidget* groups = opened.screen->findChild<QWidget*>(QStringLiteral("sessionGroups"));
        QVERIFY(groups);
        QVERIFY(groups->findChild<QLabel*>(QStringLiteral("groupTitle_Completed")));
        // A group without sessions leaves out its title altogether.
        QVERIFY(!groups->findChild<QLabel*>(QStringLiteral("groupTitle_Unfinished")));
        QVERIFY(groups->findChild<QLabel*>(QStringLiteral("groupTitle_Practice")));
        QCOMPARE(groups->findChild<QLabel*>(QStringLiteral("groupMore_Completed"))->text(), QStringLiteral("+1 more"));
        // Counts rows over all groups: 20 completed and 1 practice make 21. The total would be 22
        // if the completed group were not cut off.
        QCOMPARE(groups->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^analysisSessionRow_"))).size(), 21);
        QCOMPARE(opened.sections(),
            QStringList({ QStringLiteral("Sessions"), QStringLiteral("Score Trends"), QStringLiteral("Shot Placement"), QStringLiteral("Timing & Rhythm"), QStringLiteral("Series & Fatigue"),
                QStringLiteral("Practice vs Competition"), QStringLiteral("Coach"), QStringLiteral("Compare Sessions") }));
    }

    void coachShowsTheCrossSessionHeadline_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<bool>("withPack");
        QTest::addColumn<QString>("headline");
        // An empty headline marks the rows where the coach must decline. One session has no
        // history to compare, and six sessions without baselines are not enough either, so each
        // precondition is tested with the other one met.
        QTest::newRow("rising history") << 6 << true << QStringLiteral("Scores Improving");
        QTest::newRow("one session") << 1 << true << QString();
        QTest::newRow("no baselines pack") << 6 << false << QString();
    }

    void coachShowsTheCrossSessionHeadline()
    {
        QFETCH(int, sessions);
        QFETCH(bool, withPack);
        QFETCH(QString, headline);
        auto feed = std::make_shared<ProfileFeed>();
        feed->sessions = rising(sessions);
        registerProfileServices(feed, withPack);
        Opened opened(1000);
        QVERIFY(opened.loaded());
        QWidget* coach = opened.screen->findChild<QWidget*>(QStringLiteral("coachSection"));
        QVERIFY(coach);
        if (headline.isEmpty()) {
            QCOMPARE(coach->findChild<QLabel*>(QStringLiteral("notEnoughData"))->text(), QStringLiteral("Not enough data"));
            // The placeholder replaces the headline, so finding both would be a failure.
            QVERIFY(!coach->findChild<QLabel*>(QStringLiteral("coachHeadline")));
        } else {
            QCOMPARE(coach->findChild<QLabel*>(QStringLiteral("coachHeadline"))->text(), headline);
            QVERIFY(coach->findChild<QLabel*>(QStringLiteral("coachSummary"))
                        ->text()
                        .endsWith(QStringLiteral(" Keep up the great work.")));
        }
    }

    void exportPdfWithoutDocumentsSaysSo()
    {
        // Created before the screen so that the Downloads check at the end looks into the test's
        // own home. The same holds for the other export tests.
        test::TestHome home;
        auto feed = std::make_shared<ProfileFeed>();
        feed->sessions = rising(3);
        registerProfileServices(feed, true);
        Opened opened(1000);
        // Looked up before loading has finished and used afterwards, so the button has to survive
        // the load and not be rebuilt with the content.
        auto* exportPdf = opened.screen->findChild<QToolButton*>(QStringLiteral("playerAnalysisExport"));
        QVERIFY(opened.loaded());
        QVERIFY(exportPdf->isEnabled());
        // No AnalysisDocuments is registered in this test, so the button stays enabled and the
        // click ends in a message instead of a file.
        QTest::mouseClick(exportPdf, Qt::LeftButton);
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(opened.screen);
        QVERIFY(test::waitUntil([&] { return messenger->isShowing(); }));
        QCOMPARE(messenger->currentText(), QStringLiteral("Analysis PDF is not available yet."));
        QVERIFY(QDir(downloadsDirectory()).entryList(QDir::Files).isEmpty());
    }

    void exportPdfSharesTheReportWithTheCoachInsight()
    {
        test::TestHome home;
        auto feed = std::make_shared<ProfileFeed>();
        feed->sessions = rising(6);
        registerProfileServices(feed, true);
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        // The recorder stands in for the system's share action, and the test keeps its own pointer
        // so it can read what was shared.
        tarvex::test::registry().registerLazySingleton<shell::SystemActions>([actions] { return actions; });
        reports::session::registerAnalysisDocuments(tarvex::test::registry());
        Opened opened(1000);
        QVERIFY(opened.loaded());
        QTest::mouseClick(opened.screen->findChild<QToolButton*>(QStringLiteral("playerAnalysisExport")), Qt::LeftButton);
        // This route renders a real PDF, hence the far longer limit of 20 seconds.
        QVERIFY(test::waitUntil([&] { return !actions->shared.isEmpty(); }, 20000));
        const QString expected = QStringLiteral("Ada-Analysis-") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
            + QStringLiteral(".pdf");
        QCOMPARE(actions->sharedSubjects, QStringList { expected });
        QFile file(actions->shared.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const test::PdfProbe probe = test::PdfProbe::read(file.readAll());
        QVERIFY(probe.valid);
        // The coach's text must not appear with a "Coach: " prefix; it has a page of its own,
        // which the loop below looks for.
        QVERIFY(probe.containing(QStringLiteral("Coach: ")).isEmpty());
        bool insight = false;
        for (int page = 0; page < probe.pageCount(); ++page) {
            // The insight may be on any page but has to be its first text. value(0) returns an
            // empty string for a page without text, where direct indexing would be out of range.
            insight = insight || probe.texts(page).value(0) == QStringLiteral("Coach Insight");
        }
        QVERIFY(insight);
        // The same headline the coach section shows for this six-session history, so the report
        // and the screen agree.
        QVERIFY(!probe.containing(QStringLiteral("Scores Improving")).isEmpty());
        // Nothing is saved into Downloads on this route.
        QVERIFY(QDir(downloadsDirectory()).entryList(QDir::Files).isEmpty());
    }

    void everySectionCarriesItsSign_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<shell::KitIcon>("sign");
        // The title is how the section is found on the screen, so renaming a card means changing
        // its row here too.
        QTest::newRow("sessions") << QStringLiteral("Sessions") << shell::KitIcon::list;
        QTest::newRow("trends") << QStringLiteral("Score Trends") << shell::KitIcon::chart;
        QTest::newRow("placement") << QStringLiteral("Shot Placement") << shell::KitIcon::grain;
        QTest::newRow("timing") << QStringLiteral("Timing & Rhythm") << shell::KitIcon::timer;
        QTest::newRow("fatigue") << QStringLiteral("Series & Fatigue") << shell::KitIcon::batteryLow;
        QTest::newRow("practice") << QStringLiteral("Practice vs Competition")
                                  << shell::KitIcon::compareArrows;
        QTest::newRow("coach") << QStringLiteral("Coach") << shell::KitIcon::psychology;
        QTest::newRow("compare") << QStringLiteral("Compare Sessions") << shell::KitIcon::compare;
    }

    void everySectionCarriesItsSign()
    {
        QFETCH(QString, title);
        QFETCH(shell::KitIcon, sign);
        auto feed = std::make_shared<ProfileFeed>();
        feed->sessions = rising(3);
        registerProfileServices(feed, true);
        Opened opened(1000);
        QVERIFY(opened.loaded());
        const QImage drawn = analysis_test::sectionSign(opened.screen, title);
        QVERIFY(analysis_test::inked(drawn));
        // Images are equal only if their sizes match as well, so the 20 by 20 here is part of what
        // is checked.
        QCOMPARE(drawn, analysisSectionIcon(sign).pixmap(20, 20).toImage());
    }

    void exportPdfCarriesTheHeadbandRecordings_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("recordings read") << false;
        QTest::newRow("headband read fails") << true;
    }

    void exportPdfCarriesTheHeadbandRecordings()
    {
        QFETCH(bool, fail);
        test::TestHome home;
        auto feed = std::make_shared<ProfileFeed>();
        feed->sessions = rising(3);
        for (int i = 0; i < feed->sessions.size(); ++i) {
            // A reference, so the id lands in the feed's own session. The ids must be distinct
            // because the focus rows are filed under them.
            training::Session& session = feed->sessions[i];
            session.id = QStringLiteral("s%1").arg(i);
            // A focus of 72 at every shot.
            for (const training::Shot& shot : session.series.first().shots) {
                // One row per shot, stamped with that shot's time: 3 sessions of 60 shots make 180
                // rows. They travel through AnalysisService and not through the biometric sources,
                // so they are still there when the headband read fails.
                feed->focusRows[session.id] << Json::object(
                    { { "timestamp", shot.timestamp.toMSecsSinceEpoch() }, { "focus", 72.0 } });
            }
        }
        registerProfileServices(feed, true);
        auto recordings = std::make_shared<analysis_test::Recordings>();
        // s0 and s1 were one recording, s2 its own; only rec1 kept its blink events.
        recordings->keyOfSession = { { QStringLiteral("s0"), QStringLiteral("rec1") },
            { QStringLiteral("s1"), QStringLiteral("rec1") },
            { QStringLiteral("s2"), QStringLiteral("rec2") } };
        recordings->focus.insert(
            QStringLiteral("rec1"), Json::object({ { "avg_focus", 70.5 }, { "total_blinks", 90 } }));
        recordings->focus.insert(
            QStringLiteral("rec2"), Json::object({ { "avg_focus", 74.0 }, { "total_blinks", 11 } }));
        recordings->blinkEvents.insert(QStringLiteral("rec1"), 6);
        recordings->fail = fail;
        auto& locator = tarvex::test::registry();
        locator.registerLazySingleton<BiometricSources>(
            [recordings] { return std::make_shared<analysis_test::ScriptedSources>(recordings); });
        auto documents = std::make_shared<analysis_test::RecordingDocuments>();
        locator.registerLazySingleton<AnalysisDocuments>([documents] { return documents; });
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        locator.registerLazySingleton<shell::SystemActions>([actions] { return actions; });
        Opened opened(1000);
        QVERIFY(opened.loaded());
        // Started after the load and before the click, so it catches only what the export logs.
        test::LogCapture log;
        QTest::mouseClick(
            opened.screen->findChild<QToolButton*>(QStringLiteral("playerAnalysisExport")), Qt::LeftButton);
        // The report is made whether or not the headband could be read.
        QVERIFY(test::waitUntil([&] { return !actions->shared.isEmpty(); }));
        QCOMPARE(documents->received.size(), 1);
        const AnalysisPdfInputs& inputs = documents->received.first();
        QCOMPARE(log.contains(
                     QStringLiteral("Analysis dashboard: biometrics load failed - headband table locked")),
            fail);
        // Rows are counted per recording, not per session: s0 and s1 share rec1, so three sessions
        // give two rows.
        QCOMPARE(inputs.biometricRows.size(), fail ? 0 : 2);
        QVERIFY(inputs.biometricSummary);
        // rec1's six stored events and rec2's summary count; the summary's count makes the total inexact.
        QCOMPARE((*inputs.biometricSummary)["total_blinks"].get<int>(), fail ? 0 : 17);
        // Expected to equal fail: with no recordings read the total is 0 and nothing in it is
        // estimated, so it counts as exact.
        QCOMPARE((*inputs.biometricSummary)["blinks_exact"].get<bool>(), fail);
        // Ten samples are counted for each of the 180 focus rows, and the figure is the same in
        // both data rows because the failure touches only the recordings.
        QCOMPARE((*inputs.biometricSummary)["total_samples"].get<int>(), 10 * 180);
        // The list is empty after a failed read, so indexing it is allowed only here. The second
        // row is rec2, which fixes the order of the recordings.
        if (!fail) {
            QCOMPARE(inputs.biometricRows[1].avgFocus, std::optional<double>(74.0));
        }
    }

    void aFailedLoadShowsTheErrorWithRetry()
    {
        auto feed = std::make_shared<ProfileFeed>();
        feed->fail = true;
        registerProfileServices(feed, true);
        Opened opened(1000);
        QVERIFY(opened.loaded());
        QCOMPARE(opened.screen->findChild<QLabel*>(QStringLiteral("errorTitle"))->text(),
            QStringLiteral("Failed to load analysis"));
        QCOMPARE(opened.screen->findChild<QLabel*>(QStringLiteral("errorText"))->text(),
            QStringLiteral("database is locked"));
        // With nothing loaded there is nothing to export, so the button is off, unlike in the
        // export tests where a load has succeeded.
        QVERIFY(!opened.screen->findChild<QToolButton*>(QStringLiteral("playerAnalysisExport"))->isEnabled());
        // The warning, the retry and the bar's refresh are the kit's painted signs, no characters.
        const auto* warning = opened.screen->findChild<QLabel*>(QStringLiteral("errorIcon"));
        QVERIFY(warning->text().isEmpty());
        QCOMPARE(warning->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::warning, QColor(0xF8, 0x51, 0x49), 36).pixmap(36, 36).toImage());
        const auto* retry = opened.screen->findChild<QPushButton*>(QStringLiteral("playerAnalysisRetry"));
        QCOMPARE(retry->text(), QStringLiteral("Retry"));
        QVERIFY(analysis_test::inked(retry->icon().pixmap(18, 18).toImage()));
        const auto* refresh = opened.screen->findChild<QToolButton*>(QStringLiteral("playerAnalysisRefresh"));
        QCOMPARE(refresh->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(analysis_test::inked(refresh->icon().pixmap(20, 20).toImage()));
        // The custom period chip's calendar has no sign in the kit yet, so that bar is left aside.
        QCOMPARE(test::shownPictureCharacters(
                     *opened.screen, opened.screen->findChild<QWidget*>(QStringLiteral("analysisPeriodBar"))),
            QStringList());
        // The registered service reads this same feed, so the retry needs no new registration.
        feed->fail = false;
        QTest::mouseClick(opened.screen->findChild<QPushButton*>(QStringLiteral("playerAnalysisRetry")), Qt::LeftButton);
        // loaded() returns at once if the screen is not loading, so this depends on the click
        // putting the screen back into its loading state before mouseClick() returns.
        QVERIFY(opened.loaded());
        QVERIFY(!opened.screen->error());
        // The feed never received sessions, so a successful retry ends in the empty state and not
        // in the summary. That still proves the error was replaced.
        QCOMPARE(opened.screen->findChild<QLabel*>(QStringLiteral("emptyText"))->text(),
            QStringLiteral("No sessions yet for this filter"));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it;
// without that the Q_OBJECT class would lack its meta-object and fail to link.
TARVEX_TEST_MAIN(tst_PlayerAnalysisScreen)
#include "tst_player_analysis_screen.moc"
