/*
 * Checks the results page of a finished session: how it ranks the lanes, how its type grows with
 * the width, its three exports and the two ways out. SummaryFixture fills a lane registry through
 * lane, and open then builds the screen over it and pushes it above a plain base page. Range and
 * lanes are set before open in each test that needs them. Sharing ends in SharingActions and the
 * clock stands still, so file names and titles can be compared letter by letter.
 */
#include "range/lane_tools/ui/session_summary_screen.h"

#include "range/controller/tests/controller_fixture.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::EventType;

namespace
{

// The screen takes shared pointers, but the controller and lanes belong to the fixture. The empty
// deleter lets the last copy go without deleting anything, so the object must outlive every
// pointer made here.
template <typename T> std::shared_ptr<T> unowned(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

// Records what was shared and with which text; can refuse.
class SharingActions : public shell::test::RecordingSystemActions
{
public:
    QStringList subjects;
    // Read at each call to share, so a test can switch it on after the screen has been opened.
    bool refuse = false;

    std::optional<QString> share(const QString& path, const QString& subject) override
    {
        // Noted before the refusal is looked at, so a refused attempt leaves its subject here
        // although it never reaches the base class.
        subjects << subject;
        if (refuse) {
            return std::nullopt;
        }
        return RecordingSystemActions::share(path, subject);
    }
};

struct SummaryFixture {
    range::test::ControllerFixture controller;
    std::shared_ptr<SharingActions> actions = std::make_shared<SharingActions>();
    // A fixed moment, so the day in the titles and the stamp in the CSV's name do not depend on
    // when the test runs.
    QDateTime now { QDate(2026, 3, 7), QTime(14, 3, 9) };
    shell::Navigator navigator;
    // The page below the summary; starting a new session has to bring it back to the top.
    QWidget* base = new QWidget;
    SessionSummaryScreen* screen = nullptr;

    // Adds the lane, configures it, starts its match phase and then feeds in the shots, in that
    // order. The shots are given as decimal scores; decimal chooses how the lane is scored and
    // does not change the stored values.
    void lane(int number, const QString& name, const QList<double>& shots, bool decimal = true,
        EventType event = EventType::airRifle10m)
    {
        players::Player shooter;
        shooter.id = QStringLiteral("p%1").arg(number);
        shooter.name = name;
        controller.lanes.addOrUpdateLane(number, QStringLiteral("127.0.0.%1").arg(number + 1));
        controller.lanes.configureLane(number, shooter, event, SessionType::match60, RuleSet::issf, decimal);
        controller.lanes.startLaneSession(number, training::MatchPhase::match);
        int serial = 0;
        for (double score : shots) {
            ++serial;
            training::Shot shot;
            shot.decimalScore = score;
            // The cast cuts and does not round: 9.9 gives 9 and 10.9 gives 10. Shots of 9.9, 9.9,
            // 10.9 and 10.9 thus make 41.6 in decimals but 38 in whole rings.
            shot.score = static_cast<int>(score);
            // The position depends on the shot and the lane, for instance 2.03 for the second shot
            // of lane 3, so lanes with equal scores still hold different shots.
            shot.x = serial + number * 0.01;
            // Spaced a second apart in the order of firing, and counted from the real clock rather
            // than from the fixture's now.
            shot.timestamp = QDateTime::currentDateTime().addSecs(serial);
            controller.lanes.addShot(number, shot);
        }
    }

    void open()
    {
        SessionSummaryScreen::Services services;
        services.controller = unowned(controller.controller.get());
        services.lanes = unowned(&controller.lanes);
        services.actions = actions;
        // The lambda captures this, so the fixture must stay where it is for as long as the screen
        // can ask for the time.
        services.clock = [this] { return now; };
        services.leaveCompetitionMode
            = [] { return range::leaveCompetitionMode(tarvex::test::registry()); };
        screen = new SessionSummaryScreen(services);
        navigator.resize(1000, 800);
        // The base goes in first, so the summary stands at depth 2 and has a page to go back to.
        navigator.addWidget(base);
        navigator.push(screen);
        navigator.show();
    }

    // The tests take the order in which findChildren returns the cards as the rank order, so the
    // first one is the leader.
    QList<QWidget*> cards() const { return screen->findChildren<QWidget*>(QStringLiteral("resultCard")); }
    // Nothing is checked here: index must be below the number of cards, and the card must hold a
    // label of that name.
    QString cardText(int index, const char* name) const
    {
        return cards()[index]->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QStringList tileValues() const
    {
        QStringList values;
        for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("tileValue"))) {
            values << label->text();
        }
        return values;
    }
    // Looks for QAbstractButton, so it serves both QPushButton and QToolButton. click() runs
    // directly connected slots before it returns, so most tests can check the outcome on the next
    // line.
    void click(const char* name) { screen->findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); }
    shell::SnackBarMessenger* snack() const { return shell::SnackBarMessenger::of(screen); }
};

} // namespace

class tst_SessionSummaryScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In decimals Ann and Bo tie at 41.6, Di has 40.0 and Cy 38.4. By whole rings Di would lead
    // with 40 against 38 for Ann and Bo and 36 for Cy, so the order Di third, Cy fourth proves
    // that decimals decide even for a lane scored in whole rings. The tied pair may stand either
    // way round.
    void ranksTheConfiguredLanesByDecimalTotal()
    {
        SummaryFixture f;
        f.controller.controller->selectRange(shell::RangeType::range10m);
        f.lane(1, QStringLiteral("Ann"), { 9.9, 9.9, 10.9, 10.9 });
        f.lane(2, QStringLiteral("Bo"), { 9.9, 9.9, 10.9, 10.9 });
        f.lane(3, QStringLiteral("Cy"), { 9.6, 9.6, 9.6, 9.6 });
        // Integer scoring with the highest integer total and a lower decimal one.
        f.lane(4, QStringLiteral("Di"), { 10.0, 10.0, 10.0, 10.0 }, false);
        // A shooter without a session type is no result.
        f.controller.lanes.addOrUpdateLane(5);
        // Lane 5 gets a shooter and an event but no session type. It must get no card, and the
        // tile that counts the lanes must say 4 and not 5.
        f.controller.lanes.updateLane(5, [](const LaneState& lane) {
            LaneChanges changes;
            changes.shooter = std::make_shared<players::Player>();
            changes.eventType = EventType::airPistol10m;
            return lane.with(changes);
        });
        f.open();
        QCOMPARE(f.screen->findChild<QLabel*>(QStringLiteral("summaryTitle"))->text(),
            QStringLiteral("SESSION RESULTS"));
        QCOMPARE(f.screen->findChild<QLabel*>(QStringLiteral("sessionCompleteBadge"))->text(),
            QStringLiteral("SESSION COMPLETE"));
        // It reads on its green (white read at 2.5 : 1 there).
        QLabel* badge = f.screen->findChild<QLabel*>(QStringLiteral("sessionCompleteBadge"));
        // Inside its rounded corners, where the page shows.
        const double complete
            = tarvex::test::drawnContrastWithin(*badge, badge->rect().adjusted(10, 3, -10, -3));
        QVERIFY2(complete >= 4.5, qPrintable(QString::number(complete)));
        QCOMPARE(f.tileValues(), QStringList({ "Practice", "10m Range", "4", "--:--" }));
        QCOMPARE(f.cards().size(), 4);
        const QStringList names { f.cardText(0, "cardName"), f.cardText(1, "cardName"),
            f.cardText(2, "cardName"), f.cardText(3, "cardName") };
        QVERIFY(names.mid(0, 2) == QStringList({ "Ann", "Bo" })
            || names.mid(0, 2) == QStringList({ "Bo", "Ann" }));
        QCOMPARE(names.mid(2), QStringList({ "Di", "Cy" }));
        QCOMPARE(f.cardText(0, "cardTotal"), QStringLiteral("41.6"));
        // Di's lane is scored in whole rings, so that total comes first and the decimal one
        // follows in brackets; a decimal lane shows its decimal total alone.
        QCOMPARE(f.cardText(2, "cardTotal"), QStringLiteral("40 (40.0)"));
        QCOMPARE(f.cardText(3, "cardShots"), QStringLiteral("4 shots"));
        QCOMPARE(f.cardText(3, "cardLane"), QStringLiteral("Lane 3   AR 10m"));
        const QStringList badges { "trophy", "medal", "medal", "number" };
        const QList<QColor> colours { QColor(0xFF, 0xD7, 0x00), QColor(0xC0, 0xC0, 0xC0),
            QColor(0xCD, 0x7F, 0x32) };
        // The first place has a trophy and the next two medals, each in its own colour. The fourth
        // has no colour to check and shows its rank as a number.
        for (int i = 0; i < 4; ++i) {
            auto* badge = f.cards()[i]->findChild<QLabel*>(QStringLiteral("rankBadge"));
            QCOMPARE(badge->property("badge").toString(), badges[i]);
            if (i < 3) {
                QCOMPARE(badge->property("badgeColour").value<QColor>(), colours[i]);
            }
        }
        QCOMPARE(f.cards()[3]->findChild<QLabel*>(QStringLiteral("rankBadge"))->text(), QStringLiteral("4"));
    }

    void growsItsTypeFrom900Pixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("size");
        // The widths stand on either side of the step: 899 pixels still give 16 px type, 900
        // already give 20 px.
        QTest::newRow("899") << 899 << "font-size: 16px";
        QTest::newRow("900") << 900 << "font-size: 20px";
    }
    void growsItsTypeFrom900Pixels()
    {
        QFETCH(int, width);
        QFETCH(QString, size);
        SummaryFixture f;
        f.open();
        f.navigator.resize(width, 700);
        // Lets pending layout events run; the width is then checked first, so the type size is
        // judged at the width meant.
        QCoreApplication::processEvents();
        QCOMPARE(f.screen->width(), width);
        QVERIFY(f.screen->findChild<QLabel*>(QStringLiteral("tileValue"))->styleSheet().contains(size));
    }

    void everyExportNeedsLanes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("cards") << "scoresheetsButton";
        QTest::newRow("leaderboard") << "leaderboardButton";
        QTest::newRow("csv") << "csvButton";
    }
    // No lane is added, so each of the three buttons must answer with a message and stop before
    // anything is shared.
    void everyExportNeedsLanes()
    {
        QFETCH(QString, button);
        SummaryFixture f;
        f.open();
        QCOMPARE(f.screen->findChild<QLabel*>(QStringLiteral("noResults"))->text(),
            QStringLiteral("No results to display"));
        // No range has been selected, and the tile reads 10m without the word Range that a
        // selected range brings.
        QCOMPARE(f.tileValues(), QStringList({ "Practice", "10m", "0", "--:--" }));
        f.screen->findChild<QToolButton*>(button)->click();
        QCOMPARE(f.snack()->currentText(), QStringLiteral("No lanes to export"));
        QCOMPARE(f.snack()->background(), QColor(0x58, 0xA6, 0xFF));
        QVERIFY(f.actions->shared.isEmpty());
    }

    void sharesTheCsvFromTheTemporaryFolder()
    {
        SummaryFixture f;
        f.controller.controller->selectRange(shell::RangeType::range25m);
        // A spreadsheet takes a cell that begins with an equals sign for a formula. The name is
        // chosen to show that the export puts an apostrophe before it, which makes it plain text.
        f.lane(2, QStringLiteral("=1+1"), { 9.0, 9.0, 10.0, 10.0, 10.0, 8.0 }, false,
            EventType::sportsPistol25m);
        f.open();
        QCOMPARE(f.tileValues().value(1), QStringLiteral("25m Range"));
        QCOMPARE(f.screen->sessionTitle(), QStringLiteral("25m Range Practice 2026-03-07"));
        f.click("csvButton");
        QCOMPARE(f.actions->shared.size(), 1);
        // The spaces of the title become underscores, and the stamp at the end comes from the
        // fixed clock, with 14:03:09 written as 140309.
        QCOMPARE(QFileInfo(f.actions->shared[0]).fileName(),
            QStringLiteral("25m_Range_Practice_2026-03-07_Squad_20260307_140309.csv"));
        QCOMPARE(
            f.actions->subjects, QStringList { QStringLiteral("25m Range Practice 2026-03-07 — Squad CSV") });
        QFile csv(f.actions->shared[0]);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'));
        // The table's heading is the fourth line of the file and the first result the fifth.
        QCOMPARE(lines[3], QStringLiteral("Rank,Lane,Player,Event,Session Type,Shots,Total,X-Count,S1,S2"));
        // Six shots fill one series of five and begin another: 9 + 9 + 10 + 10 + 10 = 48 for S1
        // and the lone 8 for S2, together 56.
        QCOMPARE(lines[4], QStringLiteral("1,L2,'=1+1,SP 25m,60-Shot,6,56 (56.0),0,48,8"));
        // The export wrote a real file, which the test removes again. It is closed first, as some
        // platforms do not delete a file that is open.
        csv.close();
        QFile::remove(f.actions->shared[0]);
    }

    void reportsAFailedShare_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prefix");
        // Each row holds the beginning of the message. For the PDFs it reaches to the end of the
        // file name, for the CSV it stops before the name.
        QTest::newRow("cards") << "scoresheetsButton"
                               << "PDF failed: could not share 10m_Range_Practice_2026-03-07_Scoresheets.pdf";
        QTest::newRow("leaderboard")
            << "leaderboardButton"
            << "PDF failed: could not share 10m_Range_Practice_2026-03-07_SquadLeaderboard.pdf";
        QTest::newRow("csv") << "csvButton"
                             << "CSV failed: could not share ";
    }
    void reportsAFailedShare()
    {
        QFETCH(QString, button);
        QFETCH(QString, prefix);
        SummaryFixture f;
        f.controller.controller->selectRange(shell::RangeType::range10m);
        f.lane(1, QStringLiteral("Ann"), { 10.0 });
        f.open();
        f.actions->refuse = true;
        f.screen->findChild<QToolButton*>(button)->click();
        QVERIFY2(f.snack()->currentText().startsWith(prefix), qPrintable(f.snack()->currentText()));
        QCOMPARE(f.snack()->background(), QColor(0xF8, 0x51, 0x49));
        // A failed export leaves the page usable: the card is still there.
        QCOMPARE(f.cards().size(), 1);
    }

    void sharesThePdfs()
    {
        SummaryFixture f;
        f.controller.controller->selectRange(shell::RangeType::range10m);
        f.lane(1, QStringLiteral("Ann"), { 10.0 });
        f.open();
        f.click("scoresheetsButton");
        f.click("leaderboardButton");
        // The shared paths are kept in the order of the clicks, scoresheets first.
        QCOMPARE(f.actions->shared.size(), 2);
        QCOMPARE(QFileInfo(f.actions->shared[0]).fileName(),
            QStringLiteral("10m_Range_Practice_2026-03-07_Scoresheets.pdf"));
        QCOMPARE(QFileInfo(f.actions->shared[1]).fileName(),
            QStringLiteral("10m_Range_Practice_2026-03-07_SquadLeaderboard.pdf"));
    }

    void newSessionResetsAndGoesBackToTheFirstScreen()
    {
        SummaryFixture f;
        f.controller.controller->selectRange(shell::RangeType::range10m);
        f.lane(1, QStringLiteral("Ann"), { 10.0 });
        f.open();
        QCOMPARE(f.navigator.depth(), 2);
        f.click("newSessionButton");
        // Checked without a wait, because the way back is finished when click returns. The reset
        // covers both the lanes and the selected range.
        QCOMPARE(f.navigator.depth(), 1);
        QCOMPARE(f.navigator.top(), f.base);
        QVERIFY(f.controller.lanes.allLanes().isEmpty());
        QCOMPARE(f.controller.controller->selectedRange(), std::nullopt);
    }

    void exitLeavesForTheFirstLaunchChoice()
    {
        SummaryFixture f;
        f.open();
        f.click("exitButton");
        // Unlike a new session, leaving is not finished when click returns, so the new page is
        // awaited. Depth 1 then shows that neither the summary nor the base page is left beneath
        // it.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return qobject_cast<shell::ModeSelectionScreen*>(f.navigator.top()); }));
        QCOMPARE(f.navigator.depth(), 1);
    }
};

TARVEX_TEST_MAIN(tst_SessionSummaryScreen)
#include "tst_session_summary_screen.moc"
