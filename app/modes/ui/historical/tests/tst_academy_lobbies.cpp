#include "modes/historical/tests/historical_fixture.h"
#include "modes/ui/historical/lobbies/competition_picker_sheet.h"
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"
#include "modes/ui/historical/lobbies/tx_finals_lobby_screen.h"
#include "modes/ui/historical/tests/shown_children.h"
#include "tests/support/event_loop.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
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

    explicit LobbyData(bool withPacks = true)
    {
        if (withPacks) {
            historical::test::writeFixtureData(packs);
        }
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

    void monthYearLabelReadsTheMonthPart_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("label");
        QTest::newRow("full date") << QStringLiteral("2019-08-31") << QStringLiteral("Aug 2019");
        QTest::newRow("year only") << QStringLiteral("2019") << QStringLiteral("2019");
        QTest::newRow("month out of range") << QStringLiteral("2019-13-01") << QStringLiteral(" 2019");
        QTest::newRow("no number") << QStringLiteral("2019-xx") << QStringLiteral(" 2019");
        QTest::newRow("december") << QStringLiteral("2024-12") << QStringLiteral("Dec 2024");
    }

    void monthYearLabelReadsTheMonthPart()
    {
        QFETCH(QString, date);
        QFETCH(QString, label);
        QCOMPARE(monthYearLabel(date), label);
    }

    // The first tier with finals and its newest final open at once; a tier change clears the final and
    // picks the new tier's first, and each final brings its own seven.
    void txFinalsShowsTheChosenFinalsOwnSeven()
    {
        LobbyData lobby;
        TxFinalsLobbyScreen screen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(),
            [](qsizetype) -> qsizetype { return 0; });
        screen.resize(900, 1400);
        screen.show();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        QCOMPARE(screen.selectedTier(), FinalsCompetitionTier::international);
        QCOMPARE(screen.selectedCompetition()->city, QStringLiteral("Baku"));
        QCOMPARE(historical::test::shownChildren<QLabel>(&screen, QStringLiteral("txFinalsLobbyOpponent")).size(), 7);
        QVERIFY(screen.startButton()->isEnabled());
        const QList<QComboBox*> tiers = historical::test::shownChildren<QComboBox>(&screen, QStringLiteral("txFinalsLobbyTier"));
        QCOMPARE(tiers.size(), 1);
        QStringList entries;
        for (int index = 0; index < tiers.first()->count(); ++index) {
            entries << tiers.first()->itemText(index);
        }
        QCOMPARE(entries,
            (QStringList { QStringLiteral("International (2)"), QStringLiteral("Regional (1)"),
                QStringLiteral("National / Open (3)") }));

        screen.selectFinalsTier(FinalsCompetitionTier::nationalOpen);
        QCOMPARE(screen.selectedCompetition(), std::optional(screen.tierCompetitions().first()));
        for (const FinalsCompetition& final : screen.tierCompetitions()) {
            if (final.city != QStringLiteral("Hannover")) {
                continue;
            }
            screen.selectCompetition(final);
            const QString prefix = final.title.contains(QStringLiteral("Club")) ? QStringLiteral("club") : QStringLiteral("spring");
            QCOMPARE(screen.opponents().size(), 7);
            for (const HistoricalFinalist& finalist : screen.opponents()) {
                QVERIFY2(finalist.name.startsWith(prefix), qPrintable(final.title + QLatin1Char(':') + finalist.name));
            }
        }

        // The women's pistol finals are all regional: the list offers that tier alone.
        TxFinalsLobbyScreen women(lobbyPlayer(training::EventType::airPistol10m, false), lobby.data.get());
        QVERIFY(tarvex::test::waitUntil([&] { return !women.isLoading(); }));
        QCOMPARE(women.selectedTier(), FinalsCompetitionTier::regional);
        women.selectFinalsTier(FinalsCompetitionTier::international);
        QVERIFY(!women.selectedCompetition());
        QVERIFY(women.opponents().isEmpty());
        QVERIFY(!women.startButton()->isEnabled());
    }

    // Search narrows the entries at every keystroke, in either case; a tap selects and closes.
    void thePickerFiltersAndATapSelects()
    {
        LobbyData lobby;
        TxFinalsLobbyScreen screen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(),
            [](qsizetype) -> qsizetype { return 0; });
        screen.resize(900, 1400);
        screen.show();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        screen.selectFinalsTier(FinalsCompetitionTier::nationalOpen);
        const QList<QPushButton*> field
            = historical::test::shownChildren<QPushButton>(&screen, QStringLiteral("txFinalsLobbyCompetition"));
        QCOMPARE(field.size(), 1);
        field.first()->click();
        CompetitionPickerSheet* sheet = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (sheet = screen.window()->findChild<CompetitionPickerSheet*>()) != nullptr; }));
        QCOMPARE(sheet->shownEntries().size(), 3);
        sheet->searchField()->setText(QStringLiteral("HANNOVER"));
        const QList<int> upper = sheet->shownEntries();
        sheet->searchField()->setText(QStringLiteral("hannover"));
        QCOMPARE(sheet->shownEntries(), upper);
        QCOMPARE(upper.size(), 2);
        const FinalsCompetition wanted = screen.tierCompetitions().at(upper.last());
        sheet->searchField()->setText(QStringLiteral("no such place"));
        QVERIFY(sheet->shownEntries().isEmpty());
        sheet->searchField()->setText(QStringLiteral("hannover"));
        const QList<QPushButton*> rows = historical::test::shownChildren<QPushButton>(sheet, QStringLiteral("competitionPickerEntry"));
        QCOMPARE(rows.size(), 2);
        rows.last()->click();
        QPointer<CompetitionPickerSheet> closing(sheet);
        QVERIFY(tarvex::test::waitUntil([&] { return screen.selectedCompetition() == std::optional(wanted); }));
        QVERIFY(tarvex::test::waitUntil([&] { return !closing || !closing->isVisible(); }));
    }

    // Without the data the lobby ends its loading on the empty state, its start disabled.
    void txFinalsWithoutDataShowsItsEmptyState()
    {
        LobbyData lobby(false);
        TxFinalsLobbyScreen screen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        screen.resize(900, 1400);
        screen.show();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        const QList<QPushButton*> field
            = historical::test::shownChildren<QPushButton>(&screen, QStringLiteral("txFinalsLobbyCompetition"));
        QCOMPARE(field.size(), 1);
        QCOMPARE(field.first()->text(), QStringLiteral("Competition\nNo competitions available"));
        QVERIFY(!field.first()->isEnabled());
        QVERIFY(!screen.startButton()->isEnabled());
        QVERIFY(historical::test::shownChildren<QLabel>(&screen, QStringLiteral("txFinalsLobbyOpponent")).isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_AcademyLobbies)
#include "tst_academy_lobbies.moc"
