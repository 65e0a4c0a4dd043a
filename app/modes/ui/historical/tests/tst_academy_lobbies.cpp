#include "modes/historical/chooser_loads.h"
#include "modes/historical/tests/historical_fixture.h"
#include "modes/ui/historical/lobbies/championship_sim_lobby_screen.h"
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

qsizetype firstIndex(qsizetype)
{
    return 0;
}

// Shows the lobby as the hub would and waits for its load.
template <typename Lobby> bool showLoaded(Lobby& screen)
{
    screen.resize(900, 1400);
    screen.show();
    return tarvex::test::waitUntil([&] { return !screen.isLoading(); });
}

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
        QTest::newRow("air pistol woman")
            << training::EventType::airPistol10m << false << QStringLiteral("APW");
        QTest::newRow("25 m pistol man")
            << training::EventType::sportsPistol25m << true << QStringLiteral("APM");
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
        auto* screen
            = new RankMeLobbyScreen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        std::unique_ptr<QWidget> owner(screen);
        QVERIFY(screen->isLoading());
        QCOMPARE(screen->findChildren<QProgressBar*>(QStringLiteral("academyLobbyLoading")).size(), 1);
        QVERIFY(!screen->startButton()->isEnabled());
        screen->resize(900, 1200);
        screen->show();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(historical::test::shownChildren<QProgressBar>(screen, QStringLiteral("academyLobbyLoading"))
                     .size(),
            0);
        QCOMPARE(screen->selectedLevel(), std::optional<QString>(QStringLiteral("Beginner")));
        QCOMPARE(screen->athleteCount(), 0);
        QVERIFY(!screen->startButton()->isEnabled());
        const QList<QPushButton*> champion = historical::test::shownChildren<QPushButton>(
            screen, QStringLiteral("rankMeLobbyTier_Champion"));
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
        TxFinalsLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(), firstIndex);
        QVERIFY(showLoaded(screen));
        QCOMPARE(screen.selectedTier(), FinalsCompetitionTier::international);
        QCOMPARE(screen.selectedCompetition()->city, QStringLiteral("Baku"));
        QCOMPARE(
            historical::test::shownChildren<QLabel>(&screen, QStringLiteral("txFinalsLobbyOpponent")).size(),
            7);
        QVERIFY(screen.startButton()->isEnabled());
        const QList<QComboBox*> tiers
            = historical::test::shownChildren<QComboBox>(&screen, QStringLiteral("txFinalsLobbyTier"));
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
            const QString prefix = final.title.contains(QStringLiteral("Club")) ? QStringLiteral("club")
                                                                                : QStringLiteral("spring");
            QCOMPARE(screen.opponents().size(), 7);
            for (const HistoricalFinalist& finalist : screen.opponents()) {
                QVERIFY2(finalist.name.startsWith(prefix),
                    qPrintable(final.title + QLatin1Char(':') + finalist.name));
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
        TxFinalsLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(), firstIndex);
        QVERIFY(showLoaded(screen));
        screen.selectFinalsTier(FinalsCompetitionTier::nationalOpen);
        const QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("txFinalsLobbyCompetition"));
        QCOMPARE(field.size(), 1);
        field.first()->click();
        CompetitionPickerSheet* sheet = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (sheet = screen.window()->findChild<CompetitionPickerSheet*>()) != nullptr; }));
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
        const QList<QPushButton*> rows
            = historical::test::shownChildren<QPushButton>(sheet, QStringLiteral("competitionPickerEntry"));
        QCOMPARE(rows.size(), 2);
        rows.last()->click();
        QPointer<CompetitionPickerSheet> closing(sheet);
        QVERIFY(
            tarvex::test::waitUntil([&] { return screen.selectedCompetition() == std::optional(wanted); }));
        QVERIFY(tarvex::test::waitUntil([&] { return !closing || !closing->isVisible(); }));
    }

    // Without the data the lobby ends its loading on the empty state, its start disabled.
    void txFinalsWithoutDataShowsItsEmptyState()
    {
        LobbyData lobby(false);
        TxFinalsLobbyScreen screen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        QVERIFY(showLoaded(screen));
        const QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("txFinalsLobbyCompetition"));
        QCOMPARE(field.size(), 1);
        QCOMPARE(field.first()->text(), QStringLiteral("Competition\nNo competitions available"));
        QVERIFY(!field.first()->isEnabled());
        QVERIFY(!screen.startButton()->isEnabled());
        QVERIFY(historical::test::shownChildren<QLabel>(&screen, QStringLiteral("txFinalsLobbyOpponent"))
                    .isEmpty());
    }

    void competitionTierColourFollowsItsFirstRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("olympic international")
            << QStringLiteral("Olympic Games") << QStringLiteral("international") << QStringLiteral("senior")
            << QStringLiteral("INTERNATIONAL") << QColor(0xFF, 0xC1, 0x07);
        QTest::newRow("continental junior")
            << QStringLiteral("Cup") << QStringLiteral("continental") << QStringLiteral("junior")
            << QStringLiteral("CONTINENTAL JUNIOR") << QColor(0x21, 0x96, 0xF3);
        QTest::newRow("regional junior")
            << QStringLiteral("Cup") << QStringLiteral("regional") << QStringLiteral("junior")
            << QStringLiteral("REGIONAL") << QColor(0x00, 0x96, 0x88);
        QTest::newRow("regional senior")
            << QStringLiteral("Cup") << QStringLiteral("regional") << QStringLiteral("senior")
            << QStringLiteral("REGIONAL") << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("unknown category")
            << QStringLiteral("Cup") << QStringLiteral("club") << QStringLiteral("senior")
            << QStringLiteral("CLUB") << QColor(0x9E, 0x9E, 0x9E);
        QTest::newRow("unknown category junior")
            << QStringLiteral("Cup") << QStringLiteral("club") << QStringLiteral("junior")
            << QStringLiteral("CLUB") << QColor(0x00, 0x96, 0x88);
    }

    void competitionTierColourFollowsItsFirstRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, age);
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        ChampSimCompetition competition;
        competition.name = name;
        competition.category = category;
        competition.ageGroup = age;
        QCOMPARE(champSimTierLabel(competition), label);
        QCOMPARE(competitionTierColour(competition), colour);
    }

    // Counts follow the other filter; a filter leaving nothing keeps the last choice, which can still
    // be entered; the picker's sections carry their shown counts and an emptied one disappears.
    void championshipSimFiltersKeepTheLastChoice()
    {
        LobbyData lobby;
        ChampionshipSimLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        QVERIFY(showLoaded(screen));
        const auto buttonText = [&](const QString& key) {
            const QList<QPushButton*> found = historical::test::shownChildren<QPushButton>(&screen, key);
            return found.size() == 1 ? found.first()->text() : QStringLiteral("<missing>");
        };
        const auto categoryTexts = [&] {
            QStringList texts;
            for (QComboBox* box : historical::test::shownChildren<QComboBox>(
                     &screen, QStringLiteral("championshipSimCategory"))) {
                for (int index = 0; index < box->count(); ++index) {
                    texts << box->itemText(index);
                }
            }
            return texts;
        };
        QCOMPARE(buttonText(QStringLiteral("championshipSimAge_All")), QStringLiteral("All (2)"));
        QCOMPARE(buttonText(QStringLiteral("championshipSimAge_senior")), QStringLiteral("Seniors (1)"));
        QCOMPARE(categoryTexts(),
            (QStringList { QStringLiteral("All (2)"), QStringLiteral("International (1)"),
                QStringLiteral("Continental (0)"), QStringLiteral("Regional (0)"),
                QStringLiteral("National (1)") }));
        QCOMPARE(screen.selectedCompetition()->id, QStringLiteral("c1"));
        QCOMPARE(screen.competitorCount(), 2);
        QVERIFY(screen.startButton()->isEnabled());

        screen.setAgeFilter(QStringLiteral("junior"));
        QCOMPARE(categoryTexts().at(4), QStringLiteral("National (0)"));
        screen.setCategoryFilter(QStringLiteral("National"));
        QVERIFY(screen.visibleCompetitions().isEmpty());
        QCOMPARE(screen.selectedCompetition()->id, QStringLiteral("c1"));
        QVERIFY(screen.startButton()->isEnabled());
        screen.setAgeFilter(QStringLiteral("senior"));
        QCOMPARE(screen.selectedCompetition()->id, QStringLiteral("c2"));
        QCOMPARE(screen.competitorCount(), 1);

        screen.setCategoryFilter(QStringLiteral("All"));
        screen.setAgeFilter(QStringLiteral("All"));
        const ChampSimCompetition second = screen.visibleCompetitions().at(1);
        const QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("championshipSimCompetition"));
        QCOMPARE(field.size(), 1);
        field.first()->click();
        CompetitionPickerSheet* sheet = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (sheet = screen.window()->findChild<CompetitionPickerSheet*>()) != nullptr; }));
        const auto headings = [&] {
            QStringList texts;
            for (QLabel* label :
                historical::test::shownChildren<QLabel>(sheet, QStringLiteral("competitionPickerHeading"))) {
                texts << label->text();
            }
            return texts;
        };
        QCOMPARE(headings(),
            (QStringList { champSimTierLabel(screen.visibleCompetitions().at(0)) + QStringLiteral(" (1)"),
                champSimTierLabel(second) + QStringLiteral(" (1)") }));
        sheet->searchField()->setText(second.city.toUpper());
        QCOMPARE(headings(), QStringList { champSimTierLabel(second) + QStringLiteral(" (1)") });
        const QList<QPushButton*> rows
            = historical::test::shownChildren<QPushButton>(sheet, QStringLiteral("competitionPickerEntry"));
        QCOMPARE(rows.size(), 1);
        rows.first()->click();
        QVERIFY(
            tarvex::test::waitUntil([&] { return screen.selectedCompetition() == std::optional(second); }));
    }

    // Without the data: counts of 0, no choice, the start disabled.
    void championshipSimWithoutDataShowsItsEmptyState()
    {
        LobbyData lobby(false);
        ChampionshipSimLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        QVERIFY(showLoaded(screen));
        QVERIFY(!screen.selectedCompetition());
        QVERIFY(!screen.startButton()->isEnabled());
        const QList<QPushButton*> all
            = historical::test::shownChildren<QPushButton>(&screen, QStringLiteral("championshipSimAge_All"));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first()->text(), QStringLiteral("All (0)"));
        const QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("championshipSimCompetition"));
        QCOMPARE(field.first()->text(), QStringLiteral("Competition\nSelect a competition ▾"));
    }

    // Sections in the order their label first occurs; inside one, the newest date first.
    void sectionsFollowFirstOccurrenceAndNewestFirst()
    {
        const auto competition = [](const QString& id, const QString& category, const QString& date) {
            ChampSimCompetition made;
            made.id = id;
            made.category = category;
            made.date = date;
            return made;
        };
        const auto sections = groupCompetitionsByTierLabel(
            { competition(QStringLiteral("a"), QStringLiteral("national"), QStringLiteral("2019-01-01")),
                competition(QStringLiteral("b"), QStringLiteral("regional"), QStringLiteral("2018-05-05")),
                competition(QStringLiteral("c"), QStringLiteral("national"), QStringLiteral("2023-02-02")),
                competition(QStringLiteral("d"), QStringLiteral("regional"), QStringLiteral("2024")) });
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(0).first, QStringLiteral("NATIONAL / OPEN"));
        QCOMPARE(sections.at(1).first, QStringLiteral("REGIONAL"));
        QStringList ids;
        for (const auto& [key, competitions] : sections) {
            for (const ChampSimCompetition& member : competitions) {
                ids << member.id;
            }
        }
        QCOMPARE(ids,
            (QStringList {
                QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("b") }));
    }
};

TARVEX_TEST_MAIN(tst_AcademyLobbies)
#include "tst_academy_lobbies.moc"
