#include "academy/ui/academy_hub_page.h"
#include "academy/ui/academy_mode_grid.h"
#include "academy/ui/academy_screen_registration.h"
#include "modes/historical/historical_queries.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lobbies/championship_sim_lobby_screen.h"
#include "modes/ui/historical/lobbies/lobby_mode_engines.h"
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"
#include "modes/ui/historical/lobbies/tx_finals_lobby_screen.h"
#include "modes/ui/historical/tests/shown_children.h"
#include "shell/ui/not_available_page.h"
#include "solo/views/home_screen.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"

#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;
using namespace tarvex::shell;

namespace
{

bool showsText(QWidget* screen, const QString& text)
{
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        if (label->text() == text) {
            return true;
        }
    }
    return false;
}

QString sessionCount(const QString& database)
{
    return tarvex::test::sqliteRead(database, QStringLiteral("SELECT count(*) FROM sessions"));
}

// Start screen → the guest's solo home → TX ACADEMY → the mode's tile, the lobby loaded.
template <typename Lobby>
Lobby* openLobby(
    tarvex::test::SoloTrainerApp& trainer, const QString& key, std::optional<players::Player>& player)
{
    academy::registerAcademyScreens();
    historical::registerHistoricalScreens();
    historical::setLobbyModeEngines({});
    MatchSelectorScreen* home = trainer.openSoloHome();
    if (home == nullptr || !home->selectedPlayer()) {
        return nullptr;
    }
    player = *home->selectedPlayer();
    Navigator* nav = trainer.nav;
    if (!tarvex::test::waitUntil(
            [&] { return nav->top()->objectName() == QStringLiteral("academyTourPage"); })
        || !trainer.clickWhenShown(QStringLiteral("academy_tour_close")) || !tarvex::test::waitUntil([&] {
               return qobject_cast<MatchSelectorScreen*>(nav->top()) != nullptr;
           })) {
        return nullptr;
    }
    qobject_cast<MatchSelectorScreen*>(nav->top())->startAcademy();
    AcademyHubPage* hub = nullptr;
    if (!tarvex::test::waitUntil(
            [&] { return (hub = qobject_cast<AcademyHubPage*>(nav->top())) != nullptr; })) {
        return nullptr;
    }
    QWidget* tile = hub->grid()->tile(key);
    if (tile == nullptr) {
        return nullptr;
    }
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, tile->height() - 10));
    Lobby* lobby = nullptr;
    if (!tarvex::test::waitUntil([&] { return (lobby = qobject_cast<Lobby*>(nav->top())) != nullptr; })
        || !tarvex::test::waitUntil([&] { return !lobby->isLoading(); }, 10000)) {
        return nullptr;
    }
    return lobby;
}

} // namespace

class TstAcademyLobbiesFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        historical::setLobbyModeEngines({});
        tarvex::test::endSoloTrainerApp();
    }

    // Solo home → TX ACADEMY → the Zive Da tile: the lobby over the shipped tiers of the player's
    // group; its track record and an absent engine leave it as it was, and with the engine its start
    // replaces it with the shooting screen carrying the chosen tier.
    void theZiveDaLobbyHandsItsTierToTheShootingScreen()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        std::optional<players::Player> guest;
        auto* lobby = openLobby<historical::RankMeLobbyScreen>(trainer, QStringLiteral("rankMe"), guest);
        QVERIFY(lobby);
        const players::Player player = *guest;
        Navigator* nav = trainer.nav;
        const QString database = ServiceLocator::instance().lookup<storage::DatabaseHelper>()->databasePath();
        const int hubDepth = nav->depth() - 1;
        QCOMPARE(
            lobby->eventGroup(), historical::eventGroupFor(players::primaryEventType(player), player.isMale));
        QCOMPARE(lobby->findChild<QLabel*>(QStringLiteral("academyLobbyTitle"))->text(),
            QStringLiteral("Zive Da"));
        QCOMPARE(lobby->findChild<QToolButton*>(QStringLiteral("academyLobbyBack"))->toolTip(),
            QStringLiteral("Back to TX Academy"));
        // The first tier is chosen at once, with its athletes counted.
        QCOMPARE(lobby->selectedLevel(), std::optional<QString>(QStringLiteral("Beginner")));
        QVERIFY(lobby->athleteCount() > 0);
        QVERIFY(lobby->startButton()->isEnabled());
        QVERIFY(tarvex::test::waitUntil([&] { return lobby->fadeValue() == 1.0; }));

        QVERIFY(trainer.clickWhenShown(QStringLiteral("rankMeLobbyTier_Amateur")));
        QCOMPARE(lobby->selectedLevel(), std::optional<QString>(QStringLiteral("Amateur")));
        const QList<QLabel*> count
            = historical::test::shownChildren<QLabel>(lobby, QStringLiteral("rankMeLobbyCount"));
        QCOMPARE(count.size(), 1);
        QCOMPARE(count.first()->text(),
            QString::number(lobby->athleteCount()) + QStringLiteral(" athletes in the Amateur tier"));

        // Track Record opens on top and coming back shows the same choice.
        QTest::mouseClick(
            lobby->findChild<QToolButton*>(QStringLiteral("academyLobbyTrackRecord")), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<NotAvailablePage*>(nav->top()) != nullptr; }));
        QVERIFY(showsText(nav->top(), QStringLiteral("Track Record is not available yet.")));
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == lobby; }));
        QCOMPARE(lobby->selectedLevel(), std::optional<QString>(QStringLiteral("Amateur")));

        // Without the mode's engine the start opens the not-available page and stores no session.
        const QString sessionsBefore = sessionCount(database);
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<NotAvailablePage*>(nav->top()) != nullptr; }));
        QVERIFY(showsText(nav->top(), QStringLiteral("Zive Da is not available yet.")));
        QCOMPARE(sessionCount(database), sessionsBefore);
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == lobby; }));

        // With it, the shooting screen replaces the lobby and carries the mode, the event and the tier.
        historical::setLobbyModeEngines({ training::MatchMode::rankMe });
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        solo::HomeScreen* screen = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (screen = qobject_cast<solo::HomeScreen*>(nav->top())) != nullptr; }));
        QCOMPARE(nav->depth(), hubDepth + 1);
        const training::SessionTimingPreset& preset = screen->controller().preset();
        QCOMPARE(preset.mode, training::MatchMode::rankMe);
        QCOMPARE(preset.eventType, std::optional(players::primaryEventType(player)));
        QCOMPARE(
            preset.modeOptions.value(QStringLiteral("rankMeTier")).toString(), QStringLiteral("Amateur"));
        QVERIFY(preset.player);
        QCOMPARE(preset.player->id, player.id);
        nav->pop();
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<AcademyHubPage*>(nav->top()) != nullptr; }));
    }

    // The TX Finals tile: the shipped final's seven under "YOUR 7 OPPONENTS"; without the engine the
    // start opens the not-available page, with it the shooting screen gets the seven and the group.
    void theTxFinalsLobbyHandsItsSevenToTheShootingScreen()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        std::optional<players::Player> guest;
        auto* lobby = openLobby<historical::TxFinalsLobbyScreen>(trainer, QStringLiteral("txFinals"), guest);
        QVERIFY(lobby);
        Navigator* nav = trainer.nav;
        QVERIFY(lobby->selectedCompetition());
        QCOMPARE(lobby->opponents().size(), 7);
        QCOMPARE(
            historical::test::shownChildren<QLabel>(lobby, QStringLiteral("txFinalsLobbyOpponent")).size(),
            7);
        QVERIFY(showsText(lobby, QStringLiteral("YOUR 7 OPPONENTS")));
        QVERIFY(lobby->startButton()->isEnabled());

        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<NotAvailablePage*>(nav->top()) != nullptr; }));
        QVERIFY(showsText(nav->top(), QStringLiteral("TX Finals is not available yet.")));
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == lobby; }));

        historical::setLobbyModeEngines({ training::MatchMode::txFinalsComp });
        const QList<historical::HistoricalFinalist> seven = lobby->opponents();
        const QString group = lobby->eventGroup();
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        solo::HomeScreen* screen = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (screen = qobject_cast<solo::HomeScreen*>(nav->top())) != nullptr; }));
        const training::SessionTimingPreset& preset = screen->controller().preset();
        QCOMPARE(preset.mode, training::MatchMode::txFinalsComp);
        QCOMPARE(preset.modeOptions.value(QStringLiteral("eventGroup")).toString(), group);
        const QVariantList opponents = preset.modeOptions.value(QStringLiteral("finalsOpponents")).toList();
        QCOMPARE(opponents.size(), 7);
        for (int index = 0; index < 7; ++index) {
            QCOMPARE(
                opponents.at(index).toMap().value(QStringLiteral("name")).toString(), seven.at(index).name);
        }
    }

    // The Championship Sim tile: a shipped competition with its field chosen at once; the start hands
    // its id and the group over, and Back from the shooting screen returns to the hub.
    void theChampionshipSimLobbyHandsItsCompetitionToTheShootingScreen()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        std::optional<players::Player> guest;
        auto* lobby = openLobby<historical::ChampionshipSimLobbyScreen>(
            trainer, QStringLiteral("championshipSim"), guest);
        QVERIFY(lobby);
        Navigator* nav = trainer.nav;
        QVERIFY(lobby->selectedCompetition());
        QVERIFY(lobby->competitorCount() > 0);
        const QString id = lobby->selectedCompetition()->id;
        const QString group = lobby->eventGroup();

        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<NotAvailablePage*>(nav->top()) != nullptr; }));
        QVERIFY(showsText(nav->top(), QStringLiteral("Championship Sim is not available yet.")));
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == lobby; }));

        historical::setLobbyModeEngines({ training::MatchMode::championshipSim });
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        solo::HomeScreen* screen = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (screen = qobject_cast<solo::HomeScreen*>(nav->top())) != nullptr; }));
        const training::SessionTimingPreset& preset = screen->controller().preset();
        QCOMPARE(preset.mode, training::MatchMode::championshipSim);
        QCOMPARE(preset.modeOptions.value(QStringLiteral("competitionId")).toString(), id);
        QCOMPARE(preset.modeOptions.value(QStringLiteral("eventGroup")).toString(), group);
    }
};

TARVEX_TEST_MAIN(TstAcademyLobbiesFromStart)
#include "tst_academy_lobbies_from_start.moc"
