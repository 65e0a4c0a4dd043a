/*
 * Tests the browser of one mode's stored sessions from the outside. The screen cases save sessions
 * through the fixture, open the browser by way of the player's home and the mode dialog, then read
 * or click widgets found by object name. Results are checked on the screen, in overlay and snack
 * texts, in the database, or in the recorded calls of the solo route. Sessions have to be stored
 * before loadSessions runs, since that is when the browser reads them. One table-driven case calls
 * modeSessionScoreText alone, with no screen.
 */
#include "analysis/sessions/mode_sessions_screen.h"
#include "analysis/sessions/stored_session_texts.h"
#include "analysis/sessions/training_screen_registration.h"
#include "players/ui/tests/profile_home_fixture.h"
#include "shell/service_locator.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/solo_screen_route.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "training/session_shot_counts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::training;
using namespace tarvex::analysis;
using namespace std::chrono_literals;
using tarvex::players::Player;
using tarvex::players::test::ProfileHomeFixture;

namespace
{

// One call of the solo route: the timing preset and the optional session to resume. The resume
// tests read both to check what the browser handed over.
struct OpenedSolo {
    SessionTimingPreset preset;
    std::optional<Session> resume;
};

// The solo home of a stored player with the training screens put in, as the application starts them.
struct ModeSessionsFixture : ProfileHomeFixture {
    Player player;
    QList<OpenedSolo> opened;

    ModeSessionsFixture()
    {
        registerTrainingScreens(tarvex::test::registry(), pages.home);
        // Records copies of its arguments, which are references, and returns an empty widget named
        // soloScreen. The resume tests can thus check the handover without running a real session.
        routes.soloScreen = [this](const SessionTimingPreset& preset, const std::optional<Session>& resume) {
            opened.append({ preset, resume });
            auto* solo = new QWidget;
            solo->setObjectName(QStringLiteral("soloScreen"));
            return solo;
        };
        player = store(players::test::screenShooter(QStringLiteral("Meera"), EventType::airPistol10m));
    }

    // A stored session of the player; its series hold the shots and sighters given.
    Session stored(MatchMode mode, TargetType target, const QString& status, const QDateTime& start,
        int shots, int sighters = 0, int shotsRemaining = 0, std::chrono::milliseconds remaining = 0ms)
    {
        // The counts are independent: shots sets what the series hold, shotsRemaining what the
        // session says is left. Nothing here makes them agree, so a test may store 3 shots with 12
        // remaining.
        Session s;
        s.playerId = player.id;
        s.matchType = mode;
        s.targetType = target;
        s.status = status;
        s.startTime = start;
        // The two totals are far enough apart to show which one a text used: 95.4 rounds to 95,
        // while 101.26 becomes 101.3.
        s.totalScore = 95.4;
        s.totalDecimalScore = 101.26;
        s.shotsRemaining = shotsRemaining;
        s.remainingTime = remaining;
        Series series;
        series.sessionId = s.id;
        for (int i = 0; i < shots; ++i) {
            series.shots << matchShot(10, 10.2);
            series.shots.last().index = i;
        }
        for (int i = 0; i < sighters; ++i) {
            series.sightingShots << matchShot(9, 9.1, ShotType::sighting);
            series.sightingShots.last().index = i;
        }
        s.series = { series };
        saveSession(s);
        return s;
    }

    // The home, the mode's card, then "Load Sessions"; the browser once loaded.
    ModeSessionsScreen* loadSessions(MatchMode mode)
    {
        // Each step waits for what the next one needs. A timeout on the way gives nullptr, which
        // the tests catch with QVERIFY(screen) before they touch a card.
        auto* home = homeOf(player);
        nav->push(home);
        if (!tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; })) {
            return nullptr;
        }
        home->onMatchModeSelected(mode);
        if (!tarvex::test::waitUntil(
                [&] { return inOverlay(QStringLiteral("matchModeDialogLoad")) != nullptr; })) {
            return nullptr;
        }
        clickInOverlay(QStringLiteral("matchModeDialogLoad"));
        ModeSessionsScreen* screen = nullptr;
        // The predicate leaves its latest find in screen, and the return statement tests it once
        // more, so a missing or still loading browser gives nullptr. Waiting for the overlay to go
        // keeps later overlay searches from meeting the mode dialog.
        tarvex::test::waitUntil([&] {
            screen = qobject_cast<ModeSessionsScreen*>(nav->top());
            return screen != nullptr && !screen->isLoading() && overlay() == nullptr;
        });
        return screen && !screen->isLoading() ? screen : nullptr;
    }

    static QWidget* card(ModeSessionsScreen* screen, const Session& session)
    {
        // Cards are named after the session's id, so one is found whichever tab or position it is
        // in.
        return screen->findChild<QWidget*>(QStringLiteral("sessionCard_") + session.id);
    }
    static QString cardText(ModeSessionsScreen* screen, const Session& session, const QString& name)
    {
        // A missing card or label gives a marker text with the label's name, so a QCOMPARE fails
        // with a readable message and not on a null pointer.
        QWidget* c = card(screen, session);
        auto* label = c ? c->findChild<QLabel*>(name) : nullptr;
        return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
    }

    bool answer(const QString& button)
    {
        // The dialog may open some time after the click that asks for it, so its button is awaited
        // first; false can mean that it did not appear in time.
        if (!tarvex::test::waitUntil([&] { return inOverlay(button) != nullptr; })) {
            return false;
        }
        return clickInOverlay(button);
    }

    qint64 sessionCount(const QString& where = QStringLiteral("1"))
    {
        // where is pasted into the SQL as it stands, so it has to be a complete condition. The
        // default 1 holds for each row and counts the whole table.
        return db().queryValue(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE ") + where).get<qint64>();
    }
};

} // namespace

// QtTest runs the private slots as tests and pairs a slot with its _data twin, which supplies the
// rows. Tests that need the screen make their own ModeSessionsFixture, so none builds on sessions
// another one stored.
class TstModeSessionsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardsShowProgressShotsAndDates()
    {
        ModeSessionsFixture f;
        // Practice plans 999 shots, so 12 remaining puts 987 on the card; the 3 stored shots do
        // not enter into it. The text has no total after a slash, unlike the 40/60 of a match.
        const Session practice
            = f.stored(MatchMode::practice, TargetType::airPistol, QStringLiteral("in_progress"),
                QDateTime(QDate(2024, 3, 5), QTime(9, 7)), 3, 0, 12, 1h + 5min + 9s);
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::practice);
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("modeSessionsTitle"))->text(),
            QStringLiteral("Practice Sessions"));
        QCOMPARE(f.cardText(screen, practice, QStringLiteral("cardShots")), QStringLiteral("987"));
        QCOMPARE(f.cardText(screen, practice, QStringLiteral("cardTimeLeft")), QStringLiteral("01:05:09"));
        QCOMPARE(f.cardText(screen, practice, QStringLiteral("cardScore")), QStringLiteral("Score: 95"));
        QCOMPARE(f.cardText(screen, practice, QStringLiteral("cardHeadline")),
            QStringLiteral("Meera \u2022 Practice \u2022 95 pts \u2022 05 Mar 2024, 09:07"));
        auto* bar = f.card(screen, practice)->findChild<QProgressBar*>(QStringLiteral("cardProgress"));
        // A running bar without a value.
        QCOMPARE(bar->maximum(), 0);
        QVERIFY(f.card(screen, practice)->findChild<QPushButton*>(QStringLiteral("resumeSession")));
    }

    void everySignIsDrawnByTheProgram_data()
    {
        // The sign column holds a KitIcon as an int, which the test casts back. size has to match
        // what the screen draws, because pixels are compared: 20 for the resume button, 16 for the
        // card's label signs and 24 for the rest.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<int>("size");
        using shell::KitIcon;
        namespace palette = shell::palette;
        QTest::newRow("back") << "backButton" << int(KitIcon::arrowBack) << palette::text << 24;
        QTest::newRow("clean empty sessions")
            << "cleanEmptySessions" << int(KitIcon::broom) << palette::text << 24;
        QTest::newRow("refresh sessions")
            << "refreshSessions" << int(KitIcon::refresh) << palette::text << 24;
        QTest::newRow("delete session") << "deleteSession" << int(KitIcon::bin) << palette::error << 24;
        QTest::newRow("resume session") << "resumeSession" << int(KitIcon::play) << palette::text << 20;
        QTest::newRow("shots") << "cardShotsSign" << int(KitIcon::targetCross) << palette::textMuted << 16;
        QTest::newRow("time left") << "cardTimeLeftSign" << int(KitIcon::timer) << palette::textMuted << 16;
        QTest::newRow("in progress") << "cardStateSign" << int(KitIcon::play) << palette::text << 16;
    }

    // The bar's, the card's and the row's signs are the ones named for them, drawn by the program
    // rather than taken from the desktop's style (a grey can for the sweep, arrows for the hourglass).
    void everySignIsDrawnByTheProgram()
    {
        QFETCH(QString, name);
        QFETCH(int, sign);
        QFETCH(QColor, ink);
        QFETCH(int, size);
        ModeSessionsFixture f;
        // An unfinished match with 50 shots and 20 minutes left gives the card the parts the rows
        // look for: the resume button, the time left and the play sign.
        f.stored(MatchMode::match60, TargetType::airPistol, QStringLiteral("in_progress"),
            QDateTime(QDate(2024, 3, 5), QTime(9, 7)), 10, 0, 50, 20min);
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::match60);
        QVERIFY(screen);
        QWidget* widget = screen->findChild<QWidget*>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        QImage drawn;
        // Buttons hold their sign as an icon, labels as a pixmap. A widget of another type leaves
        // drawn null, which the isNull check reports.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            drawn = button->icon().pixmap(QSize(size, size)).toImage();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            drawn = label->pixmap().toImage();
        }
        const QImage expected = shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, size)
                                    .pixmap(QSize(size, size))
                                    .toImage();
        QVERIFY(!drawn.isNull());
        // Both images are brought to one format first, so a difference in storage alone does not
        // fail the comparison.
        QCOMPARE(
            drawn.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    }

    void matchCardsCountAgainstTheModeTotal()
    {
        ModeSessionsFixture f;
        const QDateTime t0(QDate(2024, 3, 5), QTime(9, 7));
        // The start times lie a minute apart to fix the expected order. The targets fix the score
        // form: a whole number for air pistol, one decimal for air rifle.
        const Session sixty = f.stored(
            MatchMode::match60, TargetType::airPistol, QStringLiteral("in_progress"), t0, 40, 0, 20);
        // Not "complete", so still in progress.
        const Session odd = f.stored(
            MatchMode::match60, TargetType::airRifle, QStringLiteral("completed"), t0.addSecs(60), 1, 0, 59);
        const Session done = f.stored(
            MatchMode::match60, TargetType::airRifle, QStringLiteral("complete"), t0.addSecs(120), 60);
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::match60);
        QVERIFY(screen);
        QCOMPARE(f.cardText(screen, sixty, QStringLiteral("cardShots")), QStringLiteral("40/60"));
        // The bar works in thousandths: 40 of 60 shots is 666.7, which is rounded to 667.
        auto* bar = f.card(screen, sixty)->findChild<QProgressBar*>(QStringLiteral("cardProgress"));
        QCOMPARE(bar->maximum(), 1000);
        QCOMPARE(bar->value(), 667);
        QCOMPARE(f.cardText(screen, sixty, QStringLiteral("cardScore")), QStringLiteral("Score: 95"));
        QCOMPARE(f.cardText(screen, odd, QStringLiteral("cardScore")), QStringLiteral("Score: 101.3"));
        QWidget* inProgress = screen->findChild<QWidget*>(QStringLiteral("inProgressList"));
        QWidget* completed = screen->findChild<QWidget*>(QStringLiteral("completedList"));
        QVERIFY(inProgress->findChild<QWidget*>(QStringLiteral("sessionCard_") + odd.id));
        QVERIFY(completed->findChild<QWidget*>(QStringLiteral("sessionCard_") + done.id));
        // Time left belongs to unfinished sessions, so a completed card must lack the label
        // altogether and not show a zero.
        QVERIFY(!f.card(screen, done)->findChild<QLabel*>(QStringLiteral("cardTimeLeft")));
        // A completed card leads with the kit's tick, an unfinished one with its play sign; the
        // headline holds no mark of its own.
        for (const auto& [session, sign] :
            { std::pair { done, shell::KitIcon::check }, std::pair { odd, shell::KitIcon::play } }) {
            QCOMPARE(f.card(screen, session)
                         ->findChild<QLabel*>(QStringLiteral("cardStateSign"))
                         ->pixmap()
                         .toImage(),
                shell::kitIcon(sign, shell::palette::text, 16).pixmap(16, 16).toImage());
            QVERIFY(f.cardText(screen, session, QStringLiteral("cardHeadline"))
                        .contains(QStringLiteral(" pts \u2022 ")));
            QCOMPARE(tarvex::test::shownPictureCharacters(*f.card(screen, session)), QStringList());
        }
        // Newest first within a tab.
        QList<QWidget*> cards;
        // Direct children only, since a recursive search would also return the widgets inside the
        // cards. odd started 60 seconds after sixty and so has to come first.
        for (QWidget* w : inProgress->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            cards << w;
        }
        QCOMPARE(cards.first()->objectName(), QStringLiteral("sessionCard_") + odd.id);

        // View Details opens the match report's page.
        QTest::mouseClick(
            f.card(screen, done)->findChild<QPushButton*>(QStringLiteral("viewDetails")), Qt::LeftButton);
        QCOMPARE(f.notAvailableText(), QStringLiteral("Match report is not available yet."));
    }

    void scoreTextsFollowTargetAndMode_data()
    {
        // The pistol rows differ in mode alone: only MatchMode::finals moves an air pistol to the
        // decimal total, so txFinalsComp stays at 95 like match60.
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("air rifle") << int(TargetType::airRifle) << int(MatchMode::match60) << "101.3";
        QTest::newRow("air pistol") << int(TargetType::airPistol) << int(MatchMode::match60) << "95";
        QTest::newRow("air pistol finals") << int(TargetType::airPistol) << int(MatchMode::finals) << "101.3";
        QTest::newRow("air pistol other finals")
            << int(TargetType::airPistol) << int(MatchMode::txFinalsComp) << "95";
    }
    void scoreTextsFollowTargetAndMode()
    {
        QFETCH(int, target);
        QFETCH(int, mode);
        QFETCH(QString, text);
        Session s;
        s.targetType = static_cast<TargetType>(target);
        s.matchType = static_cast<MatchMode>(mode);
        s.totalScore = 95.4;
        s.totalDecimalScore = 101.26;
        QCOMPARE(modeSessionScoreText(s), text);
    }

    void resumingPracticeRestoresItCountingUp()
    {
        ModeSessionsFixture f;
        const Session practice = f.stored(MatchMode::practice, TargetType::airPistol,
            QStringLiteral("in_progress"), QDateTime(QDate(2024, 3, 5), QTime(9, 7)), 3, 0, 996, 10min);
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::practice);
        QVERIFY(screen);
        // Noted before the click to tell replacing from pushing: a solo screen pushed on top of
        // the browser would leave the stack one deeper.
        const int depth = f.nav->depth();
        QTest::mouseClick(f.card(screen, practice)->findChild<QPushButton*>(QStringLiteral("resumeSession")),
            Qt::LeftButton);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened[0].resume->id, practice.id);
        QCOMPARE(f.opened[0].resume->series[0].shots.size(), 3);
        QCOMPARE(f.opened[0].preset.timerMode, TimerMode::countUp);
        // The 10 minutes stored as remaining time come back as a match duration of 600 seconds,
        // here with a clock that counts up.
        QCOMPARE(f.opened[0].preset.matchDuration, std::chrono::seconds(600));
        // The whole session: the three shots kept and the 996 still to come.
        QCOMPARE(f.opened[0].preset.shotCount, 999);
        QCOMPARE(f.opened[0].preset.player->id, f.player.id);
        // The browser is replaced.
        QCOMPARE(f.nav->depth(), depth);
        QCOMPARE(f.nav->top()->objectName(), QStringLiteral("soloScreen"));
    }

    void resumingAMatchCountsDown()
    {
        ModeSessionsFixture f;
        // The same click as for practice, but a match runs its clock down. The 900 seconds
        // expected as preparation differ from the 30 minutes stored as remaining, so one cannot
        // pass for the other.
        const Session sixty = f.stored(MatchMode::match60, TargetType::airPistol,
            QStringLiteral("in_progress"), QDateTime(QDate(2024, 3, 5), QTime(9, 7)), 40, 0, 20, 30min);
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::match60);
        QVERIFY(screen);
        QTest::mouseClick(
            f.card(screen, sixty)->findChild<QPushButton*>(QStringLiteral("resumeSession")), Qt::LeftButton);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened[0].preset.timerMode, TimerMode::countDown);
        QCOMPARE(f.opened[0].preset.preparationDuration, std::chrono::seconds(900));
    }

    void cleanupDeletesOnlyThatPlayersEmptySessionsOfTheMode()
    {
        ModeSessionsFixture f;
        const QDateTime t0(QDate(2024, 3, 5), QTime(9, 7));
        // Five sessions end up in the table. The cleanup should take empty and sightersOnly; shot
        // holds a shot, otherMode is a match40 and otherPlayers belongs to Ravi, so these three
        // must survive.
        const Session empty
            = f.stored(MatchMode::match60, TargetType::airPistol, QStringLiteral("in_progress"), t0, 0);
        const Session sightersOnly = f.stored(
            MatchMode::match60, TargetType::airPistol, QStringLiteral("in_progress"), t0.addSecs(60), 0, 3);
        const Session shot = f.stored(
            MatchMode::match60, TargetType::airPistol, QStringLiteral("complete"), t0.addSecs(180), 1);
        const Session otherMode
            = f.stored(MatchMode::match40, TargetType::airPistol, QStringLiteral("in_progress"), t0, 0);
        const Player other
            = f.store(players::test::screenShooter(QStringLiteral("Ravi"), EventType::airPistol10m));
        // Starts as a copy of empty, so the session and its series both need new ids, and the
        // series has to point at the new session. With the old ids it would not be a separate
        // record.
        Session otherPlayers = empty;
        otherPlayers.id = QStringLiteral("other-player");
        otherPlayers.playerId = other.id;
        otherPlayers.series[0].id = QStringLiteral("other-series");
        otherPlayers.series[0].sessionId = otherPlayers.id;
        f.saveSession(otherPlayers);
        QVERIFY(isEmptySession(sightersOnly));
        // Sighters count once the session ran its sighting time.
        Session sightersCounted = sightersOnly;
        sightersCounted.includedSightingTime = true;
        QVERIFY(!isEmptySession(sightersCounted));

        ModeSessionsScreen* screen = f.loadSessions(MatchMode::match60);
        QVERIFY(screen);
        // Made after the browser has loaded, so the messages checked below come from the cleanup
        // and not from opening the screen.
        tarvex::test::LogCapture log;
        QTest::mouseClick(
            screen->findChild<QPushButton*>(QStringLiteral("cleanEmptyFloating")), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return f.inOverlay(QStringLiteral("confirmYes")) != nullptr; }));
        QCOMPARE(f.inOverlay<QLabel>(QStringLiteral("dialogText"))->text(),
            QStringLiteral("Found 2 sessions with no shots. Delete them all?"));
        // The loading state already covers the question: it is set while the dialog is still
        // unanswered, not just during the deletion.
        QVERIFY(screen->isLoading());
        QVERIFY(f.answer(QStringLiteral("confirmYes")));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText() == QStringLiteral("Deleted 2 empty sessions"); }));
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(f.sessionCount(QStringLiteral("id IN ('") + empty.id + QStringLiteral("', '")
                     + sightersOnly.id + QStringLiteral("')")),
            0);
        // Five stored less two deleted leaves 3 in the table, while the screen lists just the one
        // of this player and mode.
        QCOMPARE(f.sessionCount(), 3);
        QCOMPARE(screen->sessions().size(), 1);
        QCOMPARE(screen->sessions().first().id, shot.id);
        QVERIFY(log.contains(QStringLiteral("Attempting to clean empty sessions")));
        QVERIFY(log.contains(QStringLiteral("{deleted: 2, total: 2}")));
        QCOMPARE(
            f.sessionCount(QStringLiteral("id IN ('") + otherMode.id + QStringLiteral("', 'other-player')")),
            2);
    }

    void cleanupWithNothingEmptyAsksNothing()
    {
        ModeSessionsFixture f;
        f.stored(MatchMode::match60, TargetType::airPistol, QStringLiteral("complete"),
            QDateTime(QDate(2024, 3, 5), QTime(9, 7)), 1);
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::match60);
        QVERIFY(screen);
        // The bar's tool button is used here, where the test above clicks the floating one. With
        // nothing to delete, the run ends in a snack and must leave neither an overlay nor the
        // loading state behind.
        QTest::mouseClick(
            screen->findChild<QToolButton*>(QStringLiteral("cleanEmptySessions")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.snackText() == QStringLiteral("No empty sessions found"); }));
        QVERIFY(f.overlay() == nullptr);
        QVERIFY(!screen->isLoading());
    }

    void cancellingTheCleanupDeletesNothing()
    {
        ModeSessionsFixture f;
        f.stored(MatchMode::match60, TargetType::airPistol, QStringLiteral("in_progress"),
            QDateTime(QDate(2024, 3, 5), QTime(9, 7)), 0);
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::match60);
        QVERIFY(screen);
        screen->cleanEmptySessions();
        // Saying no has to end the loading state too, or the screen would stay busy. The empty
        // session must then still be in both the table and the list.
        QVERIFY(f.answer(QStringLiteral("confirmNo")));
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(f.sessionCount(), 1);
        QCOMPARE(screen->sessions().size(), 1);
    }

    void deletingOneSessionAsksAndReloads()
    {
        ModeSessionsFixture f;
        const QDateTime t0(QDate(2024, 3, 5), QTime(9, 7));
        const Session a
            = f.stored(MatchMode::match60, TargetType::airPistol, QStringLiteral("complete"), t0, 2);
        const Session b = f.stored(
            MatchMode::match60, TargetType::airPistol, QStringLiteral("complete"), t0.addSecs(60), 2);
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::match60);
        QVERIFY(screen);
        QTest::mouseClick(
            f.card(screen, a)->findChild<QToolButton*>(QStringLiteral("deleteSession")), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return f.inOverlay(QStringLiteral("confirmYes")) != nullptr; }));
        QCOMPARE(
            f.inOverlay<QLabel>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Delete Session"));
        QVERIFY(f.answer(QStringLiteral("confirmYes")));
        QVERIFY(
            tarvex::test::waitUntil([&] { return screen->sessions().size() == 1 && !screen->isLoading(); }));
        QCOMPARE(screen->sessions().first().id, b.id);
        QCOMPARE(f.sessionCount(), 1);
        // Four shots were stored, two for each session. Two left shows that deleting a session
        // takes its shots along.
        QCOMPARE(f.db().queryValue(QStringLiteral("SELECT COUNT(*) FROM shots")).get<qint64>(), 2);
    }

    void noSessionsShowTheEmptyTexts()
    {
        ModeSessionsFixture f;
        // Nothing is stored, so both tabs hold their empty texts. Visibility is checked for the
        // in-progress title alone; the completed page is only read for its text, which works on a
        // hidden tab as well.
        ModeSessionsScreen* screen = f.loadSessions(MatchMode::match40);
        QVERIFY(screen);
        auto* inProgress = screen->findChild<QWidget*>(QStringLiteral("inProgressPages"));
        QCOMPARE(inProgress->findChild<QLabel*>(QStringLiteral("emptyTitle"))->text(),
            QStringLiteral("No in-progress sessions found"));
        QVERIFY(inProgress->findChild<QLabel*>(QStringLiteral("emptyTitle"))->isVisible());
        auto* completed = screen->findChild<QWidget*>(QStringLiteral("completedPages"));
        QCOMPARE(completed->findChild<QLabel*>(QStringLiteral("emptyHint"))->text(),
            QStringLiteral("Complete sessions will appear here"));
        QCOMPARE(screen->findChild<QTabWidget*>()->tabText(0), QStringLiteral("IN PROGRESS"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
TARVEX_TEST_MAIN(TstModeSessionsScreen)
#include "tst_mode_sessions_screen.moc"
