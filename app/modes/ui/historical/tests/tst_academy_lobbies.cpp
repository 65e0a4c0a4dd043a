#include "modes/historical/tests/historical_fixture.h"
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"
#include "modes/ui/historical/tests/shown_children.h"
#include "tests/support/event_loop.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::historical;

namespace
{

players::Player lobbyPlayer(training::EventType event, bool isMale)
{
    players::Player player;
    player.name = QStringLiteral("Ana");
    player.isMale = isMale;
    player.eventType = event;
    return player;
}

// The fixture packs in a training instance.
struct LobbyData {
    tarvex::test::PackFolder packs;
    std::unique_ptr<CompetitionData> data;

    LobbyData()
    {
        historical::test::writeFixtureData(packs);
        data = std::make_unique<CompetitionData>(CompetitionDataRole::training, packs.loader());
    }
};

} // namespace

class tst_AcademyLobbies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEventGroupFollowsTheRifleAndTheGender_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<bool>("isMale");
        QTest::addColumn<QString>("group");
        QTest::newRow("rifle woman") << training::EventType::airRifle10m << false << QStringLiteral("ARW");
        QTest::newRow("rifle man") << training::EventType::airRifle10m << true << QStringLiteral("ARM");
        QTest::newRow("air pistol woman") << training::EventType::airPistol10m << false << QStringLiteral("APW");
        QTest::newRow("25 m pistol man") << training::EventType::sportsPistol25m << true << QStringLiteral("APM");
        QTest::newRow("50 m rifle woman counts as pistol")
            << training::EventType::rifleProne50m << false << QStringLiteral("APW");
    }

    void theEventGroupFollowsTheRifleAndTheGender()
    {
        QFETCH(training::EventType, event);
        QFETCH(bool, isMale);
        QFETCH(QString, group);
        QCOMPARE(lobbyEventGroup(lobbyPlayer(event, isMale)), group);
        LobbyData lobby;
        RankMeLobbyScreen screen(lobbyPlayer(event, isMale), lobby.data.get());
        QCOMPARE(screen.eventGroup(), group);
    }

    // The spinner shows until the data is in; the first tier is chosen at once and a tier without
    // athletes keeps the start disabled.
    void ziveDaChoosesItsFirstTierAndNeedsAthletes()
    {
        LobbyData lobby;
        auto* screen = new RankMeLobbyScreen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        std::unique_ptr<QWidget> owner(screen);
        QVERIFY(screen->isLoading());
        QCOMPARE(screen->findChildren<QProgressBar*>(QStringLiteral("academyLobbyLoading")).size(), 1);
        QVERIFY(!screen->startButton()->isEnabled());
        screen->resize(900, 1200);
        screen->show();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(historical::test::shownChildren<QProgressBar>(screen, QStringLiteral("academyLobbyLoading")).size(), 0);
        QCOMPARE(screen->selectedLevel(), std::optional<QString>(QStringLiteral("Beginner")));
        QCOMPARE(screen->athleteCount(), 0);
        QVERIFY(!screen->startButton()->isEnabled());
        const QList<QPushButton*> champion
            = historical::test::shownChildren<QPushButton>(screen, QStringLiteral("rankMeLobbyTier_Champion"));
        QCOMPARE(champion.size(), 1);
        QVERIFY(champion.first()->text().endsWith(QStringLiteral("Score: 583+  |  1 athletes")));
        champion.first()->click();
        QCOMPARE(screen->selectedLevel(), std::optional<QString>(QStringLiteral("Champion")));
        QCOMPARE(screen->athleteCount(), 1);
        QVERIFY(screen->startButton()->isEnabled());
    }

    // A lobby closed while the data loads is left alone when the load ends.
    void aLobbyClosedWhileLoadingIsLeftAlone()
    {
        LobbyData lobby;
        QCoro::Task<> loading = lobby.data->loadCompetitionData();
        delete new RankMeLobbyScreen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        QVERIFY(tarvex::test::waitUntil([&] { return lobby.data->isLoaded(); }));
        QCoreApplication::processEvents();
    }
};

TARVEX_TEST_MAIN(tst_AcademyLobbies)
#include "tst_academy_lobbies.moc"
