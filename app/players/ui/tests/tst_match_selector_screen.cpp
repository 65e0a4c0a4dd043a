#include "app/shell/tests/recording_system_actions.h"
#include "app/shell/ui/tests/entry_screen_fixture.h"
#include "players/academy_tour_service.h"
#include "players/player_repository.h"
#include "players/ui/academy_entry_card.h"
#include "players/ui/match_mode_card.h"
#include "players/ui/match_mode_card_panel.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_pages.h"
#include "shell/player_preference_blobs.h"
#include "shell/support_contact.h"
#include "shell/ui/help_guide_screen.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/solo_screen_route.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/log_capture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include <stdexcept>

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using namespace tarvex::players;
using players::Player;
using training::EventType;
using training::MatchMode;

namespace
{

// Sets no birth date, no selected event and no stored preferences. A 10 m shooter made here
// therefore still has the tour pending, and it opens by itself unless dismissedTour() is stored in
// the player first.
Player shooter(const QString& name, EventType event, bool male = true)
{
    Player player;
    player.name = name;
    player.pin = QStringLiteral("1234");
    player.eventType = event;
    player.isMale = male;
    return player;
}

// Preferences that say the tour was dismissed. Tests about something else give these to their 10 m
// shooters, as otherwise the tour page could land on top of the home and upset the depth and
// top-page checks.
QString dismissedTour()
{
    TrainingPreferencesBlob blob = trainingPreferencesBlobCodec().defaultEnvelope();
    TrainingAppTrainingPreferences prefs;
    prefs.academyTour.tourDismissed = true;
    blob.training = prefs;
    return encodePrefBlob(trainingPreferencesBlobCodec(), blob);
}

// One opening of the tour page. An empty key means that the home opened it by itself; a tile
// passes its own key. The group code is read from the tour service at the moment of opening, so it
// shows whether the service was set before the page was built.
struct TourCall {
    Player player;
    std::optional<QString> key;
    std::optional<QString> groupCode;
};

// A shown navigator with the player repository registered, and recording
// stand-ins for the shooting screen and the Academy's pages.
struct HomeFixture {
    tarvex::test::EntryScreenFixture f;
    // Members are initialised in the order they are declared, and this one reads f.helper, so it
    // has to stay below f.
    std::shared_ptr<players::PlayerRepository> players
        = std::make_shared<players::PlayerRepository>(f.helper);
    std::shared_ptr<shell::test::RecordingSystemActions> actions
        = std::make_shared<shell::test::RecordingSystemActions>();
    // The same service object goes to the home and is read by the recorder in recordTours(). With
    // two separate services the recorded group code would say nothing about the home.
    std::shared_ptr<AcademyTourService> tour = std::make_shared<AcademyTourService>();
    ManualTicker ticker;
    QList<training::SessionTimingPreset> started;
    QList<TourCall> tours;
    // The callback the home passed with the latest tour. A test calls it to play the part of a
    // tour page that hands a player back.
    SoloHomeScreens::TourClosed closeTour;
    bool withRepository = true;
    // What the homes open; a test puts in the pages it records.
    PlayerPages pages;
    // False: the homes are handed no pages at all.
    bool handPages = true;
    // The support contact the homes are handed; a test may leave ways out.
    shell::SupportContact contact = [] {
        shell::SupportContact sample;
        sample.website = QStringLiteral("example.org");
        sample.email = QStringLiteral("help@example.org");
        sample.phones
            = { QStringLiteral("+1 555 0100"), QStringLiteral("+1 555 0101"), QStringLiteral("+1 555 0102") };
        return sample;
    }();

    // The parameter hides the member of the same name: the initialiser copies it into the member,
    // and the body reads the parameter. With false the repository is neither registered nor given
    // to the home in open(), which is how a failing player load is produced.
    explicit HomeFixture(bool withRepository = true)
        : withRepository(withRepository)
    {
        if (withRepository) {
            tarvex::test::registry().registerInstance<players::PlayerRepository>(players);
        }
        // Stands in for the shooting screen. It records the preset and returns a bare widget with
        // a known object name, so a test can tell from the navigator's top page that shooting
        // began. The optional session is ignored.
        f.routes.soloScreen = [this](const training::SessionTimingPreset& preset,
                                  const std::optional<training::Session>&) -> QWidget* {
            started << preset;
            auto* screen = new QWidget;
            screen->setObjectName(QStringLiteral("soloScreen"));
            return screen;
        };
    }

    // Puts in a tour page that records its openings. Without this call pages.home.academyTour
    // stays empty and the home has no tour to show. It doesn't wait for anything, so it has to run
    // before open() if the automatic tour is to be seen.
    void recordTours()
    {
        pages.home.academyTour = [this](const Player& player, SoloHomeScreens::TourClosed closed,
                                     const std::optional<QString>& key) {
            tours << TourCall { player, key, tour->eventGroupCode() };
            closeTour = std::move(closed);
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("academyTour"));
            return page;
        };
    }

    // The database starts with the built-in guest; these tests want their own players only.
    void removeGuest() { f.db().execute(QStringLiteral("DELETE FROM players WHERE id = 'builtin-guest'")); }

    // Inserts the row and then updates it with lastActive, so that the chosen time is what the
    // database ends up with. Both coroutines are waited for, so the player is stored when this
    // returns. The returned copy carries the same lastActive.
    Player store(Player player, const QDateTime& lastActive = QDateTime::currentDateTime())
    {
        QCoro::waitFor(players->insertPlayerRow(player));
        player.lastActive = lastActive;
        QCoro::waitFor(players->updatePlayer(player));
        return player;
    }

    // Builds the home from the fixture's current fields and pushes it. The contact details are
    // copied into the options here, so later changes to h.contact don't reach this home. A mode
    // stands for a change of mode and makes the home start at once; without a player the home
    // looks one up itself.
    MatchSelectorScreen* open(std::optional<Player> player, std::optional<MatchMode> mode = std::nullopt)
    {
        MatchSelectorScreen::Options options;
        options.ticker = &ticker;
        options.actions = actions;
        options.tour = tour;
        // The address of the fixture's own pages is handed over, or null when handPages is false.
        // Null is a different case from a PlayerPages whose entries are empty.
        options.pages = handPages ? &pages : nullptr;
        if (withRepository) {
            options.players = players;
        }
        options.contact = contact;
        auto* home = new MatchSelectorScreen(std::move(player), mode, options);
        f.nav->push(home);
        return home;
    }

    // The open dialog over the window, or null.
    ModalOverlay* dialog() const
    {
        for (ModalOverlay* overlay : f.window.findChildren<ModalOverlay*>()) {
            // A dialog that is closing can still exist as a child of the window, so being found
            // isn't enough. Skipping the finished ones lets "dialog() == nullptr" mean closed, and
            // keeps a test from clicking in a dialog that is on its way out.
            if (overlay->isVisible() && !overlay->isFinished()) {
                return overlay;
            }
        }
        return nullptr;
    }

    // Returns false when there is no open dialog or no push button of that name in it, so wrap the
    // call in QVERIFY; otherwise a missed click shows up only later as a timeout.
    bool clickInDialog(const QString& name)
    {
        ModalOverlay* overlay = dialog();
        auto* button = overlay ? overlay->findChild<QPushButton*>(name) : nullptr;
        if (button == nullptr) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // Null until the card panel exists. Wait for cardPanel() before using the result, as it goes
    // straight into a click.
    static MatchModeCard* card(MatchSelectorScreen* home, MatchMode mode)
    {
        return home->cardPanel() ? home->cardPanel()->card(mode) : nullptr;
    }
};

} // namespace

// Each test, and each row of a table, makes its own HomeFixture, so pages pushed, players stored
// and starts recorded don't carry over.
class tst_MatchSelectorScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freePistolPlayerGetsFourCardsAndALockedAcademy()
    {
        HomeFixture h;
        h.recordTours();
        auto* home = h.open(shooter(QStringLiteral("Ada"), EventType::freePistol50m));
        // The panel isn't there for certain when open() returns, so the tests wait for it before
        // touching a card.
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        MatchModeCardPanel* panel = home->cardPanel();
        QCOMPARE(panel->modes(),
            QList<MatchMode>(
                { MatchMode::practice, MatchMode::match40, MatchMode::match60, MatchMode::txAcademy }));
        QCOMPARE(panel->card(MatchMode::practice)->data().title, QStringLiteral("Practice"));
        QCOMPARE(panel->card(MatchMode::match40)->data().title, QStringLiteral("30 Shot Match"));
        QCOMPARE(panel->card(MatchMode::match60)->data().title, QStringLiteral("60 Shot Match"));
        QVERIFY(panel->academyCard()->isLocked());
        QCOMPARE(home->objectName(), MatchSelectorScreen::keyFor(home->selectedPlayer()->id));

        // The click has an explicit point near the card's corner. The same click on an unlocked
        // card enters the hub in openAcademyEntersTheHubAndItsTilesOpenTheTour, so the silence
        // here comes from the lock.
        QTest::mouseClick(panel->academyCard(), Qt::LeftButton, {}, QPoint(40, 40));
        // Nothing is expected to happen, so there is no condition to wait for. The spin gives a
        // wrongly opened page or dialog time to appear before the checks.
        tarvex::test::spinFor(50);
        QVERIFY(!home->selectedMode());
        QCOMPARE(h.f.nav->top(), home);
        QVERIFY(h.dialog() == nullptr);
        // No tour for a 50 m shooter.
        QVERIFY(h.tours.isEmpty() && !home->tourOpened());
    }

    void tourOpensOnceForATenMetreShooterWhoHasNotDismissedIt_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<bool>("male");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("code");
        QTest::newRow("air rifle woman")
            << EventType::airRifle10m << false << false << true << QStringLiteral("ARW");
        QTest::newRow("air pistol man")
            << EventType::airPistol10m << true << false << true << QStringLiteral("APM");
        // The rows that open nothing leave the code empty; the test returns before it would
        // compare it.
        QTest::newRow("dismissed") << EventType::airRifle10m << false << true << false << QString();
        QTest::newRow("25 m shooter") << EventType::centreFire25m << false << false << false << QString();
    }

    void tourOpensOnceForATenMetreShooterWhoHasNotDismissedIt()
    {
        QFETCH(EventType, event);
        QFETCH(bool, male);
        QFETCH(bool, dismissed);
        QFETCH(bool, opens);
        QFETCH(QString, code);
        HomeFixture h;
        h.recordTours();
        Player player = shooter(QStringLiteral("Bea"), event, male);
        if (dismissed) {
            player.trainingPreferences = dismissedTour();
        }
        auto* home = h.open(player);
        // Waiting for an empty list would succeed at once and prove nothing, so these rows let the
        // event loop run for a fixed time first.
        if (!opens) {
            tarvex::test::spinFor(100);
            QVERIFY(h.tours.isEmpty());
            QVERIFY(!home->tourOpened());
            return;
        }
        QVERIFY(tarvex::test::waitUntil([&] { return h.tours.size() == 1; }));
        QCOMPARE(h.tours.first().player.id, player.id);
        // An automatic opening carries no key, unlike a tap on a tile, which passes for example
        // rankMe.
        QVERIFY(!h.tours.first().key);
        QCOMPARE(h.tours.first().groupCode, std::optional(code));
        QCOMPARE(h.f.nav->top()->objectName(), QStringLiteral("academyTour"));

        // The tour hands the player back and closes; the same home does not open it again.
        Player back = player;
        back.name = QStringLiteral("Bea returned");
        // The callback runs before the page is popped, as it would from inside the tour. The
        // changed name shows that the home takes over the player handed back, and doesn't just
        // keep its own copy.
        h.closeTour(back);
        h.f.nav->pop();
        QCOMPARE(h.f.nav->top(), home);
        QCOMPARE(home->selectedPlayer()->name, QStringLiteral("Bea returned"));
        // Asks for the tour again by hand. The player's preferences still don't say dismissed, so
        // only the home's own memory of having opened it keeps the count at 1.
        home->maybeOpenAcademyTour();
        tarvex::test::spinFor(50);
        QCOMPARE(h.tours.size(), 1);
    }

    // Two events are in play. The stored air rifle decides the tour, while the selected free
    // pistol decides the cards, so the tour opens over a home with four cards and a locked
    // academy. Using one event for both would break one of the two checks.
    void tourFollowsTheStoredEventEvenWhenTheCardsDoNot()
    {
        HomeFixture h;
        h.recordTours();
        Player player = shooter(QStringLiteral("Cleo"), EventType::airRifle10m, false);
        player.selectedEventType = EventType::freePistol50m;
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return h.tours.size() == 1; }));
        QVERIFY(home->cardPanel()->academyCard()->isLocked());
        QCOMPARE(home->cardPanel()->modes().size(), 4);
    }

    // recordTours() is left out on purpose: this shooter qualifies for the tour, but pages are
    // handed over with no tour among them.
    void withoutATourTheHomeOpensNoPageByItself()
    {
        HomeFixture h;
        auto* home = h.open(shooter(QStringLiteral("Dana"), EventType::airRifle10m, false));
        tarvex::test::spinFor(300);
        // A "not available" page on every visit would only cover the home.
        QCOMPARE(h.f.nav->depth(), 1);
        QVERIFY(!home->tourOpened());
    }

    void startingAModeOpensTheShootingScreenWithPlayerEventAndMode_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<MatchMode>("mode");
        QTest::newRow("10 m practice") << EventType::airPistol10m << MatchMode::practice;
        QTest::newRow("10 m 40 shots") << EventType::airRifle10m << MatchMode::match40;
        QTest::newRow("25 m 60 shots") << EventType::rapidFire25m << MatchMode::match60;
        QTest::newRow("3P finals") << EventType::rifle3P50m << MatchMode::finals;
        QTest::newRow("free pistol 30 shots") << EventType::freePistol50m << MatchMode::match40;
    }

    void startingAModeOpensTheShootingScreenWithPlayerEventAndMode()
    {
        QFETCH(EventType, event);
        QFETCH(MatchMode, mode);
        HomeFixture h;
        Player player = shooter(QStringLiteral("Eve"), event);
        // Keeps the 10 m rows free of the automatic tour, which would otherwise change the depth
        // measured below.
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        // Taken before the start, because the shooting screen replaces the home: the top page
        // changes but the depth must come out the same.
        const int depth = h.f.nav->depth();

        QTest::mouseClick(HomeFixture::card(home, mode), Qt::LeftButton);
        QCOMPARE(home->selectedMode(), std::optional(mode));
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
        auto* title = h.dialog()->findChild<QLabel*>(QStringLiteral("matchModeDialogTitle"));
        auto* body = h.dialog()->findChild<QLabel*>(QStringLiteral("matchModeDialogBody"));
        // The dialog repeats the card's own title and subtitle for this event. Comparing with
        // matchModeCardData() leaves the wording itself to that function's tests.
        QCOMPARE(title->text(), matchModeCardData(mode, event).title);
        QCOMPARE(body->text(), matchModeCardData(mode, event).subtitle);
        QVERIFY(h.clickInDialog(QStringLiteral("matchModeDialogStart")));

        QVERIFY(tarvex::test::waitUntil([&] { return h.started.size() == 1; }));
        const training::SessionTimingPreset& preset = h.started.first();
        QCOMPARE(preset.mode, mode);
        QVERIFY(preset.player);
        QCOMPARE(preset.player->id, player.id);
        // The preset carries the event separately from the player, so both are checked.
        QCOMPARE(preset.eventType, std::optional(event));
        // The shooting screen took the home's place.
        QCOMPARE(h.f.nav->top()->objectName(), QStringLiteral("soloScreen"));
        QCOMPARE(h.f.nav->depth(), depth);
    }

    void withoutTheShootingScreenStartOpensThePageOnTop()
    {
        HomeFixture h;
        // Clears the route the fixture's constructor filled in. Start then pushes the "not
        // available" page over the home, giving depth 2, and going back returns to the same home.
        // A real shooting screen would have replaced it.
        h.f.routes.soloScreen = {};
        Player player = shooter(QStringLiteral("Fay"), EventType::airPistol10m);
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        home->onMatchModeSelected(MatchMode::practice);
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
        QVERIFY(h.clickInDialog(QStringLiteral("matchModeDialogStart")));
        QVERIFY(tarvex::test::waitUntil([&] { return h.f.nav->depth() == 2; }));
        QCOMPARE(h.f.notAvailableText(), QStringLiteral("Solo shooting is not available yet."));
        h.f.nav->pop();
        QCOMPARE(h.f.nav->top(), home);
    }

    // Opening with a mode skips the card tap and the dialog. The player is a 10 m shooter with the
    // tour still pending, so the empty tour list shows that a change of mode holds the tour back,
    // not that there was none to open.
    void changeOfModeStartsAtOnceWithoutDialogOrTour()
    {
        HomeFixture h;
        h.recordTours();
        const Player player = shooter(QStringLiteral("Gia"), EventType::airRifle10m, false);
        // The returned home isn't kept, as the shooting screen takes its place during the test.
        h.open(player, MatchMode::match60);
        QVERIFY(tarvex::test::waitUntil([&] { return h.started.size() == 1; }));
        QCOMPARE(h.started.first().mode, MatchMode::match60);
        QCOMPARE(h.started.first().player->id, player.id);
        tarvex::test::spinFor(50);
        QVERIFY(h.dialog() == nullptr);
        QVERIFY(h.tours.isEmpty());
        QCOMPARE(h.f.nav->top()->objectName(), QStringLiteral("soloScreen"));
    }

    void secondTapOnTheSelectedCardClearsItWithoutADialog()
    {
        HomeFixture h;
        Player player = shooter(QStringLiteral("Hana"), EventType::airPistol10m);
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        MatchModeCard* sixty = HomeFixture::card(home, MatchMode::match60);
        QTest::mouseClick(sixty, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
        // Cancel closes the dialog but keeps the mode selected. That is the state the second tap
        // needs: a tap on an already selected card clears it, while a tap on an unselected one
        // selects it and asks.
        QVERIFY(h.clickInDialog(QStringLiteral("matchModeDialogCancel")));
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() == nullptr; }));
        QCOMPARE(home->selectedMode(), std::optional(MatchMode::match60));
        QVERIFY(sixty->isSelected());

        // The spin that follows lets a second dialog show up if the tap were taken as a new
        // selection.
        QTest::mouseClick(sixty, Qt::LeftButton);
        tarvex::test::spinFor(50);
        QVERIFY(!home->selectedMode());
        QVERIFY(!sixty->isSelected());
        QVERIFY(h.dialog() == nullptr);
        QVERIFY(h.started.isEmpty());
    }

    void loadSessionsOpensTheBrowserForPlayerAndMode()
    {
        HomeFixture h;
        QList<std::pair<QString, MatchMode>> browsed;
        h.pages.home.sessionBrowser = [&browsed](const Player& player, MatchMode mode) {
            browsed << std::pair(player.id, mode);
            return new QWidget;
        };
        // A 25 m shooter gets no tour, so the preferences can stay empty here without a page
        // getting in the way.
        Player player = shooter(QStringLiteral("Ida"), EventType::standardPistol25m);
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        home->onMatchModeSelected(MatchMode::match40);
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
        QVERIFY(h.clickInDialog(QStringLiteral("matchModeDialogLoad")));
        QVERIFY(tarvex::test::waitUntil([&] { return !browsed.isEmpty(); }));
        QCOMPARE(browsed.first().first, player.id);
        QCOMPARE(browsed.first().second, MatchMode::match40);
        // The browser is pushed over the home, so the depth goes from 1 to 2, unlike Start, which
        // replaces the home.
        QCOMPARE(h.f.nav->depth(), 2);
        QVERIFY(h.started.isEmpty());
    }

    void openAcademyEntersTheHubAndItsTilesOpenTheTour()
    {
        HomeFixture h;
        h.recordTours();
        QList<QString> hubs;
        h.pages.home.academyHub = [&hubs](const Player& player) {
            hubs << player.id;
            auto* hub = new QWidget;
            hub->setObjectName(QStringLiteral("academyHub"));
            return hub;
        };
        Player player = shooter(QStringLiteral("Jo"), EventType::airPistol10m, false);
        // The tour is marked as dismissed, so the one recorded opening below must come from the
        // tile. It also shows that dismissing stops only the automatic opening; a tile still opens
        // the tour.
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        AcademyEntryCard* academy = home->cardPanel()->academyCard();
        QVERIFY(!academy->isLocked());
        QVERIFY(academy->showsTiles());

        // Tiles are found by object name, academyTile_ followed by the key that the tour receives.
        // The tour is recorded by the time the click returns, so no wait is needed.
        QTest::mouseClick(academy->findChild<QWidget*>(QStringLiteral("academyTile_rankMe")), Qt::LeftButton);
        QCOMPARE(h.tours.size(), 1);
        QCOMPARE(h.tours.first().key, std::optional(QStringLiteral("rankMe")));
        QCOMPARE(h.tours.first().groupCode, std::optional(QStringLiteral("APW")));
        h.f.nav->pop();

        // This click goes to the card itself and not to a tile, so it opens the hub and no tour.
        QTest::mouseClick(academy, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(hubs, QList<QString> { player.id });
        QCOMPARE(h.f.nav->top()->objectName(), QStringLiteral("academyHub"));
    }

    void academyFailureIsShownAndTheHomeStays()
    {
        HomeFixture h;
        // The page factory throws while the page is being built. The home has to catch this
        // itself, as Qt doesn't support exceptions passing through its event handling, and turn
        // the exception's text into the message checked below.
        h.pages.home.academyHub = [](const Player&) -> QWidget* { throw std::runtime_error("no field"); };
        Player player = shooter(QStringLiteral("Kai"), EventType::airRifle10m);
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        home->startAcademy();
        SnackBarMessenger* snack = SnackBarMessenger::of(home);
        QCOMPARE(snack->currentText(), QStringLiteral("Error starting TX Academy: no field"));
        QCOMPARE(snack->durationMs(), 4000);
        QCOMPARE(h.f.nav->top(), home);
    }

    void withoutAPlayerTheMostRecentlyActiveIsSelected()
    {
        HomeFixture h;
        // The built-in guest would be one more candidate for the most recently active player.
        h.removeGuest();
        const QDateTime now = QDateTime::currentDateTime();
        // The latest player is stored second of three. Picking the first or the last row stored
        // would give Older or Middle, so only a choice by lastActive passes: 60 seconds ago
        // against one day and three days.
        h.store(shooter(QStringLiteral("Older"), EventType::centreFire25m), now.addDays(-3));
        const Player latest
            = h.store(shooter(QStringLiteral("Latest"), EventType::rifleProne50m), now.addSecs(-60));
        h.store(shooter(QStringLiteral("Middle"), EventType::airPistol10m), now.addDays(-1));
        auto* home = h.open(std::nullopt);
        QVERIFY(tarvex::test::waitUntil([&] { return home->selectedPlayer().has_value(); }));
        QCOMPARE(home->selectedPlayer()->id, latest.id);
        QCOMPARE(home->playerButton()->findChild<QLabel*>(QStringLiteral("playerName"))->text(),
            QStringLiteral("Latest"));
        // The line joins the event's full name and the short label with a bullet. No birth date is
        // set, so the first part says Senior and the label has no category after the M.
        QCOMPARE(home->playerButton()->findChild<QLabel*>(QStringLiteral("playerCategory"))->text(),
            QStringLiteral("Men Senior 50m Rifle Prone \u2022 R 50m ProneM"));
        QVERIFY(!home->selectedMode());
        QVERIFY(home->analysisButton()->isEnabled());
    }

    void emptyDatabaseShowsTheInvitationAndNothingOpens()
    {
        HomeFixture h;
        h.recordTours();
        h.removeGuest();
        auto* home = h.open(std::nullopt);
        // There is no player to wait for, so the home is given 150 ms to finish its search and
        // settle on the invitation.
        tarvex::test::spinFor(150);
        QVERIFY(!home->selectedPlayer());
        QVERIFY(home->cardPanel() == nullptr);
        QVERIFY(home->findChild<QWidget*>(QStringLiteral("noPlayerBody"))->isVisible());
        QCOMPARE(home->findChild<QLabel*>(QStringLiteral("noPlayerTitle"))->text(),
            QStringLiteral("Select a player to continue"));
        QCOMPARE(home->playerButton()->findChild<QLabel*>(QStringLiteral("playerName"))->text(),
            QStringLiteral("Select Player"));
        QVERIFY(h.tours.isEmpty());

        QVERIFY(!home->analysisButton()->isEnabled());
        // Clicking the disabled button must not open a page. The check that the home is still on
        // top also guards the depth of 1 expected after the next click.
        QTest::mouseClick(home->analysisButton(), Qt::LeftButton);
        QCOMPARE(h.f.nav->top(), home);

        // Without a player the player button leads to the players hub, which replaces the home.
        QTest::mouseClick(home->playerButton(), Qt::LeftButton);
        QCOMPARE(h.f.nav->depth(), 1);
        QCOMPARE(h.f.notAvailableText(), QStringLiteral("Athlete space is not available yet."));
    }

    void playerLoadFailureIsLoggedAndShown()
    {
        HomeFixture h(false);
        // Has to exist before the home is opened, or the message logged during loading could be
        // missed.
        tarvex::test::LogCapture log;
        auto* home = h.open(std::nullopt);
        // Only the fixed start of the message is compared, both in the log and in the snack bar,
        // as what follows depends on the error that was raised.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("Error loading last active player: ")); }));
        QVERIFY(SnackBarMessenger::of(home)->currentText().startsWith(
            QStringLiteral("Error loading last active player: ")));
        QCOMPARE(SnackBarMessenger::of(home)->durationMs(), 4000);
        QVERIFY(!home->selectedPlayer());
    }

    void backAlwaysLeadsToThePlayersHub()
    {
        HomeFixture h;
        // Puts a page under the home, so the two possible ways back differ. Plain popping would
        // uncover this page at depth 1; here the hub takes the home's place and the depth stays 2.
        h.f.nav->push(new QWidget);
        Player player = shooter(QStringLiteral("Lu"), EventType::airPistol10m);
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        QTest::keyClick(home, Qt::Key_Escape);
        QCOMPARE(h.f.nav->depth(), 2);
        QCOMPARE(h.f.notAvailableText(), QStringLiteral("Athlete space is not available yet."));
        QCOMPARE(h.f.nav->indexOf(home), -1);
        QVERIFY(!home->isShown());
    }

    // The way column picks the branch in the test, and depth tells pushed pages (2) from none (1).
    // The pages are handed over as null here, not as an empty set.
    void aHomeHandedNoPagesOpensTheNotAvailablePages_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("shown");
        QTest::newRow("analysis") << QStringLiteral("analysis") << 2
                                  << QStringLiteral("Analysis is not available yet.");
        QTest::newRow("view profile")
            << QStringLiteral("profile") << 2 << QStringLiteral("Player profile is not available yet.");
        QTest::newRow("load sessions")
            << QStringLiteral("sessions") << 2 << QStringLiteral("Saved sessions is not available yet.");
        QTest::newRow("academy") << QStringLiteral("academy") << 2
                                 << QStringLiteral("TX Academy is not available yet.");
        // The tour would open by itself for this shooter; with nothing to show it stays shut.
        QTest::newRow("tour") << QStringLiteral("tour") << 1 << QString();
    }

    // A home built without the application's pages still leads somewhere on every way out.
    void aHomeHandedNoPagesOpensTheNotAvailablePages()
    {
        QFETCH(QString, way);
        QFETCH(int, depth);
        QFETCH(QString, shown);
        HomeFixture h;
        h.handPages = false;
        Player player = shooter(QStringLiteral("Noa"), EventType::airPistol10m);
        // Only the tour row keeps the tour pending. For the others it is dismissed, so a page that
        // appears can only come from the way that was taken.
        if (way != QLatin1String("tour")) {
            player.trainingPreferences = dismissedTour();
        }
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        // The tour row matches none of these branches: it acts on nothing and just checks that the
        // home stays alone.
        if (way == QLatin1String("analysis")) {
            QTest::mouseClick(home->analysisButton(), Qt::LeftButton);
        } else if (way == QLatin1String("profile")) {
            QTest::mouseClick(home->playerButton(), Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
            QVERIFY(h.clickInDialog(QStringLiteral("playerOptionsProfile")));
        } else if (way == QLatin1String("sessions")) {
            home->onMatchModeSelected(MatchMode::match40);
            QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
            QVERIFY(h.clickInDialog(QStringLiteral("matchModeDialogLoad")));
        } else if (way == QLatin1String("academy")) {
            home->startAcademy();
        }
        // True at once for the ways that open no dialog. For profile and sessions it waits until
        // the dialog has gone, and the short spin after it lets the page that follows be pushed.
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() == nullptr; }));
        tarvex::test::spinFor(20);
        QCOMPARE(h.f.nav->depth(), depth);
        // The tour row expects an empty text, meaning that no "not available" page is showing.
        QCOMPARE(h.f.notAvailableText(), shown);
        QVERIFY(!home->tourOpened());
        QVERIFY(h.started.isEmpty());
    }

    // The depth tells the rows apart: the profile is pushed over the home (2), the players hub
    // replaces it (1), and cancel leaves the home alone (1) with no page text.
    void playerOptionsLeadToTheProfileOrAnotherPlayer_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("shown");
        QTest::newRow("view profile") << QStringLiteral("playerOptionsProfile") << 2
                                      << QStringLiteral("Player profile is not available yet.");
        QTest::newRow("change player") << QStringLiteral("playerOptionsChange") << 1
                                       << QStringLiteral("Athlete space is not available yet.");
        QTest::newRow("cancel") << QStringLiteral("playerOptionsCancel") << 1 << QString();
    }

    void theHomeDialogsReadWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("contact");
        // Two window sizes and two dialogs make four rows. The size is part of the row's name,
        // since QTest uses the name to report which row failed.
        for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
            const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(at + QStringLiteral("player options"))) << size << false;
            QTest::newRow(qPrintable(at + QStringLiteral("contact information"))) << size << true;
        }
    }

    // The player button's and the title's dialogs show their rows whole: the dialog took its width
    // from the title alone, as a row button asks for no room for the texts inside it, and "View
    // player details and statistics" was cut.
    void theHomeDialogsReadWhole()
    {
        QFETCH(QSize, size);
        QFETCH(bool, contact);
        HomeFixture h;
        // Resized before the home is opened, so the home and its dialog are laid out for this size
        // from the start.
        h.f.window.resize(size);
        // A long website makes the contact row wider than the dialog's title, so a width taken
        // from the title alone would cut it. The player options rows don't use this value.
        h.contact.website = QStringLiteral("www.a-rather-long-maker-name-for-support.example.org");
        Player player = shooter(QStringLiteral("Mo"), EventType::airPistol10m);
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        QTest::mouseClick(contact ? home->titleButton() : home->playerButton(), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
        // Lets the dialog finish its layout; measuring right after it appears could report faults
        // that are only passing.
        tarvex::test::spinFor(100);
        QStringList cut;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(h.f.window)) {
            // layoutFaults() looks at the whole window, but this test answers only for the dialog,
            // so faults in widgets outside it are left out. The rest are gathered, and a failure
            // lists all of them at once.
            if (fault.widget && h.dialog()->isAncestorOf(fault.widget)) {
                cut << fault.detail;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void playerOptionsLeadToTheProfileOrAnotherPlayer()
    {
        QFETCH(QString, row);
        QFETCH(int, depth);
        QFETCH(QString, shown);
        HomeFixture h;
        Player player = shooter(QStringLiteral("Mo"), EventType::airPistol10m);
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        // With a player selected the button opens this dialog. Without one it goes straight to the
        // players hub, as emptyDatabaseShowsTheInvitationAndNothingOpens shows.
        QTest::mouseClick(home->playerButton(), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
        auto* title = h.dialog()->findChild<QLabel*>(QStringLiteral("playerOptionsTitle"));
        QCOMPARE(title->text(), QStringLiteral("Player Options"));
        QVERIFY(h.clickInDialog(row));
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() == nullptr; }));
        tarvex::test::spinFor(20);
        QCOMPARE(h.f.nav->depth(), depth);
        QCOMPARE(h.f.notAvailableText(), shown);
    }

    void theContactDialogShowsOnlyTheWaysTheBuildSet_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("secondPhone");
        QTest::addColumn<QStringList>("rows");
        // The plain literals become QString values in the row, which matches the declared column
        // types.
        QTest::newRow("e-mail and one phone") << "help@example.org"
                                              << "+1 555 0101" << QStringList { "email", "phone" };
        QTest::newRow("a build without contact settings") << ""
                                                          << "" << QStringList {};
    }

    // Tapping the title opens Contact Information with a row for each way the build set, and a line
    // saying there is none when it set none, rather than rows that show nothing and open nothing.
    void theContactDialogShowsOnlyTheWaysTheBuildSet()
    {
        QFETCH(QString, email);
        QFETCH(QString, secondPhone);
        QFETCH(QStringList, rows);
        HomeFixture h;
        // Drops the fixture's sample first, so that its website and phones don't add rows.
        h.contact = {};
        h.contact.email = email;
        // Blank numbers stand on both sides of the one that may be set. With it set, the rows must
        // be email and phone only: the blanks are skipped wherever they are in the list.
        h.contact.phones = { QString(), secondPhone, QString() };
        Player player = shooter(QStringLiteral("Nia"), EventType::airPistol10m);
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));
        QTest::mouseClick(home->titleButton(), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
        QStringList shown;
        // Five is the most the sample contact can fill: website, e-mail and three phones. A
        // missing row is passed over here, because this test expects fewer; each row that is found
        // must hold some text.
        for (int i = 0; i < 5; ++i) {
            if (auto* row = h.dialog()->findChild<QPushButton*>(QStringLiteral("homeContactRow%1").arg(i))) {
                QVERIFY(!row->findChild<QLabel*>(QStringLiteral("homeContactRowText"))->text().isEmpty());
                shown << row->property("kind").toString();
            }
        }
        QCOMPARE(shown, rows);
        auto* none = h.dialog()->findChild<QLabel*>(QStringLiteral("homeContactNone"));
        // The "none" line and the rows exclude each other, so the line must be there exactly when
        // no row is expected.
        QCOMPARE(none != nullptr, rows.isEmpty());
        if (none != nullptr) {
            QCOMPARE(none->text(), QStringLiteral("This build holds no support contact details."));
        }
        QVERIFY(h.clickInDialog(QStringLiteral("homeContactClose")));
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() == nullptr; }));
    }

    // Runs through the header's three buttons in one home. Each page is popped before the next
    // click, so the following check starts with the home on top again.
    void headerOpensAnalysisHelpAndContact()
    {
        HomeFixture h;
        QList<QString> analysed;
        h.pages.home.analysisDashboard = [&analysed](const Player& player) {
            analysed << player.id;
            return new QWidget;
        };
        Player player = shooter(QStringLiteral("Nia"), EventType::airPistol10m);
        player.trainingPreferences = dismissedTour();
        auto* home = h.open(player);
        QVERIFY(tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; }));

        QTest::mouseClick(home->analysisButton(), Qt::LeftButton);
        QCOMPARE(analysed, QList<QString> { player.id });
        h.f.nav->pop();

        QTest::mouseClick(home->helpButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<HelpGuideScreen*>(h.f.nav->top()) != nullptr);
        h.f.nav->pop();

        QTest::mouseClick(home->titleButton(), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() != nullptr; }));
        QStringList kinds;
        for (int i = 0; i < 5; ++i) {
            // Here a missing row is a failure, since the sample contact sets all five ways. Rows
            // are numbered in display order, so row 0 is the website and rows 2 to 4 are the
            // phones.
            auto* row = h.dialog()->findChild<QPushButton*>(QStringLiteral("homeContactRow%1").arg(i));
            QVERIFY(row);
            kinds << row->property("kind").toString();
        }
        QCOMPARE(kinds,
            QStringList({ QStringLiteral("web"), QStringLiteral("email"), QStringLiteral("phone"),
                QStringLiteral("phone"), QStringLiteral("phone") }));
        // Tapping a row leaves the dialog open, which is why the second row and the close button
        // can still be clicked.
        QVERIFY(h.clickInDialog(QStringLiteral("homeContactRow0")));
        QVERIFY(h.clickInDialog(QStringLiteral("homeContactRow4")));
        // The recording actions keep the URLs instead of opening them. The bare host name from the
        // contact gains the https scheme, and the third phone number loses its spaces in the tel
        // link.
        QCOMPARE(h.actions->opened,
            QList<QUrl>(
                { QUrl(QStringLiteral("https://example.org")), QUrl(QStringLiteral("tel:+15550102")) }));
        QVERIFY(h.clickInDialog(QStringLiteral("homeContactClose")));
        QVERIFY(tarvex::test::waitUntil([&] { return h.dialog() == nullptr; }));
    }
};

// As the class with Q_OBJECT is defined in this .cpp file, its moc output has to be included below
// it.
TARVEX_TEST_MAIN(tst_MatchSelectorScreen)
#include "tst_match_selector_screen.moc"
