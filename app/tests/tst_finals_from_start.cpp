/*
 * Walks the desk application from its start screen through a competition's finals list, setup,
 * lane connection and live control, with fake targets on loopback standing in for the lanes, and
 * checks what the officer sees at each stage. One range fixture goes that road for the cases that
 * need a running final, logging the step at which it stopped and giving null on failure. The
 * helpers poll the navigator's top screen, because screens open and load while the event loop
 * runs. Cases reach the final's session through the shared registry and close it before their
 * locals go. The registry and the desk registers outlive a case, so both are reset between cases.
 */
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "app_services_reset.h"
#include "shell/service_lookup.h"
#include "competition/competition_repository.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "competition/finals/finals_session_service.h"
#include "range/finals_ui/finals_command_bar.h"
#include "range/finals_ui/finals_connect_screen.h"
#include "range/finals_ui/finals_console.h"
#include "range/finals_ui/finals_list_screen.h"
#include "range/finals_ui/finals_live_control_screen.h"
#include "range/finals_ui/finals_screens.h"
#include "range/finals_ui/finals_setup_screen.h"
#include "range/finals_ui/finals_standings_list.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/display_link/controller_display_link.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/layout_check.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/text_room.h"
#include "tests/support/window_contrast.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

#include <list>

#include "tests/support/test_runner.h"

namespace tst_finals_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

QString finalsCardStatus(QWidget* list, const char* weapon)
{
    QWidget* card = list->findChild<QWidget*>(QStringLiteral("finalCard_") + QLatin1String(weapon));
    auto* label = card ? card->findChild<QLabel*>(QStringLiteral("cardStatus")) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

// The result of the wait is not used; the condition is asked once more at the end, so a list that
// is open but still loading after the deadline also gives null.
range::finals_ui::FinalsListScreen* finalsListOnTop(Navigator* nav)
{
    range::finals_ui::FinalsListScreen* list = nullptr;
    tarvex::test::waitUntil([&] {
        list = qobject_cast<range::finals_ui::FinalsListScreen*>(nav->top());
        return list != nullptr && !list->isLoading();
    });
    return list != nullptr && !list->isLoading() ? list : nullptr;
}

// CREATE on the weapon's card: the setup screen it opens, loaded.
range::finals_ui::FinalsSetupScreen* createFromCard(Navigator* nav, range::finals_ui::FinalsListScreen* list, const char* weapon)
{
    // The button is searched inside the weapon's card, since its object name does not say which
    // weapon it belongs to.
    QWidget* card = list->findChild<QWidget*>(QStringLiteral("finalCard_") + QLatin1String(weapon));
    auto* create = card ? card->findChild<QPushButton*>(QStringLiteral("createButton")) : nullptr;
    if (create == nullptr) {
        return nullptr;
    }
    QTest::mouseClick(create, Qt::LeftButton);
    range::finals_ui::FinalsSetupScreen* setup = nullptr;
    const bool loaded = tarvex::test::waitUntil([&] {
        setup = qobject_cast<range::finals_ui::FinalsSetupScreen*>(nav->top());
        return setup != nullptr && !setup->isLoading();
    });
    return loaded ? setup : nullptr;
}

// The competition list's card of the competition, reached as an officer does: door, role, list.
QWidget* openCompetitionList(Navigator* nav)
{
    // The first wait is the longest because it covers the application's start. The static cast
    // after it relies on this wait having just seen that type on top.
    if (!test::waitUntil([&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
        return nullptr;
    }
    static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
    RoleChooserScreen* roles = nullptr;
    if (!test::waitUntil([&] { return (roles = qobject_cast<RoleChooserScreen*>(nav->top())) != nullptr; })) {
        return nullptr;
    }
    QTest::mouseClick(roles->cardViews().at(3), Qt::LeftButton);
    // A non-null result tells only that the role card was clicked. The list may not be on top yet,
    // so the caller waits for it itself.
    return nav->top();
}

// Eight air pistol qualifiers of one relay, 590 down to 583, each with a bib.
void seedQualifiers(storage::Database& db, const competition::Competition& spring)
{
    // Rows are written straight into the tables, each parent before the rows that carry its id:
    // event, group, relay, then per player the registration and the assignment. The competition
    // itself must already be stored.
    const competition::CompEvent event = competition::newCompEvent(spring.id, training::EventType::airPistol10m,
        training::MatchMode::match60, competition::Gender::men, competition::ParticipantCategory::open,
        competition::RuleSet::issf);
    db.insert(QStringLiteral("comp_events"), competition::compEventToMap(event));
    const competition::RelayGroup group = competition::newRelayGroup(spring.id, QStringLiteral("airPistol10m"));
    db.insert(QStringLiteral("relay_groups"), competition::relayGroupToMap(group));
    competition::Relay relay = competition::newRelay(group.id, 1);
    // The relay and each assignment are marked completed, so together they stand for a finished
    // qualification from which finalists can be listed.
    relay.status = competition::RelayStatus::completed;
    db.insert(QStringLiteral("relays"), competition::relayToMap(relay));
    for (int i = 1; i <= 8; ++i) {
        competition::CompPlayer player = competition::newCompPlayer(spring.id, QStringLiteral("Qualifier %1").arg(i));
        // Player 1 gets bib 101, lane 1 and a total of 590; player 8 gets bib 108, lane 8 and 583.
        // The totals all differ, so the ranking has no ties.
        player.bibNumber = 100 + i;
        db.insert(QStringLiteral("comp_players"), competition::compPlayerToMap(player));
        db.insert(QStringLiteral("comp_registrations"),
            competition::registrationToMap(competition::CompRegistration {
                std::nullopt, spring.id, event.id, player.id, QDateTime::currentDateTime() }));
        competition::Assignment assignment;
        assignment.relayId = relay.id;
        assignment.playerId = player.id;
        assignment.laneNumber = i;
        assignment.status = competition::AssignmentStatus::completed;
        assignment.totalScore = 591 - i;
        assignment.totalDecimalScore = 591 - i;
        db.insert(QStringLiteral("player_assignments"), competition::assignmentToMap(assignment));
    }
}

// Waits for the button to be found and visible. After the deadline it returns what the last poll
// found, which can be null or a button that is still hidden.
QAbstractButton* buttonIn(QWidget* screen, const char* name)
{
    QAbstractButton* button = nullptr;
    test::waitUntil([&] {
        button = screen->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return button != nullptr && button->isVisible();
    });
    return button;
}

// The characters of text that no font of the application can draw (each would show as an empty box).
QString undrawnCharacters(const QString& text, const QFont& font)
{
    QString missing;
    // Walking through UCS-4 code points keeps a character outside the basic plane whole. In UTF-16
    // it would be two surrogates, and neither can be drawn alone.
    for (const char32_t code : text.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        // Variation selectors and joiners only shape their neighbours.
        if (one.trimmed().isEmpty() || code == 0xFE0F || code == 0x200D) {
            continue;
        }
        // The text is laid out as Qt would draw it, including its search through fallback fonts.
        // Glyph runs exist only after a line has been created between beginLayout and endLayout.
        QTextLayout layout(one, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // Glyph index 0 is by convention a font's "missing glyph", the empty box.
            if (run.glyphIndexes().contains(0u)) {
                // At least four hex digits, padded with zeros and in upper case: 0x2713 becomes
                // "U+2713", and 0x1f512 becomes "U+1F512".
                missing += QStringLiteral("U+%1 ").arg(quint32(code), 4, 16, QLatin1Char('0')).toUpper();
            }
        }
    }
    return missing;
}

// Every shown button and label under root whose text holds a character drawn as an empty box.
QStringList textsWithEmptyBoxes(QWidget* root)
{
    QStringList found;
    // Each text is tested with its widget's own font. Hidden widgets are passed over, so a caller
    // must have the screen shown before asking.
    const auto check = [&found](QWidget* widget, const QString& text) {
        if (!widget->isVisible() || text.isEmpty()) {
            return;
        }
        const QString missing = undrawnCharacters(text, widget->font());
        if (!missing.isEmpty()) {
            found.append(
                widget->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\" ") + missing);
        }
    };
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        check(button, button->text());
    }
    for (QLabel* label : root->findChildren<QLabel*>()) {
        // The text of a rich text label contains its markup, which is not what the user sees, so
        // such labels are left out.
        if (label->textFormat() != Qt::RichText) {
            check(label, label->text());
        }
    }
    return found;
}

// From the setup through the sighting, ended early, to the start of series 1, on the primary button.
bool startSeriesOne(finals::FinalsSessionService& session, QPushButton* primary)
{
    // One button carries the next command of each stage, and its text changes with it. Waiting for
    // the exact text before each click keeps a click from giving the wrong command. When the final
    // is already past its setup, the first click is left out.
    if (session.engine()->state().stage == finals::FinalsStage::setup) {
        QTest::mouseClick(primary, Qt::LeftButton);
    }
    if (!test::waitUntil([&] { return primary->text() == QStringLiteral("END SIGHTING EARLY"); })) {
        return false;
    }
    QTest::mouseClick(primary, Qt::LeftButton);
    if (!test::waitUntil([&] { return primary->text() == QStringLiteral("START SERIES 1 (250s)"); })) {
        return false;
    }
    QTest::mouseClick(primary, Qt::LeftButton);
    // The click has been made, but the series may not be open yet. Callers wait for the armed
    // lanes or the button's next text.
    return true;
}

// Eight fake targets on loopback, the application started, a competition with eight qualifiers.
struct FinalsRange {
    // Targets in competition mode take the final as a one-relay competition and report its shots.
    // The screens are registered into desk, which outlives the range.
    explicit FinalsRange(test::DeskRegisters& desk, RoleScreens& roles, bool competitionTargets = false)
        : competitionTargets(competitionTargets)
    {
        // Must happen before the application is started with the routes these roles belong to. The
        // finals screens are given the same competition and dashboard registers as the two
        // registrations above them.
        range::contest::registerCompetitionScreens(roles, tarvex::test::registry(), desk.competition);
        range::registerRangeDashboard(roles, tarvex::test::registry(), desk.dashboard);
        range::finals_ui::registerFinalsScreens(
            roles, tarvex::test::registry(), desk.competition, desk.finals, desk.dashboard);
    }

    // From the start screen through the competition's finals list, setup and connection to the live
    // control of the air pistol final with all eight lanes live; the list on the way goes to *listOut.
    range::finals_ui::FinalsLiveControlScreen* openLiveFinal(test::AppWindow& app, range::finals_ui::FinalsListScreen** listOut)
    {
        // Logs the step that failed, because the null handed back tells a test only that the road
        // broke off somewhere.
        const auto failed = [](const char* step) -> range::finals_ui::FinalsLiveControlScreen* {
            qWarning("The road to the live final stopped: %s", step);
            return nullptr;
        };
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        if (root == nullptr) {
            return failed("the application did not start");
        }
        Navigator* nav = root->navigator();
        // Zero lets the system choose a port for the first target. The chosen ports are then
        // reused for the other seven, because the scan is given one discovery port and one probe
        // port for all of them.
        quint16 discoveryPort = 0;
        quint16 probePort = 0;
        for (int lane = 1; lane <= 8; ++lane) {
            // Each target listens on a loopback address of its own, ending in lane + 1, from 2 for
            // lane 1 to 9 for lane 8. That is what allows eight targets to share the same two
            // ports.
            const QString host = QStringLiteral("127.0.0.%1").arg(lane + 1);
            test::FakeTarget& target = targets.emplace_back();
            Json echo = test::FakeTarget::defaultEchoReply();
            echo["NAME"] = QStringLiteral("LANE %1").arg(lane).toStdString();
            target.setEchoReply(echo);
            target.setLockMode(test::FakeTarget::LockMode::grant);
            // This is all the fixture's flag changes in the targets: whether they take the final
            // as a competition.
            target.setBlackBoxMode(competitionTargets);
            target.listen(probePort, host);
            probePort = target.port();
            target.listenForDiscovery(discoveryPort, host);
            discoveryPort = target.discoveryPort();
        }
        // Comes after the loop because the two ports are known only once the targets listen, and
        // before the connect screen, which depends on the scan to find them.
        tarvex::test::registry().registerInstance<target::NetworkScan>(
            std::make_shared<target::NetworkScan>(tarvex::test::registry().lookup<tarvex::target::SavedDeviceRepo>().get(), discoveryPort,
                probePort, target::test::scaledScanTiming()));
        auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
        storage::Database& db = *QCoro::waitFor(helper->database());
        const competition::Competition spring
            = competition::newCompetition(QStringLiteral("Spring Open"), QDateTime::currentDateTime());
        if (!QCoro::waitFor(
                tarvex::test::registry().lookup<competition::CompetitionRepository>()->insertCompetition(
                    spring))) {
            return failed("the competition was not stored");
        }
        // The qualifiers go in before any competition screen is opened, so the screens find them
        // at their first load.
        seedQualifiers(db, spring);

        if (openCompetitionList(nav) == nullptr) {
            return failed("the competition list did not open");
        }
        range::contest::CompetitionListScreen* competitions = nullptr;
        // The card's object name ends in the competition's id, so finding it proves that this
        // competition is listed, not just that the list has loaded.
        if (!test::waitUntil(
                [&] {
                    competitions = qobject_cast<range::contest::CompetitionListScreen*>(nav->top());
                    return competitions != nullptr && !competitions->isLoading()
                        && competitions->findChild<QWidget*>(QStringLiteral("competitionCard_") + spring.id)
                        != nullptr;
                },
                15000)) {
            return failed("the competition card did not show");
        }
        QTest::mouseClick(competitions->findChild<QWidget*>(QStringLiteral("competitionCard_") + spring.id),
            Qt::LeftButton);
        range::contest::CompetitionDetailScreen* detail = nullptr;
        if (!test::waitUntil(
                [&] {
                    detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
                    return detail != nullptr && !detail->isLoading();
                },
                15000)) {
            return failed("the competition did not open");
        }
        // The finals button sits in the screen's title bar, so the search starts there and not in
        // the page.
        QTest::mouseClick(
            detail->titleBar()->findChild<QToolButton*>(QStringLiteral("finals")), Qt::LeftButton);
        range::finals_ui::FinalsListScreen* list = finalsListOnTop(nav);
        if (list == nullptr) {
            return failed("the finals list did not open");
        }
        *listOut = list;
        // Measured now because the setup is about to cover the list. The findings are kept in the
        // fixture's fields for the test to judge later, and do not stop the road here.
        listEmptyBoxes = textsWithEmptyBoxes(list);
        test::spinFor(300);
        // The first finding replaces the list; those of the setup and the connect screen are
        // appended to it. A pause before each measurement lets the new screen settle in the
        // window.
        lowContrast = test::lowContrastTexts(app.window);
        range::finals_ui::FinalsSetupScreen* setup = createFromCard(nav, list, "airPistol10m");
        // One row for each seeded qualifier. Fewer would mean that some of the stored results did
        // not reach the setup.
        if (setup == nullptr || setup->findChildren<QWidget*>(QStringLiteral("finalistRow")).size() != 8) {
            return failed("the setup did not list eight finalists");
        }
        test::spinFor(300);
        lowContrast << test::lowContrastTexts(app.window);
        QTest::mouseClick(buttonIn(setup, "confirmButton"), Qt::LeftButton);

        range::finals_ui::FinalsConnectScreen* connect = nullptr;
        // Eight lanes' connections, each a round of replies with its target, share one starved event
        // loop: they took 14 s under CPU starvation, half the former deadline. The deadline only
        // guards a hang.
        if (!test::waitUntil(
                [&] { return (connect = qobject_cast<range::finals_ui::FinalsConnectScreen*>(nav->top())) != nullptr; })
            || !test::waitUntil([&] { return connect->connectedLanes().size() == 8; }, 60000)) {
            return failed("the lanes did not connect");
        }
        QAbstractButton* start = nullptr;
        // Searches for the button at each call and accepts it only when it is enabled and its text
        // counts all eight lanes. It also stores the button found, so the click uses the one from
        // the last call.
        const auto startOffered = [&] {
            start = connect->findChild<QAbstractButton*>(QStringLiteral("startButton"));
            return start != nullptr && start->isEnabled()
                && start->text().contains(QStringLiteral("START FINAL — ALL 8 LANES LIVE"));
        };
        if (!test::waitUntil(startOffered, 15000)) {
            return failed("the start button did not offer eight live lanes");
        }
        test::spinFor(300);
        lowContrast << test::lowContrastTexts(app.window);
        // The screen builds its content again at each change of the scan or the lanes: the button found
        // before the pause may be gone, so the one clicked is the one shown now.
        if (!startOffered()) {
            return failed("the start button did not offer eight live lanes");
        }
        QTest::mouseClick(start, Qt::LeftButton);

        range::finals_ui::FinalsLiveControlScreen* live = nullptr;
        // The wait's result is not needed: a null pointer afterwards says the same, and the check
        // below tests it first.
        test::waitUntil(
            [&] { return (live = qobject_cast<range::finals_ui::FinalsLiveControlScreen*>(nav->top())) != nullptr; },
            15000);
        // The order matters, since each test relies on the one before it: the screen exists before
        // its title is read, and the console exists before its standings are counted.
        if (live == nullptr || live->titleBar()->title() != QStringLiteral("10m Air Pistol Final — Live")
            || !tarvex::test::registry().lookup<finals::FinalsSessionService>()->isLoaded()
            || live->console() == nullptr || live->console()->standings()->rowCount() != 8) {
            return failed("the live control did not show the final");
        }
        return live;
    }

    // The live control in a window of the given size with series 1 open on every lane; null when a
    // step does not come.
    range::finals_ui::FinalsLiveControlScreen* openSeriesOne(test::AppWindow& app)
    {
        // The road needs somewhere to put the list it passed; callers of this method do not get
        // it.
        range::finals_ui::FinalsListScreen* list = nullptr;
        range::finals_ui::FinalsLiveControlScreen* live = openLiveFinal(app, &list);
        auto session = tarvex::test::registry().lookup<finals::FinalsSessionService>();
        // The null check comes first because the next test goes through the live screen's console.
        // The series counts as open once all eight lanes are armed, not already at the click on
        // the button.
        if (live == nullptr
            || !startSeriesOne(*session,
                live->console()->commandBar()->findChild<QPushButton*>(QStringLiteral("primaryAction")))
            || !test::waitUntil([&] { return session->engine()->state().armedLanes.size() == 8; })) {
            return nullptr;
        }
        return live;
    }

    // Set by the constructor and read when the targets are created, so it has to be chosen before
    // the road is walked.
    bool competitionTargets = false;
    // A list keeps its elements in place while it grows, so the targets need not be movable and
    // references to them stay valid. They stand in lane order, with lane 1 first.
    std::list<test::FakeTarget> targets;
    // What the finals list showed as empty boxes when it opened.
    QStringList listEmptyBoxes;
    // The texts below 4.5 : 1 on the list, the setup and the connect screen on the way.
    QStringList lowContrast;
};

} // namespace

// The cases create the test home first, then the window, then the range if they need one. Locals
// go in reverse order, so the window is gone before the home it ran on.
class TstFinalsFromStart : public QObject
{
    Q_OBJECT

    // What the application's start would hand the screens; emptied after each case.
    test::DeskRegisters m_desk;

private Q_SLOTS:
    // The registers are emptied first. Work still running is then settled before the application
    // services are reset, so it ends while those services exist. The cloud backend has a reset of
    // its own. Like every Qt Test cleanup, this runs after each data row too.
    void cleanup()
    {
        m_desk = {};
        tarvex::test::settleLeftRunningWork();
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    void practiceFinalsTwiceMakesOneHomeWithoutRepeatedPlayers()
    {
        test::TestHome appHome;
        test::AppWindow app;
        range::registerRangeDashboard(
            app.routes.roles, tarvex::test::registry(), m_desk.dashboard);
        range::finals_ui::registerFinalsScreens(app.routes.roles,
            tarvex::test::registry(), m_desk.competition, m_desk.finals, m_desk.dashboard);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        // Puts the range chooser in place of the start screen, which leaves out the door and the
        // role; this case is about what follows.
        nav->replace(new RangeUseChooser);
        RangeUseChooser* chooser = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (chooser = qobject_cast<RangeUseChooser*>(nav->top())) != nullptr; }));
        chooser->cards().first()->activate();
        range::RangeDashboardScreen* dashboard = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr; }));

        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        // The second round opens the practice finals when their home already exists. The counts
        // after the loop must be the same as after a single opening.
        for (int round = 0; round < 2; ++round) {
            auto* practice = qobject_cast<QToolButton*>(
                dashboard->appBar()->control(range::AppBarControl::practiceFinals));
            QVERIFY(practice != nullptr);
            QTest::mouseClick(practice, Qt::LeftButton);
            range::finals_ui::FinalsListScreen* list = finalsListOnTop(nav);
            QVERIFY(list != nullptr);
            // The practice home has a fixed id, which lets a second opening find the first one's
            // row.
            QCOMPARE(list->competition().id, QStringLiteral("practice_finals"));
            QCOMPARE(finalsCardStatus(list, "airPistol10m"), QStringLiteral("Not created"));
            QCOMPARE(finalsCardStatus(list, "airRifle10m"), QStringLiteral("Not created"));
            QVERIFY(nav->pop());
            // Comparing with the same pointer shows that the dashboard stayed on the stack below
            // the list, so the next round can go on using it.
            QVERIFY(test::waitUntil([&] { return nav->top() == dashboard; }));
        }
        // Read from the database file through the SQLite helper, independently of the
        // repositories, so the test sees what was really stored.
        QCOMPARE(test::sqliteRead(database,
                     QStringLiteral("SELECT COUNT(*) FROM competitions WHERE id = 'practice_finals'")),
            QStringLiteral("1"));
        // Every local player once, however often the home was topped up.
        const QString roster = test::sqliteRead(database,
            QStringLiteral("SELECT COUNT(*) FROM comp_players WHERE competitionId = 'practice_finals'"));
        // Two empty tables would also make the next comparison pass, so the roster must hold
        // somebody first.
        QVERIFY(roster.toInt() > 0);
        // Players count as one when their names differ only in case or outer spaces: " Player A "
        // and "player a" are a single entry. Blank names are left out.
        QCOMPARE(roster,
            test::sqliteRead(database,
                QStringLiteral(
                    "SELECT COUNT(DISTINCT lower(trim(name))) FROM players WHERE trim(name) != ''")));
        // Having no scan registered counts as finished. Otherwise the case waits for the scan to
        // end, because it must not run on into the cleanup.
        QVERIFY(test::waitUntil([] {
            const auto scan = tarvex::shell::lookupIfRegistered<tarvex::target::NetworkScan>(
                tarvex::test::registry());
            return !scan || !scan->isScanning();
        }, 20000));
        // Results may still be delivered after the scan has stopped. Waiting for that delay plus
        // 200 ms lets them arrive while the window and the home still exist.
        test::spinFor(int(target::NetworkScanTiming {}.resultDelayMs) + 200);
    }

    // The whole road of a final: its list, the finalists' setup, the connection of their targets and
    // the live control, where the officer starts series 1 and steps back while it runs.
    void aFinalRunsFromTheListThroughItsLiveControl()
    {
        test::TestHome appHome;
        test::AppWindow app;
        FinalsRange range(m_desk, app.routes.roles);
        range::finals_ui::FinalsListScreen* list = nullptr;
        range::finals_ui::FinalsLiveControlScreen* live = range.openLiveFinal(app, &list);
        QVERIFY(live != nullptr);
        // The road does not hand out the navigator, so it is taken from the screen it opened.
        Navigator* nav = Navigator::of(live);
        auto session = tarvex::test::registry().lookup<finals::FinalsSessionService>();

        // Sighting, ended early, then series 1 from the command bar.
        range::finals_ui::FinalsCommandBar* bar = live->console()->commandBar();
        auto* primary = bar->findChild<QPushButton*>(QStringLiteral("primaryAction"));
        QVERIFY(startSeriesOne(*session, primary));
        QVERIFY(test::waitUntil([&] { return primary->text() == QStringLiteral("SERIES 1 RUNNING…"); }));
        QCOMPARE(session->engine()->state().armedLanes.size(), 8);
        // The close button changes its meaning with the state: it stops the series while one runs,
        // and ends the final when it is paused further below.
        QCOMPARE(bar->findChild<QPushButton*>(QStringLiteral("closeButton"))->text(), QStringLiteral("STOP SERIES"));

        // Back during series 1: the screen closes and the final goes on.
        QTest::mouseClick(live->titleBar()->backButton(), Qt::LeftButton);
        // The same list object that was passed on the way must be back on top, not a new one.
        QVERIFY(test::waitUntil([&] { return nav->top() == list; }));
        QVERIFY(session->isLoaded());
        QCOMPARE(session->engine()->state().stage, finals::FinalsStage::series1);
        // A countdown above zero shows that the series is still being timed without its screen,
        // not just that its stage was kept.
        QVERIFY(session->countdownRemaining() > 0);

        // The running final opens again from its card; ended there, back leaves the range session.
        QWidget* card = nullptr;
        // The list builds its cards anew, so several widgets can bear this name for a moment. Only
        // a visible card with a menu button is taken, and only once the list has finished loading.
        QVERIFY(test::waitUntil([&] {
            for (QWidget* each : list->findChildren<QWidget*>(QStringLiteral("finalCard_airPistol10m"))) {
                if (each->isVisible() && each->findChild<QWidget*>(QStringLiteral("menuButton")) != nullptr) {
                    card = each;
                }
            }
            return !list->isLoading() && card != nullptr;
        }));
        QTest::mouseClick(card, Qt::LeftButton);
        // The first live screen was closed, so the screen is fetched again, and its command bar
        // with it; the earlier pointers must not be used any more.
        QVERIFY(test::waitUntil(
            [&] { return (live = qobject_cast<range::finals_ui::FinalsLiveControlScreen*>(nav->top())) != nullptr; }));
        bar = live->console()->commandBar();
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("pauseButton")), Qt::LeftButton);
        auto* close = bar->findChild<QPushButton*>(QStringLiteral("closeButton"));
        QCOMPARE(close->text(), QStringLiteral("END FINAL"));
        QTest::mouseClick(close, Qt::LeftButton);
        QAbstractButton* endFinal = nullptr;
        QVERIFY(test::waitUntil([&] {
            // Searched from the window, since the confirmation is not looked for inside the live
            // screen. It may exist before it is shown, so visibility is part of the condition.
            endFinal = app.window.findChild<QAbstractButton*>(QStringLiteral("confirmYes"));
            return endFinal != nullptr && endFinal->isVisible();
        }));
        QCOMPARE(endFinal->text(), QStringLiteral("End Final"));
        QTest::mouseClick(endFinal, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return session->engine()->state().stage == finals::FinalsStage::complete; }));
        // The engine reaches its last stage before the bar is known to have followed. Waiting
        // until the abort button is hidden makes sure that back is pressed on a finished final,
        // where it leaves the session; during a series it only closed the screen.
        QVERIFY(test::waitUntil([&] { return !bar->findChild<QPushButton*>(QStringLiteral("abortButton"))->isVisible(); }));
        QTest::mouseClick(live->titleBar()->backButton(), Qt::LeftButton);
        RangeUseChooser* chooser = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (chooser = qobject_cast<RangeUseChooser*>(nav->top())) != nullptr; }, 15000));
        // The chooser is the only screen left: the list, the competition and the screens before
        // them are off the stack.
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(chooser->findChild<QLabel*>(QStringLiteral("rangeUseQuestion"))->text(),
            QStringLiteral("How do you want to use the range?"));
        session->closeFinal();
        // Gives work queued by the closing a turn of the event loop while the window and the
        // targets still exist.
        test::spinFor(200);
    }

    // A lane tablet on a finalist's lane is told the final's session (its open shot count, as a
    // practice's), not the lane's practice: at once when it connects during sighting, and still after
    // series 1 opens. Targets that take the final as a competition and targets that do not.
    void aFinalistsLaneDisplayCountsTheFinalsShots_data()
    {
        QTest::addColumn<bool>("competitionTargets");
        QTest::newRow("competition targets") << true;
        QTest::newRow("plain targets") << false;
    }

    void aFinalistsLaneDisplayCountsTheFinalsShots()
    {
        QFETCH(bool, competitionTargets);
        test::TestHome appHome;
        // Keeps the display link on this machine. Port 0 lets the system choose, and the real port
        // is read from the running server below. The settings go in before the road starts the
        // application, so the link comes up with them.
        range::WsServerSettings loopback;
        loopback.bindAddress = QHostAddress::LocalHost;
        loopback.port = 0;
        loopback.discoveryPort = 0;
        range::setDisplayLinkSettings(loopback);
        test::AppWindow app;
        FinalsRange range(m_desk, app.routes.roles, competitionTargets);
        range::finals_ui::FinalsListScreen* list = nullptr;
        range::finals_ui::FinalsLiveControlScreen* live = range.openLiveFinal(app, &list);
        QVERIFY(live != nullptr);
        range::ControllerDisplayLink* link = range::runningDisplayLink();
        QVERIFY(link != nullptr);
        // A port of zero means that the server is not listening yet, so the tablet must not be
        // opened before it changes.
        QVERIFY(test::waitUntil([&] { return link->isWired() && link->server().port() != 0; }));
        // Lane 3 stands for any finalist's lane. The frames are filtered by the same number below,
        // so the two must be changed together.
        test::LaneTabletClient tablet(3, QStringLiteral("tablet-3"));
        QVERIFY(tablet.open(link->server().port()));
        tablet.hello();
        // The lane's session as the display last heard it: from its snapshot or a later lane_config.
        const auto lastSession = [&]() -> Json {
            // The frames are read in the order they came and each match replaces the one before,
            // so the last one wins. With no session frame yet, the returned Json is empty.
            Json last;
            for (const Json& frame : tablet.frames()) {
                // The tablet also keeps frames that are not objects and frames of other lanes;
                // neither says anything about this lane's session.
                if (!frame.is_object() || frame.value("lane", 0) != 3) {
                    continue;
                }
                // The two kinds of frame carry the session in different places: a snapshot under
                // session_config, which it may lack, and a later change under data.
                if (frame.value("type", "") == "lane_snapshot" && frame.contains("session_config")
                    && frame["session_config"].is_object()) {
                    last = frame["session_config"]["session"];
                } else if (frame.value("type", "") == "lane_config" && frame.contains("data")) {
                    last = frame["data"]["session"];
                }
            }
            return last;
        };
        const auto countsTheFinal = [&] {
            // Before the first session frame there is no object to read from, so that is asked
            // first. Type and shot count must both match, since the type alone would not show what
            // the display counts to.
            const Json last = lastSession();
            return last.is_object() && last.value("type", std::string()) == "finals"
                && last.value("totalShots", 0) == 999;
        };
        // Only for the failure message: the types of all frames in the order they came, then the
        // session last heard, which shows whether the lane was told something else or nothing at
        // all.
        const auto framesSeen = [&] {
            QStringList seen;
            for (const Json& frame : tablet.frames()) {
                seen.append(QString::fromStdString(frame.is_object() ? frame.value("type", "?") : "text"));
            }
            return seen.join(QLatin1Char(' ')) + QStringLiteral(" / ") + QString::fromStdString(lastSession().dump());
        };
        QVERIFY2(test::waitUntil(countsTheFinal, 10000), qPrintable(framesSeen()));

        auto session = tarvex::test::registry().lookup<finals::FinalsSessionService>();
        QVERIFY(startSeriesOne(*session,
            live->console()->commandBar()->findChild<QPushButton*>(QStringLiteral("primaryAction"))));
        QVERIFY(test::waitUntil([&] { return session->engine()->state().armedLanes.size() == 8; }));
        test::spinFor(300);
        // Asked once and not waited for. A practice session sent when the series opened would by
        // now have replaced the final's in lastSession(), and a wait could pass on an earlier
        // moment.
        QVERIFY2(countsTheFinal(), qPrintable(framesSeen()));
        session->closeFinal();
        test::spinFor(200);
    }

    // The console at both window sizes: the window keeps its size, every control's symbol is drawn, and
    // the window confirmation after series 1 shows its labels and every shot whole.
    void theConsoleKeepsItsWindowAndShowsEveryControlWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void theConsoleKeepsItsWindowAndShowsEveryControlWhole()
    {
        QFETCH(QSize, size);
        test::TestHome appHome;
        test::AppWindow app(size);
        FinalsRange range(m_desk, app.routes.roles, true);
        range::finals_ui::FinalsListScreen* list = nullptr;
        range::finals_ui::FinalsLiveControlScreen* live = range.openLiveFinal(app, &list);
        QVERIFY(live != nullptr);
        test::spinFor(100);
        // Content whose minimum size is larger than the window would have pushed the window wider
        // or taller on the way.
        QCOMPARE(app.window.size(), size);
        // Comparing with an empty list, and not just asking for emptiness, lets a failure name the
        // text and the character at fault.
        QCOMPARE(range.listEmptyBoxes, QStringList());
        QCOMPARE(textsWithEmptyBoxes(live), QStringList());
        // Every text on the way and on the console stands out from its own face at 4.5 : 1.
        QVERIFY2(range.lowContrast.isEmpty(), qPrintable(range.lowContrast.join(u'\n')));
        // The fixture measured the list, the setup and the connect screen but not the console, so
        // the console is measured here.
        const QStringList console = test::lowContrastTexts(app.window);
        QVERIFY2(console.isEmpty(), qPrintable(console.join(u'\n')));

        auto session = tarvex::test::registry().lookup<finals::FinalsSessionService>();
        auto* primary
            = live->console()->commandBar()->findChild<QPushButton*>(QStringLiteral("primaryAction"));
        QVERIFY(startSeriesOne(*session, primary));
        QVERIFY(test::waitUntil([&] { return session->engine()->state().armedLanes.size() == 8; }));
        // Five rounds, one shot from each target per round, with x going from 1.0 to 1.4. The
        // pause between rounds keeps one lane's shots apart. The confirmation is awaited only
        // after all forty have been sent.
        for (int shot = 0; shot < 5; ++shot) {
            for (test::FakeTarget& target : range.targets) {
                target.sendShot(1.0 + shot * 0.1, 0.5);
            }
            test::spinFor(60);
        }
        QAbstractButton* confirm = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                // The button does not exist until the series is over, so it is searched for at
                // each poll.
                confirm = app.window.findChild<QAbstractButton*>(QStringLiteral("confirmAndContinue"));
                return confirm != nullptr && confirm->isVisible();
            },
            20000));
        // The review rows are rebuilt on every change of the final: measured once they are laid out.
        test::spinFor(300);
        QCOMPARE(app.window.size(), size);
        // In a button's text Qt reads a single ampersand as a shortcut mark and shows a doubled
        // one as "&". The text compared here is the stored one, with both.
        QCOMPARE(confirm->text(), QStringLiteral("CONFIRM && CONTINUE"));
        const QStringList review = test::lowContrastTexts(app.window);
        QVERIFY2(review.isEmpty(), qPrintable(review.join(u'\n')));
        // The positions below are mapped into this widget's coordinates, so its own rectangle is
        // the border that nothing may cross.
        QWidget* dialog = confirm->parentWidget();
        const QRect inside = dialog->rect();
        for (int lane = 1; lane <= 8; ++lane) {
            QWidget* row = dialog->findChild<QWidget*>(QStringLiteral("reviewRow%1").arg(lane));
            QVERIFY(row != nullptr);
            auto* shots = row->findChild<QLabel*>(QStringLiteral("reviewShots"));
            // The shots are separated by two spaces, so five parts mean that all five are listed.
            QCOMPARE(shots->text().split(QStringLiteral("  ")).size(), 5);
            const QRect shotsArea(shots->mapTo(dialog, QPoint(0, 0)), shots->size());
            QVERIFY2(
                inside.contains(shotsArea), qPrintable(QStringLiteral("lane %1 shots outside").arg(lane)));
            // Asks how high the wrapped text needs to be at the width the label was given. If that
            // is more than the label's height, the last line is cut off although the label itself
            // lies inside the dialog.
            QVERIFY2(shots->heightForWidth(shots->width()) <= shots->height(),
                qPrintable(QStringLiteral("lane %1 shots need %2 px, have %3 x %4 in a %5 x %6 dialog")
                               .arg(lane)
                               .arg(shots->heightForWidth(shots->width()))
                               .arg(shots->width())
                               .arg(shots->height())
                               .arg(inside.width())
                               .arg(inside.height())));
            for (auto* button : row->findChildren<QPushButton*>()) {
                const QRect area(button->mapTo(dialog, QPoint(0, 0)), button->size());
                QVERIFY2(inside.contains(area), qPrintable(button->text()));
                // A button inside the dialog can still cut its own text, so the text's width is
                // compared with the room the button leaves for it.
                QVERIFY2(button->fontMetrics().horizontalAdvance(button->text())
                        <= tarvex::test::pushButtonTextRoom(button).width(),
                    qPrintable(button->text()));
            }
        }
        // A correction builds the rows of the open dialog anew; the dialog makes room for them again.
        QVERIFY(session->correctLastShot(1, 10.4));
        // Filled at each poll, so a timeout reports the last sizes seen. It stays empty when the
        // corrected shot never showed up.
        QString measured;
        QVERIFY2(test::waitUntil(
                     [&] {
                         // The row must be looked up again, because the correction replaces the
                         // row measured above.
                         QWidget* row = dialog->findChild<QWidget*>(QStringLiteral("reviewRow1"));
                         auto* shots = row ? row->findChild<QLabel*>(QStringLiteral("reviewShots")) : nullptr;
                         // The new value at the end of the text tells the rebuilt row from the old
                         // one, whose sizes would prove nothing.
                         if (shots == nullptr || !shots->text().endsWith(QStringLiteral("10.4"))) {
                             return false;
                         }
                         measured = QStringLiteral("%1 px needed, %2 x %3 given in a %4 px dialog")
                                        .arg(shots->heightForWidth(shots->width()))
                                        .arg(shots->width())
                                        .arg(shots->height())
                                        .arg(dialog->height());
                         return shots->isVisible()
                             && shots->heightForWidth(shots->width()) <= shots->height();
                     },
                     5000),
            qPrintable(measured));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return !session->awaitingConfirm(); }));
        session->closeFinal();
        test::spinFor(200);
    }

    // With the TV and lane display columns beside it, the console's command bar still shows every
    // button whole inside a 1280-pixel window, which keeps its size.
    void theCommandBarFitsBesideTheSideColumns()
    {
        const QSize size(1280, 800);
        test::TestHome appHome;
        test::AppWindow app(size);
        FinalsRange range(m_desk, app.routes.roles, true);
        range::finals_ui::FinalsLiveControlScreen* live = range.openSeriesOne(app);
        QVERIFY(live != nullptr);
        auto session = tarvex::test::registry().lookup<finals::FinalsSessionService>();
        range::finals_ui::FinalsCommandBar* bar = live->console()->commandBar();
        // The two columns take width away from the console, and the bar has to do with what is
        // left.
        QTest::mouseClick(live->findChild<QToolButton*>(QStringLiteral("tvDisplaysButton")), Qt::LeftButton);
        QTest::mouseClick(live->findChild<QToolButton*>(QStringLiteral("laneDisplaysButton")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return live->sidePanels().size() >= 2; }));
        test::spinFor(300);
        QCOMPARE(app.window.size(), size);
        const QRect inside = app.window.rect();
        for (auto* button : bar->findChildren<QPushButton*>()) {
            // Hidden buttons take no part in the layout, so their last position says nothing.
            if (!button->isVisible()) {
                continue;
            }
            // Mapped to the whole window, since a bar wider than its place would push its last
            // buttons over the window's edge and not just out of the bar.
            const QRect area(button->mapTo(&app.window, QPoint(0, 0)), button->size());
            QVERIFY2(inside.contains(area), qPrintable(button->text()));
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text())
                    <= tarvex::test::pushButtonTextRoom(button).width(),
                qPrintable(QStringLiteral("%1 in %2 px").arg(button->text()).arg(button->width())));
        }
        session->closeFinal();
        test::spinFor(200);
    }

    // Beside a running final on a 1280-pixel window the three side columns open together and the
    // window keeps its size, every column inside it; the lane displays column is headed once, and
    // its one close button closes it.
    void theSideColumnsOpenTogetherInsideTheWindow()
    {
        const QSize size(1280, 800);
        test::TestHome appHome;
        test::AppWindow app(size);
        FinalsRange range(m_desk, app.routes.roles, true);
        range::finals_ui::FinalsLiveControlScreen* live = range.openSeriesOne(app);
        QVERIFY(live != nullptr);
        auto session = tarvex::test::registry().lookup<finals::FinalsSessionService>();
        QTest::mouseClick(live->findChild<QToolButton*>(QStringLiteral("tvDisplaysButton")), Qt::LeftButton);
        QTest::mouseClick(
            live->findChild<QToolButton*>(QStringLiteral("laneDisplaysButton")), Qt::LeftButton);
        QTest::mouseClick(live->findChild<QWidget*>(QStringLiteral("opsButton")), Qt::LeftButton);
        // Exactly three: each button has opened its own column and none has closed another.
        QVERIFY(test::waitUntil([&] { return live->sidePanels().size() == 3; }));
        test::spinFor(300);
        QCOMPARE(app.window.size(), size);
        // An unchanged window size is not enough on its own, because a column could still lie
        // partly outside; so each one's rectangle is tested too.
        for (QWidget* panel : live->sidePanels()) {
            const QRect area(panel->mapTo(&app.window, QPoint(0, 0)), panel->size());
            QVERIFY2(app.window.rect().contains(area), qPrintable(panel->objectName()));
        }

        QWidget* column = live->findChild<QWidget*>(QStringLiteral("laneDisplaysColumn"));
        QVERIFY(column != nullptr);
        // Collects each visible heading with this title within the column. The column and the
        // panel inside it could both draw one, and then two would be found.
        QStringList heads;
        QList<QToolButton*> closes;
        for (auto* label : column->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == QStringLiteral("Lane Displays")) {
                heads << label->objectName();
            }
        }
        for (auto* button : column->findChildren<QToolButton*>()) {
            // The panel's close draws the kit's cross; its tooltip names it.
            if (button->isVisible() && button->toolTip() == QStringLiteral("Close")
                && !button->icon().isNull()) {
                closes << button;
            }
        }
        QCOMPARE(heads.size(), 1);
        QCOMPARE(closes.size(), 1);
        QTest::mouseClick(closes.first(), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return !live->laneDisplaysPanelOpen(); }));
        // Closing this column must leave the other two open.
        QVERIFY(live->tvPanelOpen() && live->operationsPanelOpen());
        session->closeFinal();
        test::spinFor(200);
    }

    // Two misses in series 1: the review card of the first grows a waiting row for the second, and
    // its dialog grows with it, so the sensor tiles keep their whole text.
    void theZeroReviewCardGrowsWithItsWaitingLanes()
    {
        const QSize size(1280, 800);
        test::TestHome appHome;
        test::AppWindow app(size);
        FinalsRange range(m_desk, app.routes.roles, true);
        // Only success matters here, because the review card is searched for from the window and
        // not from the live screen.
        QVERIFY(range.openSeriesOne(app) != nullptr);
        auto session = tarvex::test::registry().lookup<finals::FinalsSessionService>();
        // The targets were created in lane order, so the first belongs to lane 1 and the next to
        // lane 2.
        auto lane = range.targets.begin();
        // With 70 in both directions the shot lies about 99 from the centre, against 1.0 to 1.4
        // sideways for the shots in the console's case.
        lane->sendShot(70.0, 70.0);
        QWidget* card = nullptr;
        QVERIFY(test::waitUntil([&] {
            card = app.window.findChild<QWidget*>(QStringLiteral("zeroReviewCard"));
            return card != nullptr && card->isVisible();
        }));
        // The card must be laid out for one lane before the second miss arrives; otherwise it
        // would be built with the waiting row at once and would have nothing to grow.
        test::spinFor(200);
        std::next(lane)->sendShot(70.0, 70.0);
        QVERIFY(test::waitUntil([&] {
            // Searched inside the first card, because the second miss must wait there and not open
            // a card of its own.
            QWidget* waiting = card->findChild<QWidget*>(QStringLiteral("zeroReviewWaiting"));
            return waiting != nullptr && waiting->isVisible();
        }));
        test::spinFor(300);
        QStringList cut;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(app.window)) {
            // The whole window is examined, but only faults whose key names the review card count
            // in this case.
            if (fault.key.contains(QStringLiteral("zeroReview"))) {
                cut.append(fault.detail);
            }
        }
        QCOMPARE(cut, QStringList());
        session->closeFinal();
        test::spinFor(200);
    }

    void theCompetitionsFinalsPageIsTheFinalsList()
    {
        test::TestHome appHome;
        test::AppWindow app;
        // No targets and no dashboard are set up here, because the case ends at the setup screen
        // and does not connect a lane.
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), m_desk.competition);
        range::finals_ui::registerFinalsScreens(app.routes.roles,
            tarvex::test::registry(), m_desk.competition, m_desk.finals, m_desk.dashboard);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        auto repository = tarvex::test::registry().lookup<competition::CompetitionRepository>();
        competition::Competition spring
            = competition::newCompetition(QStringLiteral("Spring Open"), QDateTime::currentDateTime());
        // Stored after the application has started but before the competition list is opened, so
        // the list finds it when it loads.
        QVERIFY(QCoro::waitFor(repository->insertCompetition(spring)));

        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        RoleChooserScreen* roles = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (roles = qobject_cast<RoleChooserScreen*>(nav->top())) != nullptr; }));
        QTest::mouseClick(roles->cardViews().at(3), Qt::LeftButton);
        range::contest::CompetitionListScreen* competitions = nullptr;
        QVERIFY(test::waitUntil([&] {
            competitions = qobject_cast<range::contest::CompetitionListScreen*>(nav->top());
            return competitions != nullptr && !competitions->isLoading()
                && competitions->findChild<QWidget*>(QStringLiteral("competitionCard_") + spring.id)
                != nullptr;
        }));
        QTest::mouseClick(competitions->findChild<QWidget*>(QStringLiteral("competitionCard_") + spring.id),
            Qt::LeftButton);
        range::contest::CompetitionDetailScreen* detail = nullptr;
        QVERIFY(test::waitUntil([&] {
            detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
            return detail != nullptr && !detail->isLoading();
        }));
        auto* finalsButton = detail->titleBar()->findChild<QToolButton*>(QStringLiteral("finals"));
        QVERIFY(finalsButton != nullptr);
        QTest::mouseClick(finalsButton, Qt::LeftButton);
        range::finals_ui::FinalsListScreen* list = finalsListOnTop(nav);
        QVERIFY(list != nullptr);
        // The same list screen also serves the practice finals, so its competition must be the one
        // whose button was clicked.
        QCOMPARE(list->competition().id, spring.id);
        QCOMPARE(finalsCardStatus(list, "airPistol10m"), QStringLiteral("Not created"));

        range::finals_ui::FinalsSetupScreen* setup = createFromCard(nav, list, "airPistol10m");
        QVERIFY(setup != nullptr);
        // This competition has no relay results, so the setup still opens, but shows its note
        // about missing qualifiers.
        QVERIFY(setup->findChild<QLabel*>(QStringLiteral("noQualifiers"))->isVisible());
        QVERIFY(nav->pop());
        // Leaving the setup must lead back to the very list it was opened from.
        QVERIFY(test::waitUntil([&] { return nav->top() == list; }));
    }
};

TARVEX_TEST_MAIN(TstFinalsFromStart)
} // namespace tst_finals_from_start
#include "tst_finals_from_start.moc"
