/*
 * Drives the match analysis screen and the builders of its sections through Qt Test, with scripted
 * data in place of stored sessions. In the screen tests a test fills a SessionFeed, registerFeed
 * ties the AnalysisService factory to it, and a screen built from the registry loads through
 * feedSessions; the test then waits until isLoading() is false and reads widgets by object name.
 * The registry is shared state: registrations must stand before the screen is constructed, and
 * cleanup() empties it between tests. Other tests skip the screen and hand analysis values
 * straight to a section builder, a session row or the file name function. A slot ending in _data
 * supplies the rows for the slot of the same name without that ending.
 */
#include "analysis/analysis_documents.h"
#include "analysis/analysis_service.h"
#include "analysis/tests/scripted_biometrics.h"
#include "analysis/ui/analysis_section_views.h"
#include "analysis/ui/analysis_session_row.h"
#include "analysis/ui/analysis_summary_tile.h"
#include "analysis/ui/analysis_target_stack.h"
#include "analysis/ui/biometrics_section_view.h"
#include "analysis/ui/match_analysis_screen.h"
#include "analysis/ui/tests/recording_documents.h"
#include "analysis/ui/tests/section_signs.h"
#include "platform/download_files.h"
#include "players/player.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/section_card.h"
#include "shell/ui/side_scroll_area.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <QCoroTimer>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using training::MatchMode;

namespace
{

// Builds a finished session of one series. The total is taken as given and not summed from the
// shots: 590 with 60 shots still holds sixty tens, which add up to 600, so a check on totals must
// use the argument. No id is set here, so tests compare against the id of the object they hold.
training::Session storedSession(MatchMode mode, double total, int shots, int hoursAgo)
{
    training::Session session;
    session.playerId = QStringLiteral("p1");
    session.matchType = mode;
    session.status = training::kSessionComplete;
    session.totalScore = total;
    session.totalDecimalScore = total + 0.4;
    // Counting back from now keeps the order of sessions stable: a larger hoursAgo is always an
    // older session. Tests rely on this for newest-first lists and for the date range.
    session.startTime = QDateTime::currentDateTime().addSecs(-3600 * hoursAgo);
    training::Series series;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        shot.score = 10;
        shot.x = 1.0;
        // Shots lie one second apart, the first one second after the start, so their times rise
        // strictly within the series.
        shot.timestamp = session.startTime.addSecs(i + 1);
        series.shots << shot;
    }
    // The series is added even when shots is 0, which gives placedSession an empty first series to
    // fill.
    session.series << series;
    return session;
}

// A session whose shots sit at the given places (millimetres) with the given scores.
training::Session placedSession(MatchMode mode, const QList<QPair<QPointF, int>>& shots, int hoursAgo)
{
    training::Session session = storedSession(mode, 0, 0, hoursAgo);
    // A reference and not a copy, so the shots appended below land in the session that is
    // returned. It stays valid because no series is added while it is in use.
    training::Series& series = session.series.first();
    for (qsizetype i = 0; i < shots.size(); ++i) {
        training::Shot shot;
        shot.x = shots[i].first.x();
        shot.y = shots[i].first.y();
        shot.score = shots[i].second;
        // Shots come 20 seconds apart, the first 20 seconds after the start, in the order of the
        // list.
        shot.timestamp = session.startTime.addSecs(20 * (i + 1));
        series.shots << shot;
        session.totalScore += shot.score;
    }
    // Replaces the 0.4 that storedSession put there with the plain sum: two tens give 20 for both
    // totals.
    session.totalDecimalScore = session.totalScore;
    return session;
}

// Finds a section by its exact title, so a title with a count must be asked for with that count,
// as in "Session Overview (2)". Returns null when no card matches; callers check this before they
// use the card.
shell::SectionCard* sectionTitled(QWidget* screen, const QString& title)
{
    for (auto* card : screen->findChildren<shell::SectionCard*>()) {
        if (card->title() == title) {
            return card;
        }
    }
    return nullptr;
}

// The id equals the playerId that storedSession writes. The air rifle event also decides the
// target face compared in the heatmap test and the event code expected in the report.
players::Player shooter()
{
    players::Player player;
    player.id = QStringLiteral("p1");
    player.name = QStringLiteral("Ada");
    player.eventType = training::EventType::airRifle10m;
    return player;
}

// The sessions every load reads; a load may wait before it answers, or raise.
struct SessionFeed {
    QList<training::Session> sessions;
    int calls = 0;
    // Indexed by call number, counted from 0 since the feed was made. With { 0, 100 } the first
    // load answers at once and the second after 100 ms; calls past the end of the list do not
    // wait.
    QList<int> delaysMs;
    // While this holds a text, a load raises it and the sessions are not delivered; a reset lets
    // the next load succeed.
    std::optional<QString> failure;
};

// Plays one load from the script. The feed is taken by value so the coroutine frame owns a share
// of it: a load suspended in sleepFor can resume even after the test or the screen has let go of
// its own pointer.
QCoro::Task<QList<training::Session>> feedSessions(std::shared_ptr<SessionFeed> feed)
{
    // The number is taken before the wait, so two overlapping loads get different delays whichever
    // ends first.
    const int call = feed->calls++;
    // Sessions and failure are copied before the wait. A load answers with what the feed held when
    // it began, even if the test edits the feed while it sleeps.
    const QList<training::Session> answer = feed->sessions;
    const std::optional<QString> failure = feed->failure;
    if (call < feed->delaysMs.size() && feed->delaysMs[call] > 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(feed->delaysMs[call]));
    }
    if (failure) {
        // The exception travels through the task to whoever awaits it; its text is what the failed
        // load test expects on the screen and in the log.
        throw std::runtime_error(failure->toStdString());
    }
    co_return answer;
}

// Registers a service whose reader ignores the player id it is given and reads this feed. Since
// the pointer is captured, feed->calls adds up over services and screens, as the test with a
// closed screen needs. Call it before analysisScreenServices() reads the registry.
void registerFeed(const std::shared_ptr<SessionFeed>& feed)
{
    tarvex::test::registry().registerFactory<AnalysisService>([feed] {
        return std::make_shared<AnalysisService>([feed](QString) { return feedSessions(feed); });
    });
}

// Five recent matches at 590 after an older one at oldestTotal: lower, equal or higher moves the
// trend.
std::shared_ptr<SessionFeed> fiveMatchesAfterAnOlder(double oldestTotal)
{
    auto feed = std::make_shared<SessionFeed>();
    for (int i = 0; i < 5; ++i) {
        // The starts run from 2 to 6 hours ago, all newer than the older match at 30 hours, so the
        // order in time is the order of the list.
        feed->sessions << storedSession(MatchMode::match60, 590, 60, 2 + i);
    }
    feed->sessions << storedSession(MatchMode::match60, oldestTotal, 60, 30);
    return feed;
}

// Names of the plain files in the download folder, without folders. A folder that does not exist
// gives an empty list, so "nothing written" needs no separate check.
QStringList downloadedFiles()
{
    return QDir(downloadsDirectory()).entryList(QDir::Files);
}

} // namespace

// The private slots are found and run by Qt Test through the meta-object. Each data row runs its
// test slot anew, with its own feed and widgets.
class tst_MatchAnalysisScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. Without it a registration
    // would carry over: biometric sources from a "recorded" row would give the next screen a
    // section it must not have.
    void cleanup() { tarvex::test::registry().reset(); }

    // The feed holds both a failure and a session. The failure wins on the first load; once it is
    // reset, Retry finds the session that was there all along.
    void aFailedLoadShowsTheErrorAndRetryLoadsAgain()
    {
        auto feed = std::make_shared<SessionFeed>();
        feed->failure = QStringLiteral("disk I/O error");
        feed->sessions = { storedSession(MatchMode::match60, 590, 60, 2) };
        registerFeed(feed);
        // Made before the screen, so it is already capturing when the failing load writes its
        // line.
        test::LogCapture log;
        MatchAnalysisScreen screen(shooter(), AnalysisModeFilter::practice,
            analysisScreenServices(tarvex::test::registry()));
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        QCOMPARE(screen.error().value_or(QString()), QStringLiteral("disk I/O error"));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("errorTitle"))->text(), QStringLiteral("Failed to load analysis"));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("errorText"))->text(), QStringLiteral("disk I/O error"));
        // The warning and the retry are the kit's painted signs, no characters.
        const auto* warning = screen.findChild<QLabel*>(QStringLiteral("errorIcon"));
        QVERIFY(warning->text().isEmpty() && analysis_test::inked(warning->pixmap().toImage()));
        const auto* retry = screen.findChild<QPushButton*>(QStringLiteral("matchAnalysisRetry"));
        QCOMPARE(retry->text(), QStringLiteral("Retry"));
        QVERIFY(analysis_test::inked(retry->icon().pixmap(18, 18).toImage()));
        QCOMPARE(test::shownPictureCharacters(screen), QStringList());
        QVERIFY(log.contains(QStringLiteral("Analysis load error: disk I/O error")));
        // The opener's filter is not read.
        QCOMPARE(screen.modeFilter(), AnalysisModeFilter::all);

        feed->failure.reset();
        // The failed load was call 0, so Retry is call 1 and waits 100 ms. That pause keeps the
        // screen loading long enough for the two checks after the click; a load without a wait
        // could be over before the click returns.
        feed->delaysMs = { 0, 100 };
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("matchAnalysisRetry")), Qt::LeftButton);
        QVERIFY(screen.isLoading());
        QVERIFY(screen.findChild<QLabel*>(QStringLiteral("matchAnalysisLoading")));
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        QVERIFY(!screen.error());
        // The stored session is a match. A practice filter taken from the constructor would leave
        // none here.
        QCOMPARE(screen.sessions().size(), 1);
        QVERIFY(screen.findChild<QPushButton*>(QStringLiteral("analysisSessionRow_") + feed->sessions.first().id));
    }

    // Columns: the heatmap's title, the spread text and whether a trend of the mean radius
    // appears. Empty texts stand for parts that must be absent.
    void shotPlacementShowsTheHitsOverTheFace_data()
    {
        using Shots = QList<QPair<QPointF, int>>;
        QTest::addColumn<QList<training::Session>>("sessions");
        QTest::addColumn<QString>("heatmapTitle");
        QTest::addColumn<QString>("spread");
        QTest::addColumn<bool>("groupTrend");
        // Shots with score 0 do not count as hits, so this row expects the empty text and no chart
        // at all.
        QTest::newRow("only misses") << QList<training::Session> { placedSession(MatchMode::match60,
            Shots { { { 1, 1 }, 0 }, { { 2, 2 }, 0 } }, 2) } << QString() << QString() << false;
        // The miss at (30, 30) is left out of the count, and a single hit has no group size.
        QTest::newRow("one hit") << QList<training::Session> { placedSession(MatchMode::match60,
            Shots { { { 1, 1 }, 10 }, { { 30, 30 }, 0 } }, 2) } << QStringLiteral("Shot Heatmap (1 shots)")
                                 << QString() << false;
        // The practice shot counts towards the 3 hits. The expected size is the widest distance
        // between two hits: (-3, 0) to (3, 0) is 6.0, while (0, 1) lies only about 3.2 from
        // either.
        QTest::newRow("two sessions, practice counted")
            << QList<training::Session> { placedSession(MatchMode::match60, Shots { { { -3, 0 }, 10 }, { { 3, 0 }, 10 } }, 3),
                   placedSession(MatchMode::practice, Shots { { { 0, 1 }, 9 } }, 2) }
            << QStringLiteral("Shot Heatmap (3 shots)") << QStringLiteral("Group size: 6.0mm") << false;
        // Across the sessions the widest pair is (0, 4) to (0, -4), 8.0 apart; the other distances
        // are 5 and 6. Here both sessions are matches with two hits, and the radius trend is
        // expected.
        QTest::newRow("two scoring sessions")
            << QList<training::Session> { placedSession(MatchMode::match60, Shots { { { -3, 0 }, 10 }, { { 3, 0 }, 10 } }, 3),
                   placedSession(MatchMode::match60, Shots { { { 0, 4 }, 9 }, { { 0, -4 }, 9 } }, 2) }
            << QStringLiteral("Shot Heatmap (4 shots)") << QStringLiteral("Group size: 8.0mm") << true;
    }

    // First checks the texts inside the closed section, which exist before it is opened, then
    // opens it and compares pixels of the heatmap with the same face painted without any heat.
    void shotPlacementShowsTheHitsOverTheFace()
    {
        QFETCH(QList<training::Session>, sessions);
        QFETCH(QString, heatmapTitle);
        QFETCH(QString, spread);
        QFETCH(bool, groupTrend);
        auto feed = std::make_shared<SessionFeed>();
        feed->sessions = sessions;
        registerFeed(feed);
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.resize(1000, 900);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        shell::SectionCard* placement = sectionTitled(&screen, QStringLiteral("Shot Placement"));
        QVERIFY(placement);
        QVERIFY(!placement->isOpen());
        QWidget* body = placement->body();
        QStringList titles;
        for (auto* label : body->findChildren<QLabel*>(QStringLiteral("chartTitle"))) {
            titles << label->text();
        }
        // The row without hits ends here; the later checks need a heatmap and a first hit.
        if (heatmapTitle.isEmpty()) {
            QCOMPARE(body->findChild<QLabel*>(QStringLiteral("shotPlacementEmpty"))->text(),
                QStringLiteral("No shot data to analyze"));
            QVERIFY(titles.isEmpty());
            return;
        }
        QCOMPARE(titles.value(0), heatmapTitle);
        auto* spreadText = body->findChild<QLabel*>(QStringLiteral("shotSpreadText"));
        // A missing label counts as an empty text, so the row with one hit passes when no spread
        // label was made.
        QCOMPARE(spreadText ? spreadText->text() : QString(), spread);
        QCOMPARE(titles.contains(QStringLiteral("Shot Spread")), !spread.isEmpty());
        QCOMPARE(titles.contains(QStringLiteral("Mean Radius Trend")), groupTrend);
        QVERIFY(titles.contains(QStringLiteral("Clock Position Distribution")));

        // Opened, the heatmap lies over the face: the first hit is red where the face is white or black.
        QTest::mouseClick(placement->header(), Qt::LeftButton);
        // Waits for the body to grow past 200 px, because a click does not mean the section has
        // reached a height at which the stack can be grabbed.
        QVERIFY(test::waitUntil([&] { return placement->body()->isVisible() && placement->body()->height() > 200; }));
        auto* stack = body->findChild<AnalysisTargetStack*>(QStringLiteral("shotHeatmapStack"));
        QVERIFY(stack && stack->isVisible());
        const QImage picture = stack->grab().toImage();
        // The part of the stack that holds the face. Positions on the 220 px face are offsets from
        // its top left corner, and the pixel lookups treat widget units as image pixels, which
        // holds at a device pixel ratio of 1.
        const QRect square = stack->square();
        // Looks for the first shot that scored, in session order. The declared return type hands
        // out a reference instead of a copy. The row of misses has already returned, so the
        // fallback after the loops only gives the lambda a value on every path.
        const training::Shot& first = [&]() -> const training::Shot& {
            for (const training::Session& session : sessions) {
                for (const training::Shot& shot : session.series.first().shots) {
                    if (shot.score > 0) {
                        return shot;
                    }
                }
            }
            return sessions.first().series.first().shots.first();
        }();
        // Pixels per millimetre on the 220 px face, about 4.58. The centre is (110, 110), so a hit
        // at (1, 1) falls on pixel (114, 114) and one at (-3, 0) on (96, 110) after int() cuts the
        // fraction.
        const double s = 220.0 / 96 * 2;
        const QPoint at(int(110 + first.x * s), int(110 + first.y * s));
        QImage faceOnly(220, 220, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before the face is painted on it.
        faceOnly.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has ended before the pixels of
            // faceOnly are read.
            QPainter painter(&faceOnly);
            AnalysisTargetStack::targetFace(training::EventType::airRifle10m)(painter, QSizeF(220, 220));
        }
        const QColor hit = picture.pixelColor(square.topLeft() + at);
        const QColor plain = faceOnly.pixelColor(at);
        // Red minus green measures the tint without regard to brightness. On white, grey or black
        // that difference is near 0, so the heat must add more than 15; a test for red alone would
        // already pass on plain white.
        QVERIFY2(hit.red() - hit.green() > plain.red() - plain.green() + 15, qPrintable(hit.name() + plain.name()));
        // A pixel near the corner, away from the hits, must equal the bare face: the heat layer
        // may not tint the whole square.
        QCOMPARE(picture.pixelColor(square.topLeft() + QPoint(3, 3)), faceOnly.pixelColor(QPoint(3, 3)));
    }

    void customRangeNarrowsTheLoad_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    // Follows the Custom chip from the first opening of the picker to the narrowed load, or to no
    // change when the picker is cancelled.
    void customRangeNarrowsTheLoad()
    {
        QFETCH(bool, confirmed);
        auto feed = std::make_shared<SessionFeed>();
        const training::Session recent = storedSession(MatchMode::match60, 590, 60, 2);
        // 24 * 40 hours is 40 days, well outside the ten-day range, while the recent session from
        // 2 hours ago lies inside it.
        const training::Session old = storedSession(MatchMode::match60, 580, 60, 24 * 40);
        feed->sessions = { recent, old };
        registerFeed(feed);
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        const QDate today = QDate::currentDate();
        const shell::DateRange range { today.addDays(-10), today };
        // One answer is queued for one opening. The cancelled row queues none, and in the
        // confirmed row the second opening finds none left, so the range chosen first must stay.
        if (confirmed) {
            actions->dateRangeAnswers = { range };
        }
        tarvex::test::registry().registerLazySingleton<shell::SystemActions>([actions] { return actions; });
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        QCOMPARE(screen.sessions().size(), 2);
        auto* custom = screen.findChild<QPushButton*>(QStringLiteral("analysisPeriodBarChip3"));
        QVERIFY(custom);
        QCOMPARE(custom->text(), QStringLiteral("Custom"));
        // The kit's painted calendar leads the chip in its words' colour.
        QCOMPARE(custom->icon().pixmap(kPeriodChipSignSize, kPeriodChipSignSize).toImage(),
            shell::kitIcon(shell::KitIcon::calendar, shell::darkPalette.text, kPeriodChipSignSize)
                .pixmap(kPeriodChipSignSize, kPeriodChipSignSize)
                .toImage());
        QCOMPARE(
            test::shownPictureCharacters(*screen.findChild<QWidget*>(QStringLiteral("analysisPeriodBar"))),
            QStringList());
        QTest::mouseClick(custom, Qt::LeftButton);
        // Read right after the click without a wait, so the request has to be made within the
        // click itself.
        QCOMPARE(actions->dateRangeRequests.size(), 1);
        QCOMPARE(actions->dateRangeRequests.first().first, QDate(2020, 1, 1));
        QCOMPARE(actions->dateRangeRequests.first().last, today);
        QCOMPARE(actions->dateRangeRequests.first().current, today);
        // No range has been chosen yet, so the picker must be given no starting range.
        QVERIFY(!actions->dateRangeRequests.first().initial);
        if (!confirmed) {
            // Nothing changes and nothing loads again.
            QTest::qWait(50);
            QCOMPARE(feed->calls, 1);
            QCOMPARE(screen.period(), AnalysisPeriod::allTime);
            QVERIFY(!screen.customRange());
            QCOMPARE(screen.sessions().size(), 2);
            return;
        }
        // isLoading() may still be false right after the click, from the first load. Waiting for
        // the second call as well keeps the checks from reading the old result.
        QVERIFY(test::waitUntil([&] { return !screen.isLoading() && feed->calls == 2; }));
        QCOMPARE(screen.period(), AnalysisPeriod::custom);
        QCOMPARE(screen.customRange(), std::optional<shell::DateRange>(range));
        QCOMPARE(screen.sessions().size(), 1);
        QCOMPARE(screen.sessions().first().sessionId, recent.id);
        // Looked up again after the load, so the test does not depend on the earlier chip widget
        // still being alive.
        custom = screen.findChild<QPushButton*>(QStringLiteral("analysisPeriodBarChip3"));
        QVERIFY(custom->icon().isNull());
        // Month and day without leading zeros and without a year: 23 February to 5 March reads
        // "2/23 - 3/5". The calendar sign is gone once the chip shows a range.
        QCOMPARE(custom->text(),
            QStringLiteral("%1/%2 - %3/%4").arg(range.start.month()).arg(range.start.day()).arg(today.month()).arg(today.day()));
        // The picker opens again on the chosen range.
        QTest::mouseClick(custom, Qt::LeftButton);
        QCOMPARE(actions->dateRangeRequests.size(), 2);
        QCOMPARE(actions->dateRangeRequests.last().initial, std::optional<shell::DateRange>(range));
        QCOMPARE(screen.period(), AnalysisPeriod::custom);
    }

    // The titles are exact; the overview's count of 2 matches the two sessions that the test
    // stores.
    void everySectionCarriesItsSign_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<shell::KitIcon>("sign");
        QTest::newRow("overview") << QStringLiteral("Session Overview (2)") << shell::KitIcon::list;
        QTest::newRow("trends") << QStringLiteral("Score Trends") << shell::KitIcon::trendingUp;
        QTest::newRow("placement") << QStringLiteral("Shot Placement") << shell::KitIcon::targetCross;
        QTest::newRow("timing") << QStringLiteral("Timing & Rhythm") << shell::KitIcon::timer;
        QTest::newRow("fatigue") << QStringLiteral("Series & Fatigue") << shell::KitIcon::batteryLow;
        QTest::newRow("practice") << QStringLiteral("Practice vs Competition") << shell::KitIcon::whistle;
        QTest::newRow("headband") << QStringLiteral("Velorin Biometrics") << shell::KitIcon::psychology;
        QTest::newRow("compare") << QStringLiteral("Compare Sessions") << shell::KitIcon::compareArrows;
    }

    // Compares the sign drawn in the section's header with the icon rendered afresh. The check for
    // ink comes first, so two blank pictures cannot pass as equal.
    void everySectionCarriesItsSign()
    {
        QFETCH(QString, title);
        QFETCH(shell::KitIcon, sign);
        auto feed = std::make_shared<SessionFeed>();
        feed->sessions = { storedSession(MatchMode::match60, 590, 60, 30),
            storedSession(MatchMode::practice, 90, 10, 2) };
        registerFeed(feed);
        auto recordings = std::make_shared<analysis_test::Recordings>();
        // The biometrics section appears only when something was recorded, so its row needs this
        // focus value. The other rows run with the same data.
        recordings->focus.insert(feed->sessions.first().id, Json::object({ { "avg_focus", 66.4 } }));
        tarvex::test::registry().registerLazySingleton<BiometricSources>(
            [recordings] { return std::make_shared<analysis_test::ScriptedSources>(recordings); });
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        const QImage drawn = analysis_test::sectionSign(&screen, title);
        QVERIFY(analysis_test::inked(drawn));
        QCOMPARE(drawn, analysisSectionIcon(sign).pixmap(20, 20).toImage());
    }

    // 500 and 680 lie on either side of the five matches at 590 and bring out the two long trend
    // words.
    void everyTileValueFitsItsTile_data()
    {
        QTest::addColumn<double>("oldestTotal");
        QTest::addColumn<int>("width");
        QTest::newRow("improving, 1000 px") << 500.0 << 1000;
        QTest::newRow("declining, 1000 px") << 680.0 << 1000;
        QTest::newRow("declining, 1280 px") << 680.0 << 1280;
    }

    void everyTileValueFitsItsTile()
    {
        QFETCH(double, oldestTotal);
        QFETCH(int, width);
        registerFeed(fiveMatchesAfterAnOlder(oldestTotal));
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.resize(width, 800);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        // Lets the event loop run once the load is done, so that pending layout and resize events
        // are handled before widths are measured.
        QTest::qWait(50);
        const QList<AnalysisSummaryTile*> tiles
            = screen.findChild<QWidget*>(QStringLiteral("analysisSummaryCards"))
                  ->findChildren<AnalysisSummaryTile*>();
        // The summary has seven tiles. With this check the loop below cannot pass by finding none
        // or too few.
        QCOMPARE(tiles.size(), 7);
        for (const AnalysisSummaryTile* tile : tiles) {
            // No word of the value is cut at the tile's sides: "Improving" and "Declining" shrink to fit.
            const auto* value = tile->findChild<QLabel*>(QStringLiteral("tileValue"));
            const QFontMetrics metrics(value->font());
            // A value may wrap between words, so each word is measured by itself and not the whole
            // text.
            for (const QString& word : tile->value().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                QVERIFY2(metrics.horizontalAdvance(word) <= value->contentsRect().width(),
                    qPrintable(QStringLiteral("%1: \"%2\" is %3 px in %4")
                                   .arg(tile->label(), word)
                                   .arg(metrics.horizontalAdvance(word))
                                   .arg(value->contentsRect().width())));
            }
            // Shrinking has a floor: a word that fits only because its font fell below the
            // smallest allowed size does not pass.
            QVERIFY(value->font().pointSize() >= AnalysisSummaryTile::kSmallestValuePointSize);
        }
    }

    void sideScrollingRowsNeverHideTheirLowerEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("summaryScrolls");
        QTest::newRow("wide window, one row") << 1280 << false;
        QTest::newRow("narrow window, scrolling row") << 520 << true;
    }

    // Checks the two chip bars and the row of summary tiles at one window width. For each the
    // expected bar is worked out from the measured sizes; for the summary the data row also states
    // the outcome outright.
    void sideScrollingRowsNeverHideTheirLowerEdge()
    {
        QFETCH(int, width);
        QFETCH(bool, summaryScrolls);
        auto feed = std::make_shared<SessionFeed>();
        feed->sessions = { storedSession(MatchMode::match60, 590, 60, 2),
            storedSession(MatchMode::match60, 580, 60, 3), storedSession(MatchMode::practice, 90, 10, 4) };
        registerFeed(feed);
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.resize(width, 800);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        QTest::qWait(50);
        for (const char* name :
            { "analysisPeriodBarScroll", "analysisModeBarScroll", "analysisSummaryScroll" }) {
            auto* area = screen.findChild<shell::SideScrollArea*>(QString::fromLatin1(name));
            QVERIFY2(area, name);
            // The row needs to scroll when its content cannot shrink to the width of the viewport.
            // Both the bar's visibility and its range must agree with this one value.
            const bool wider = area->widget()->minimumSizeHint().width() > area->viewport()->width();
            // A bar shows exactly when the row does not fit, and then it can be scrolled.
            QCOMPARE(area->horizontalScrollBar()->isVisible(), wider);
            QCOMPARE(area->horizontalScrollBar()->maximum() > 0, wider);
            // Every chip and tile stands wholly in the visible room, none under the bar.
            for (auto* child : area->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // QRect::bottom() is top + height - 1, so a child at 0 with a height of 40 ends at
                // 39 and just fits a viewport of 40. Only direct children are looked at, because
                // the geometry of deeper ones is relative to their own parents.
                QVERIFY2(child->geometry().bottom() < area->viewport()->height(),
                    qPrintable(QStringLiteral("%1: %2 ends at %3 in %4")
                                   .arg(QLatin1String(name), child->objectName())
                                   .arg(child->geometry().bottom())
                                   .arg(area->viewport()->height())));
            }
        }
        QCOMPARE(screen.findChild<shell::SideScrollArea*>(QStringLiteral("analysisSummaryScroll"))->scrolls(),
            summaryScrolls);
    }

    void anOpenSectionRunsItsCardBehindTheBody_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("overview") << QStringLiteral("Session Overview (2)");
        QTest::newRow("trends") << QStringLiteral("Score Trends");
        QTest::newRow("timing") << QStringLiteral("Timing & Rhythm");
        QTest::newRow("practice") << QStringLiteral("Practice vs Competition");
    }

    // Opens one section and samples a pixel near the right edge of its body, where the card's
    // colour must show through.
    void anOpenSectionRunsItsCardBehindTheBody()
    {
        QFETCH(QString, title);
        auto feed = std::make_shared<SessionFeed>();
        feed->sessions = { storedSession(MatchMode::match60, 590, 60, 30),
            storedSession(MatchMode::practice, 90, 10, 2) };
        registerFeed(feed);
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        // The great height leaves room for an opened section, since the sampled point has to lie
        // inside the grabbed picture.
        screen.resize(1000, 2400);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        shell::SectionCard* section = sectionTitled(&screen, title);
        QVERIFY(section);
        section->setOpen(true);
        // QWIDGETSIZE_MAX is Qt's value for "no limit". Visible alone is not enough: while the
        // maximum height is still held down, the body has not reached its final size and its
        // middle would move.
        QVERIFY(test::waitUntil([&] {
            return section->body()->isVisible() && section->body()->maximumHeight() == QWIDGETSIZE_MAX;
        }));
        QTest::qWait(50);
        // Beside the body's content, inside the card's border: the card's face, not the page's dark.
        QWidget* body = section->body();
        // Four pixels in from the right edge and half way down, mapped to the screen's coordinates
        // because the picture is grabbed from the screen.
        const QPoint at = body->mapTo(&screen, QPoint(body->width() - 4, body->height() / 2));
        QCOMPARE(screen.grab().toImage().pixelColor(at), shell::darkPalette.cardBackground);
    }

    void biometricsSectionOnlyWithHeadbandData_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::newRow("no headband sources") << false;
        QTest::newRow("recorded focus") << true;
    }

    // Runs the same two sessions with and without a recorded focus value. The match from 30 hours
    // ago has the recording, the practice from 2 hours ago has none.
    void biometricsSectionOnlyWithHeadbandData()
    {
        QFETCH(bool, recorded);
        auto feed = std::make_shared<SessionFeed>();
        feed->sessions = { storedSession(MatchMode::match60, 590, 60, 30), storedSession(MatchMode::practice, 90, 10, 2) };
        registerFeed(feed);
        if (recorded) {
            auto recordings = std::make_shared<analysis_test::Recordings>();
            recordings->focus.insert(feed->sessions.first().id, Json::object({ { "avg_focus", 66.4 } }));
            tarvex::test::registry().registerLazySingleton<BiometricSources>(
                [recordings] { return std::make_shared<analysis_test::ScriptedSources>(recordings); });
        }
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        QStringList titles;
        for (auto* card : screen.findChildren<shell::SectionCard*>()) {
            titles << card->title();
        }
        QCOMPARE(titles.contains(QStringLiteral("Velorin Biometrics")), recorded);
        if (!recorded) {
            // Without sources the screen still keeps a row for each session; it is the section
            // that is left out.
            QCOMPARE(screen.biometrics().rows.size(), 2);
            return;
        }
        // Checks the place in the order as well as the presence: directly after the practice
        // comparison, with the session comparison last.
        QCOMPARE(titles.indexOf(QStringLiteral("Velorin Biometrics")), titles.indexOf(QStringLiteral("Practice vs Competition")) + 1);
        QCOMPARE(titles.last(), QStringLiteral("Compare Sessions"));
        shell::SectionCard* section = sectionTitled(&screen, QStringLiteral("Velorin Biometrics"));
        QVERIFY(!section->isOpen());
        // The newest session first; its row has no value, the older one its focus.
        QCOMPARE(section->body()->findChild<QLabel*>(QStringLiteral("bioCell_1_1"))->text(), QStringLiteral("-"));
        // Cells are named bioCell_row_column. Row 0 is the header and column 0 the date, so this
        // is the focus of the second newest session, 66.4 shown as 66.
        QCOMPARE(section->body()->findChild<QLabel*>(QStringLiteral("bioCell_2_1"))->text(), QStringLiteral("66"));
    }

    // Builds the section straight from a trend, so each cell can be traced to the index it came
    // from. The rows go in oldest first while the table lists them newest first: index i stands in
    // table row 21 - i.
    void biometricsSectionShowsTableTrendsAndVerdicts()
    {
        BiometricTrend trend;
        const qint64 day = 24 * 3600;
        // Nine in the morning local time leaves room for a clock change: steps of 24 hours may
        // shift the hour by one, but the dates still run from Mar 1 to Mar 21.
        const qint64 first = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).toSecsSinceEpoch();
        for (int i = 0; i < 21; ++i) {
            BiometricTrendPoint row;
            row.sessionStart = first + i * day;
            row.avgFocus = 50 + i;
            // Variability is set for even indices. The newest row, index 20, therefore has a value
            // and the one before it, index 19, has none.
            if (i % 2 == 0) {
                row.hrvMs = 40.4;
            }
            // One heart rate in the whole trend, at index 3. It shows up in table row 18 as 72,
            // and is too little for a line.
            row.heartRateBpm = i == 3 ? std::optional<double>(71.6) : std::nullopt;
            trend.rows.append(row);
        }
        // Two verdicts, one with figures and one that still lacks shots. Both must give a
        // sentence, but only the first a line of detail.
        trend.bundle = BiometricVerdictBundle { std::nullopt, std::nullopt, std::nullopt,
            { ShotReleaseVerdict { ShotReleaseFactor::emgSmoothness, true, 10.42, 10.05,
                  QStringLiteral("less smooth trigger"), QStringLiteral("Smooth trigger pulls scored higher") },
                ShotReleaseVerdict { ShotReleaseFactor::blinkTiming, false, 0, 0, QString(),
                    QStringLiteral("Need more shots to analyse") } } };
        trend.dateLabel = QStringLiteral("Mar 21");
        // The view has no parent, so the test owns it. The builder may also return null, which is
        // why the pointer is checked before use.
        std::unique_ptr<QWidget> view(biometricsSectionView(trend));
        QVERIFY(view);
        // 20 newest: Mar 21 down to Mar 2.
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("bioCell_0_4"))->text(), QStringLiteral("EMG Consistency"));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("bioCell_1_0"))->text(), QStringLiteral("Mar 21"));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("bioCell_20_0"))->text(), QStringLiteral("Mar 2"));
        // Of the 21 rows the oldest, Mar 1, is cut off, so there is no table row 21.
        QVERIFY(!view->findChild<QLabel*>(QStringLiteral("bioCell_21_0")));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("bioCell_1_1"))->text(), QStringLiteral("70"));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("bioCell_1_3"))->text(), QStringLiteral("40"));
        // A session without a variability reads "Collecting" in italics, unlike the plain dash for
        // other missing measures such as the EMG column.
        auto* collecting = view->findChild<QLabel*>(QStringLiteral("bioCell_2_3"));
        QCOMPARE(collecting->text(), QStringLiteral("Collecting"));
        QVERIFY(collecting->font().italic());
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("bioCell_18_2"))->text(), QStringLiteral("72"));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("bioCell_1_4"))->text(), QStringLiteral("-"));
        QStringList titles;
        for (auto* label : view->findChildren<QLabel*>(QStringLiteral("chartTitle"))) {
            titles << label->text();
        }
        // No trigger consistency anywhere: its block is left out, the others keep their order.
        QCOMPARE(titles,
            QStringList({ QStringLiteral("Session Biometrics"), QStringLiteral("Focus Trend"),
                QStringLiteral("Heart Rate Trend (BPM)"), QStringLiteral("HRV Trend (ms)"),
                QStringLiteral("Latest Session Verdicts (Mar 21)") }));
        // One session has a heart rate: its block says why it has no line instead of a blank chart.
        const auto needsTwo = view->findChildren<QLabel*>(QStringLiteral("biometricTrendNeedsTwo"));
        // Focus has 21 points and variability 11, so heart rate is the only one of the three
        // trends to show this text.
        QCOMPARE(needsTwo.size(), 1);
        QCOMPARE(needsTwo.first()->text(), QStringLiteral("One session has this measure so far; a trend needs two."));
        const auto sentences = view->findChildren<QLabel*>(QStringLiteral("verdictSentence"));
        QCOMPARE(sentences.size(), 2);
        const auto details = view->findChildren<QLabel*>(QStringLiteral("verdictDetail"));
        QCOMPARE(details.size(), 1);
        // Both figures are printed to one decimal: 10.42 becomes 10.4 and 10.05 becomes 10.1.
        QCOMPARE(details.first()->text(), QStringLiteral("10.4 vs 10.1 avg (less smooth trigger)"));
        QVERIFY(details.first()->font().italic());
        // Each factor's sign takes its verdict's tint: the supported trigger verdict green, the blink one
        // grey.
        const auto signs = view->findChildren<QLabel*>(QStringLiteral("verdictIcon"));
        QCOMPARE(signs.size(), 2);
        QCOMPARE(signs[0]->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::touch, QColor(0x3F, 0xB9, 0x50), 18).pixmap(18, 18).toImage());
        QCOMPARE(signs[1]->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::eyeWide, shell::darkPalette.mutedText, 18)
                .pixmap(18, 18)
                .toImage());

        // Only variabilities: no section; an empty verdict list: no verdict header.
        BiometricTrend variability;
        variability.rows = { BiometricTrendPoint { first, std::nullopt, std::nullopt, 40, std::nullopt } };
        QVERIFY(!biometricsSectionView(variability));
        // The bundle itself stays set and only its list is emptied, which is a different case from
        // having no bundle.
        trend.bundle->verdicts.clear();
        std::unique_ptr<QWidget> quiet(biometricsSectionView(trend));
        QVERIFY(!quiet->findChild<QLabel*>(QStringLiteral("verdictSentence")));
    }

    // Gives each section builder input it cannot draw from and reads the placeholder it puts up
    // instead.
    void matchSectionsSayWhatIsMissing()
    {
        // Only practice: every competition section names what it lacks.
        SessionAnalysis practice;
        practice.status = AnalysisSessionStatus::practice;
        practice.totalDecimalScore = 100;
        practice.shotsFired = 10;
        const SectionStyle match { true, true };
        // Takes ownership of the view it is given. The text is copied out before the view is
        // deleted on return, and a view without the label gives an empty text, so the comparison
        // fails instead of a null being read.
        const auto emptyText = [](QWidget* view) {
            std::unique_ptr<QWidget> owned(view);
            auto* label = owned->findChild<QLabel*>(QStringLiteral("sectionEmpty"));
            return label ? label->text() : QString();
        };
        QCOMPARE(emptyText(scoreTrendsView({ practice }, {}, 5, match)), QStringLiteral("No match sessions to analyze"));
        QCOMPARE(emptyText(timingRhythmView({ practice }, match)), QStringLiteral("No timing data available"));
        QCOMPARE(emptyText(seriesFatigueView({}, {}, match)), QStringLiteral("Need completed matches for fatigue analysis"));
        QCOMPARE(emptyText(practiceVsCompetitionView({ practice }, match)),
            QStringLiteral("Need both practice and competition data to compare"));
        // The dashboard keeps its own placeholder.
        std::unique_ptr<QWidget> dashboard(scoreTrendsView({ practice }, {}, 3));
        QVERIFY(dashboard->findChild<QLabel*>(QStringLiteral("notEnoughData")));
    }

    // Practice stands at 100 over 10 shots, 10.00 a shot, so a competition total of 99.4 gives
    // 9.94 and a gap of -0.06. A gap of exactly 0.05 either way still counts as level. In doubles
    // 9.95 - 10 comes out slightly beyond -0.05, so a bare comparison of that difference with 0.05
    // would tip this row over.
    void competitionGapSignal_data()
    {
        QTest::addColumn<double>("competitionTotal");
        QTest::addColumn<QString>("gap");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<shell::KitIcon>("icon");
        QTest::addColumn<QColor>("colour");
        const QColor red(0xF8, 0x51, 0x49);
        const QColor green(0x3F, 0xB9, 0x50);
        const QColor grey(0x8B, 0x94, 0x9E);
        QTest::newRow("drop of 0.06")
            << 99.4 << QStringLiteral("-0.06") << true << shell::KitIcon::warning << red;
        QTest::newRow("drop of exactly 0.05")
            << 99.5 << QStringLiteral("-0.05") << false << shell::KitIcon::dash << grey;
        QTest::newRow("gain of exactly 0.05")
            << 100.5 << QStringLiteral("+0.05") << false << shell::KitIcon::dash << grey;
        QTest::newRow("gain of 0.06")
            << 100.6 << QStringLiteral("+0.06") << false << shell::KitIcon::check << green;
    }

    void competitionGapSignal()
    {
        QFETCH(double, competitionTotal);
        QFETCH(QString, gap);
        QFETCH(bool, notice);
        QFETCH(shell::KitIcon, icon);
        QFETCH(QColor, colour);
        SessionAnalysis practice;
        practice.status = AnalysisSessionStatus::practice;
        practice.totalDecimalScore = 100;
        practice.shotsFired = 10;
        // Copied after the practice values are set, so both share the 10 shots and differ only in
        // status and total.
        SessionAnalysis competition = practice;
        competition.status = AnalysisSessionStatus::completed;
        competition.totalDecimalScore = competitionTotal;
        std::unique_ptr<QWidget> view(practiceVsCompetitionView({ practice, competition }, SectionStyle { true, true }));
        auto* tile = view->findChild<AnalysisSummaryTile*>(QStringLiteral("pvcGap"));
        QVERIFY(tile);
        QCOMPARE(tile->value(), gap);
        QCOMPARE(tile->icon(), icon);
        QCOMPARE(analysis_test::tileSign(tile), analysis_test::kitSign(icon, colour));
        // The practice tile's fitness sign in its blue, the competition's trophy in the label grey.
        QCOMPARE(analysis_test::tileSign(
                     view->findChild<AnalysisSummaryTile*>(QStringLiteral("summaryTile_Practice"))),
            analysis_test::kitSign(shell::KitIcon::dumbbell, QColor(0x58, 0xA6, 0xFF)));
        QCOMPARE(analysis_test::tileSign(
                     view->findChild<AnalysisSummaryTile*>(QStringLiteral("summaryTile_Competition"))),
            analysis_test::kitSign(shell::KitIcon::trophy, shell::darkPalette.mutedText));
        auto* shown = view->findChild<QLabel*>(QStringLiteral("pvcNotice"));
        // The notice must be absent for a level gap and for a gain, not merely hidden: the label
        // may not exist.
        QCOMPARE(shown != nullptr, notice);
        if (notice) {
            QCOMPARE(shown->text(),
                QStringLiteral("Performance drops in competition  -  consider mental game training"));
            QVERIFY(!view->findChild<QLabel*>(QStringLiteral("pvcNoticeSign"))->pixmap().isNull());
        }
    }

    // Checks the best and lowest series and the three tiles that compare the halves, all from one
    // hand-made set of figures.
    void notableSeriesShowScoreAndLabel()
    {
        SeriesPositionStats positions;
        positions.averages = { { 0, 101.0 }, { 1, 98.0 } };
        positions.firstHalfAvg = 101.0;
        positions.secondHalfAvg = 98.0;
        // Kept in step with the averages by hand: (98 - 101) / 101 is -2.97 %.
        positions.changePercent = -2.97;
        SeriesExtremes extremes;
        // The series index counts from 0 and is shown from 1: index 2 reads "Series 3", and the
        // score 104.3 reads 104.
        extremes.best = SeriesExtreme { QDateTime(QDate(2026, 3, 4), QTime(9, 0)), MatchMode::match60, 2, 104.3, false };
        extremes.worst = SeriesExtreme { QDateTime(QDate(2026, 2, 1), QTime(9, 0)), MatchMode::practice, 0, 92.0, true };
        std::unique_ptr<QWidget> view(seriesFatigueView(positions, extremes, SectionStyle { true, false }));
        auto* best = view->findChild<AnalysisSummaryTile*>(QStringLiteral("notableBest"));
        auto* lowest = view->findChild<AnalysisSummaryTile*>(QStringLiteral("notableLowest"));
        QVERIFY(best && lowest);
        QCOMPARE(best->value(), QStringLiteral("104  -  Series 3 (60 Shot Match, Mar 4, 2026)"));
        QCOMPARE(best->subtitle(), QString());
        QCOMPARE(lowest->value(), QStringLiteral("92  -  Series 1 (Practice, Feb 1, 2026)"));
        // The last value of the extreme is true for this one and false for the best, which is why
        // only this tile has a subtitle.
        QCOMPARE(lowest->subtitle(), QStringLiteral("From practice mode"));
        QCOMPARE(analysis_test::tileSign(best),
            analysis_test::kitSign(shell::KitIcon::trophy, QColor(0x3F, 0xB9, 0x50)));
        QCOMPARE(analysis_test::tileSign(lowest),
            analysis_test::kitSign(shell::KitIcon::trendingDown, QColor(0xF8, 0x51, 0x49)));
        // A second half 3 % below the first: the first half's rising sign in green, then falling signs in
        // red.
        const auto halfSign = [&view](const char* tile) {
            return analysis_test::tileSign(
                view->findChild<AnalysisSummaryTile*>(QStringLiteral("summaryTile_") + QLatin1String(tile)));
        };
        QCOMPARE(halfSign("First Half"),
            analysis_test::kitSign(shell::KitIcon::arrowUp, QColor(0x3F, 0xB9, 0x50)));
        QCOMPARE(halfSign("Second Half"),
            analysis_test::kitSign(shell::KitIcon::arrowDown, QColor(0xF8, 0x51, 0x49)));
        QCOMPARE(halfSign("Change"),
            analysis_test::kitSign(shell::KitIcon::trendingDown, QColor(0xF8, 0x51, 0x49)));
    }

    // Status and sign travel as int so that -1 can stand for "no sign", which the practice row
    // needs.
    void sessionRowBadgesPaintTheKitsSigns_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("complete") << int(AnalysisSessionStatus::completed) << QStringLiteral("Complete")
                                  << int(shell::KitIcon::check) << QColor(0x3F, 0xB9, 0x50);
        QTest::newRow("unfinished") << int(AnalysisSessionStatus::unfinished) << QStringLiteral("59/60")
                                    << int(shell::KitIcon::warning) << QColor(0xD2, 0x99, 0x22);
        QTest::newRow("practice") << int(AnalysisSessionStatus::practice) << QStringLiteral("○ 1 series")
                                  << -1 << QColor();
    }

    // A session row's badge leads with the kit's tick or warning in the status colour, its words
    // beside it; a practice badge keeps its ring. No shown text holds a picture character.
    void sessionRowBadgesPaintTheKitsSigns()
    {
        QFETCH(int, status);
        QFETCH(QString, badge);
        QFETCH(int, sign);
        QFETCH(QColor, ink);
        SessionAnalysis session;
        session.sessionId = QStringLiteral("s1");
        session.startTime = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
        session.status = AnalysisSessionStatus(status);
        session.expectedShots = 60;
        // The same 59 of 60 shots go into all three rows. The badge still says "Complete" in the
        // first, so the status picks the wording and the counts only fill it in.
        session.shotsFired = 59;
        SeriesAnalysis series;
        // A single empty series is enough for the practice badge, which counts series and expects
        // "1 series".
        session.series = { series };
        AnalysisSessionRow row(session, false, {});
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("rowBadge"))->text(), badge);
        auto* shownSign = row.findChild<QLabel*>(QStringLiteral("rowBadgeSign"));
        if (sign < 0) {
            QVERIFY(shownSign == nullptr);
        } else {
            QVERIFY(shownSign);
            const int side = AnalysisSessionRow::kBadgeSignSize;
            QCOMPARE(shownSign->pixmap().toImage(),
                shell::kitIcon(shell::KitIcon(sign), ink, side).pixmap(side, side).toImage());
        }
        QCOMPARE(test::shownPictureCharacters(row), QStringList());
    }

    // The rows that are not about the trend use 590, where all six matches are equal. The three
    // trend rows differ only in the oldest total: 500, 590 and 680 against a later 590.
    void summaryTilesPaintTheirSigns_data()
    {
        QTest::addColumn<double>("oldestTotal");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<shell::KitIcon>("sign");
        QTest::addColumn<QColor>("colour");
        const QColor grey = shell::darkPalette.mutedText;
        QTest::newRow("sessions") << 590.0 << QStringLiteral("Sessions") << shell::KitIcon::list << grey;
        QTest::newRow("average") << 590.0 << QStringLiteral("Avg Score") << shell::KitIcon::average << grey;
        QTest::newRow("best in gold")
            << 590.0 << QStringLiteral("Personal Best") << shell::KitIcon::trophy << QColor(0xE3, 0xB3, 0x41);
        QTest::newRow("improving") << 500.0 << QStringLiteral("Trend") << shell::KitIcon::trendingUp
                                   << QColor(0x3F, 0xB9, 0x50);
        QTest::newRow("stable") << 590.0 << QStringLiteral("Trend") << shell::KitIcon::arrowRight
                                << QColor(0x8B, 0x94, 0x9E);
        QTest::newRow("declining") << 680.0 << QStringLiteral("Trend") << shell::KitIcon::trendingDown
                                   << QColor(0xF8, 0x51, 0x49);
        QTest::newRow("inner ten") << 590.0 << QStringLiteral("Inner 10 Rate") << shell::KitIcon::targetCross
                                   << grey;
        QTest::newRow("shots") << 590.0 << QStringLiteral("Total Shots") << shell::KitIcon::grain << grey;
        QTest::newRow("completion") << 590.0 << QStringLiteral("Completion") << shell::KitIcon::checkCircle
                                    << QColor(0x3F, 0xB9, 0x50);
    }

    // Finds a tile by its label in the object name, then checks the stored icon and the painted
    // picture separately, since the colour shows only in the picture.
    void summaryTilesPaintTheirSigns()
    {
        QFETCH(double, oldestTotal);
        QFETCH(QString, tile);
        QFETCH(shell::KitIcon, sign);
        QFETCH(QColor, colour);
        registerFeed(fiveMatchesAfterAnOlder(oldestTotal));
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        auto* shown = screen.findChild<AnalysisSummaryTile*>(QStringLiteral("summaryTile_") + tile);
        QVERIFY(shown);
        QCOMPARE(shown->icon(), sign);
        const QImage drawn = analysis_test::tileSign(shown);
        QVERIFY(analysis_test::inked(drawn));
        QCOMPARE(drawn, analysis_test::kitSign(sign, colour));
    }

    // Two loads overlap and the older one ends last. Its answer, read under the old filter, must
    // be dropped.
    void aSlowLoadOvertakenByAFilterChangeNeverShows()
    {
        auto feed = std::make_shared<SessionFeed>();
        const training::Session match = storedSession(MatchMode::match60, 590, 60, 2);
        const training::Session practice = storedSession(MatchMode::practice, 90, 10, 3);
        feed->sessions = { match, practice };
        // Call 0, begun by the constructor, sleeps 400 ms; call 1, begun by the filter change,
        // answers at once.
        feed->delaysMs = { 400, 0 };
        registerFeed(feed);
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.show();
        screen.setModeFilter(AnalysisModeFilter::practice);
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        QCOMPARE(screen.sessions().size(), 1);
        QCOMPARE(screen.sessions().first().sessionId, practice.id);
        // The first load ends later and must leave the newer figures alone.
        QTest::qWait(600);
        QCOMPARE(feed->calls, 2);
        QCOMPARE(screen.sessions().size(), 1);
        QCOMPARE(screen.sessions().first().sessionId, practice.id);
        // One practice session is left, so the first two counts are 0. Had the older load come
        // through, the match would be counted as well.
        QCOMPARE(screen.findChild<AnalysisSummaryTile*>(QStringLiteral("summaryTile_Sessions"))->subtitle(),
            QStringLiteral("0C 0U 1P"));
    }

    // Two cases that must leave the program running: shots with unusable coordinates, and a screen
    // deleted while its load is still waiting.
    void badShotValuesAndAClosedScreenDoNotCrash()
    {
        auto feed = std::make_shared<SessionFeed>();
        training::Session odd = storedSession(MatchMode::match60, 100, 3, 2);
        odd.series.first().shots[0].x = std::numeric_limits<double>::quiet_NaN();
        odd.series.first().shots[1].y = std::numeric_limits<double>::infinity();
        // A series without shots, so code that takes a first shot or divides by a shot count meets
        // an empty list.
        odd.series << training::Series {};
        feed->sessions = { odd };
        registerFeed(feed);
        {
            MatchAnalysisScreen screen(shooter(), AnalysisModeFilter::all,
                analysisScreenServices(tarvex::test::registry()));
            screen.show();
            QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
            QCOMPARE(screen.sessions().size(), 1);
            // The shots with NaN and infinity are left out of the placed shots, but all three
            // still count as fired.
            QCOMPARE(screen.sessions().first().shots.size(), 1);
            QCOMPARE(screen.sessions().first().shotsFired, 3);
        }
        // One call has been made by now, so the next screen's load is call 1 and sleeps for 200
        // ms.
        feed->delaysMs = { 0, 200 };
        auto* closing = new MatchAnalysisScreen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        // Deleted without ever being shown and before events are processed, so the load begun in
        // the constructor is still asleep. The count of 2 further down confirms that it had begun.
        delete closing;
        // Outlasts the 200 ms sleep, so the load resumes while no screen is there to take its
        // answer.
        QTest::qWait(300);
        QCOMPARE(feed->calls, 2);
    }

    // The date is day, month, year without separators: 5 March 2026 gives 05032026.
    void pdfFileNameKeepsAsciiLettersDigitsAndUnderscore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << QStringLiteral("Ada Lee") << QStringLiteral("AdaLee-Analysis-05032026.pdf");
        // The accented letter is dropped along with dots and slashes, leaving "Zox_1". A letter
        // test that accepts all of Unicode would keep it. Without slashes the name cannot point to
        // another folder.
        QTest::newRow("accent and path") << QStringLiteral("Zoé/../x_1") << QStringLiteral("Zox_1-Analysis-05032026.pdf");
        // When nothing of the name is left, the file name begins with the hyphen and is still
        // used.
        QTest::newRow("punctuation only") << QStringLiteral("!?.") << QStringLiteral("-Analysis-05032026.pdf");
    }

    void pdfFileNameKeepsAsciiLettersDigitsAndUnderscore()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(analysisPdfFileName(name, QStringLiteral("Analysis"), QDate(2026, 3, 5)), file);
    }

    // No AnalysisDocuments is registered here, so the button is present and usable but there is
    // nothing to build the report with.
    void exportWithoutDocumentsSaysSoAndWritesNothing()
    {
        // Comes before the window and the screen, so it is in place for whatever they read or
        // write. The check at the end needs a download folder that starts out empty.
        test::TestHome home;
        auto feed = std::make_shared<SessionFeed>();
        feed->sessions = { storedSession(MatchMode::match60, 590, 60, 2) };
        registerFeed(feed);
        test::AppWindow app;
        // The content area is the parent and deletes the screen together with the window, so the
        // test does not delete it.
        auto* screen = new MatchAnalysisScreen(shooter(), AnalysisModeFilter::all,
            analysisScreenServices(tarvex::test::registry()), app.host.contentArea);
        screen->resize(1000, 700);
        screen->show();
        QVERIFY(test::waitUntil([&] { return !screen->isLoading(); }));
        auto* exportPdf = screen->findChild<QToolButton*>(QStringLiteral("matchAnalysisExport"));
        QVERIFY(exportPdf && exportPdf->isVisible());
        QCOMPARE(exportPdf->toolTip(), QStringLiteral("Export PDF Report"));
        QTest::mouseClick(exportPdf, Qt::LeftButton);
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(screen);
        QVERIFY(test::waitUntil([&] { return messenger->isShowing(); }));
        QCOMPARE(messenger->currentText(), QStringLiteral("Analysis PDF is not available yet."));
        QVERIFY(downloadedFiles().isEmpty());
    }

    // Walks through three exports on one screen: a report that succeeds, one whose builder fails,
    // and a comparison. The recorder keeps what it was given, and the download folder shows what
    // was written.
    void exportHandsThePicturesToTheBuilderAndSavesTheFile()
    {
        test::TestHome home;
        auto feed = std::make_shared<SessionFeed>();
        feed->sessions = { storedSession(MatchMode::match60, 590, 60, 5), storedSession(MatchMode::match60, 592, 60, 2) };
        registerFeed(feed);
        auto documents = std::make_shared<analysis_test::RecordingDocuments>();
        tarvex::test::registry().registerLazySingleton<AnalysisDocuments>([documents] { return documents; });
        test::AppWindow app;
        players::Player player = shooter();
        player.name = QStringLiteral("Zoé/../Ada");
        auto* screen = new MatchAnalysisScreen(player, AnalysisModeFilter::all,
            analysisScreenServices(tarvex::test::registry()), app.host.contentArea);
        screen->resize(1000, 700);
        screen->show();
        QVERIFY(test::waitUntil([&] { return !screen->isLoading(); }));
        QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("matchAnalysisExport")), Qt::LeftButton);
        shell::ModalOverlay* dialog = nullptr;
        // The lambda stores the overlay it finds, so the dialog that ended the wait is the one
        // examined afterwards.
        QVERIFY(test::waitUntil([&] { return (dialog = test::openOverlay(app.window)) != nullptr; }));
        QCOMPARE(documents->received.size(), 1);
        // Refers into the recorder's own list, so it is read only here, before another export can
        // add to that list.
        const AnalysisPdfInputs& inputs = documents->received.first();
        QVERIFY(inputs.clockImage && inputs.groupSizeTrendImage);
        // Decoding the bytes shows that they are real PNG data as well as giving the size.
        QCOMPARE(QImage::fromData(*inputs.clockImage, "PNG").size(), QSize(400, 400));
        QCOMPARE(QImage::fromData(*inputs.groupSizeTrendImage, "PNG").size(), QSize(800, 300));
        QCOMPARE(inputs.analyses.size(), 2);
        QCOMPARE(inputs.eventCode, QStringLiteral("AR 10m"));
        // No biometric sources are registered in this test, so the report must go without a
        // summary of them.
        QVERIFY(!inputs.biometricSummary);
        const QString expected = QStringLiteral("ZoAda-Analysis-") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
            + QStringLiteral(".pdf");
        QCOMPARE(downloadedFiles(), QStringList { expected });
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("exportCompleteFile"))->text(), QStringLiteral("File:  ") + expected);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("exportCompleteFolder"))->text(), downloadsDirectory());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("exportCompleteOk")), Qt::LeftButton);
        // The dialog must be gone before the next export. A later wait for an open overlay would
        // otherwise be met at once by this old one.
        QVERIFY(test::waitUntil([&] { return test::openOverlay(app.window) == nullptr; }));

        // A builder that fails: the red notice for 4 s and no new file.
        documents->fail = true;
        QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("matchAnalysisExport")), Qt::LeftButton);
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(screen);
        QVERIFY(test::waitUntil([&] { return messenger->isShowing(); }));
        QCOMPARE(messenger->currentText(), QStringLiteral("Export failed: no fonts"));
        QCOMPARE(messenger->durationMs(), 4000);
        QCOMPARE(messenger->background(), QColor(0xF4, 0x43, 0x36));
        // The list is compared as a whole: the first report is still there and the failed attempt
        // left no partial file.
        QCOMPARE(downloadedFiles(), QStringList { expected });

        // The comparison of both sessions, newest first, saved beside the report.
        documents->fail = false;
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("compareChip_All")), Qt::LeftButton);
        QPushButton* compare = nullptr;
        // The button is looked up inside the wait because it appears only after the sessions have
        // been chosen with the chip.
        QVERIFY(test::waitUntil(
            [&] { return (compare = screen->findChild<QPushButton*>(QStringLiteral("exportComparison"))) != nullptr; }));
        QTest::mouseClick(compare, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return test::openOverlay(app.window) != nullptr; }));
        QCOMPARE(documents->compared.size(), 1);
        QCOMPARE(documents->compared.first().sessions.size(), 2);
        // The feed lists the session from 5 hours ago first and the one from 2 hours ago last, so
        // the last one must lead the comparison.
        QCOMPARE(documents->compared.first().sessions.first().sessionId, feed->sessions.last().id);
        QCOMPARE(downloadedFiles().size(), 2);
        QVERIFY(downloadedFiles().contains(QStringLiteral("ZoAda-Comparison-")
            + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".pdf")));
    }

    // The feed succeeds with an empty list, so the screen must show its empty state, not the error
    // state of a failed load.
    void emptyFiltersShowTheEmptyState()
    {
        auto feed = std::make_shared<SessionFeed>();
        registerFeed(feed);
        MatchAnalysisScreen screen(
            shooter(), AnalysisModeFilter::all, analysisScreenServices(tarvex::test::registry()));
        screen.show();
        QVERIFY(test::waitUntil([&] { return !screen.isLoading(); }));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("No sessions found"));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("emptyText"))->text(),
            QStringLiteral("Complete some matches to see analysis"));
    }
};

TARVEX_TEST_MAIN(tst_MatchAnalysisScreen)
#include "tst_match_analysis_screen.moc"
