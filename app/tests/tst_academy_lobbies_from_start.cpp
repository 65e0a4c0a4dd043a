#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/historical/historical_data_services.h"
#include "modes/historical/historical_queries.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lobbies/championship_sim_lobby_screen.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"
#include "modes/ui/historical/lobbies/shadow_finals_lobby_screen.h"
#include "modes/ui/historical/lobbies/shadow_match_lobby_screen.h"
#include "modes/ui/historical/lobbies/tx_finals_lobby_screen.h"
#include "modes/ui/historical/tests/shown_children.h"
#include "shell/service_locator.h"
#include "shell/ui/not_available_page.h"
#include "solo/views/home_screen.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"
#include "training/match_mode_titles.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "tests/support/window_contrast.h"

namespace tst_academy_lobbies_from_start
{

using namespace tarvex;
using namespace tarvex::academy;
using namespace tarvex::shell;
using namespace tarvex::players::ui;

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
Lobby* openLobby(tarvex::test::SoloTrainerApp& trainer, const QString& key,
    std::optional<players::Player>& player, const std::function<void()>& beforeDoors = {})
{
    // No lane runs here: the lane Academy goes into views nobody reads.
    lane_display::LaneModeViews laneViews;
    academy::registerAcademyScreens(tarvex::test::registry(), laneViews, trainer.pages);
    historical::registerHistoricalScreens(
        tarvex::test::registry(), laneViews, trainer.history, trainer.pages.home);
    MatchSelectorScreen* home = trainer.openSoloHome(beforeDoors);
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

QString shownLabel(QWidget* root, const QString& key)
{
    const QList<QLabel*> found = historical::test::shownChildren<QLabel>(root, key);
    return found.size() == 1 ? found.first()->text() : QStringLiteral("<%1 shown>").arg(found.size());
}

// Presses the gold-medalist picker's sort chips in turn, Most Recent and back to Highest Score; the
// texts of the sheet cut or unreadable on the way (the chosen chip is drawn differently) and the chips
// whose words read under 4.5 : 1 on their drawn face, empty when every state reads whole.
QStringList sortChipFaults(tarvex::test::SoloTrainerApp& trainer)
{
    QStringList faults;
    QWidget* sheet = nullptr;
    // The sheet shown now: an earlier one may linger, hidden, until it is deleted.
    tarvex::test::waitUntil([&] {
        const QList<QWidget*> shown = historical::test::shownChildren<QWidget>(
            &trainer.shown(), QStringLiteral("goldMedalistPicker"));
        sheet = shown.size() == 1 ? shown.first() : nullptr;
        return sheet != nullptr;
    });
    if (sheet == nullptr) {
        return { QStringLiteral("no picker") };
    }
    for (const QString& chip :
        { QString(), QStringLiteral("medalist_sort_recent"), QStringLiteral("medalist_sort_score") }) {
        if (!chip.isEmpty()) {
            auto* button = sheet->findChild<QPushButton*>(chip);
            if (button == nullptr) {
                return { QStringLiteral("no ") + chip };
            }
            QTest::mouseClick(button, Qt::LeftButton);
        }
        tarvex::test::spinFor(100);
        // Both chips read on what the window draws behind their words, the chosen one on its fill.
        for (const QString& each :
            { QStringLiteral("medalist_sort_recent"), QStringLiteral("medalist_sort_score") }) {
            auto* drawnChip = sheet->findChild<QPushButton*>(each);
            const QRect area = QRect(drawnChip->mapTo(&trainer.shown(), QPoint(0, 0)), drawnChip->size())
                                   .adjusted(4, 3, -4, -3);
            const QImage drawn = trainer.shown().grab(area).toImage();
            const double ratio = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
            if (ratio < 4.5) {
                faults << (chip.isEmpty() ? QStringLiteral("opened") : chip) + QStringLiteral(": ") + each
                        + (drawnChip->isChecked() ? QStringLiteral(" (chosen)") : QString())
                        + QStringLiteral(" reads at ") + QString::number(ratio, 'f', 2);
            }
        }
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(trainer.shown())) {
            if (fault.widget && sheet->isAncestorOf(fault.widget)) {
                faults << (chip.isEmpty() ? QStringLiteral("opened") : chip) + QStringLiteral(": ")
                        + fault.key + QStringLiteral(" ") + fault.detail;
            }
        }
    }
    return faults;
}

// Stars the first row of the open browser sheet, waits for the lobby's set to show it and closes the
// sheet; the starred name, empty when any step failed.
QString starFirstRow(tarvex::test::SoloTrainerApp& trainer, const QSet<QString>& favourites,
    const QString& rowName, const QString& nameKey, const QString& starKey)
{
    QWidget* row = nullptr;
    tarvex::test::waitUntil([&] {
        const QList<QWidget*> rows = trainer.shown().findChildren<QWidget*>(rowName);
        row = rows.isEmpty() ? nullptr : rows.first();
        return row != nullptr && row->isVisible();
    });
    if (row == nullptr) {
        return {};
    }
    // The sheet draws its own dark face: its title, counts and headers read on it.
    tarvex::test::spinFor(100);
    for (const tarvex::test::LayoutFault& fault : tarvex::test::readabilityFaults(trainer.shown())) {
        qWarning().noquote() << "unreadable:" << fault.key << fault.detail;
        return {};
    }
    const QString name = row->findChild<QLabel*>(nameKey)->text();
    QTest::mouseClick(row->findChild<QToolButton*>(starKey), Qt::LeftButton);
    if (!tarvex::test::waitUntil([&] { return favourites.contains(name); })) {
        return {};
    }
    tarvex::test::openOverlay(trainer.shown())->dismiss();
    if (!tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; })) {
        return {};
    }
    return name;
}

// START without the mode's engine opens "<mode> is not available yet." and stores no session; back
// in the lobby and with the engine, the shooting screen replaces it. That screen, or none.
solo::HomeScreen* startWithoutThenWithEngine(Navigator* nav, QWidget* lobby, QPushButton* start,
    training::MatchMode mode, const QString& database, historical::ModeHistoryHooks& history)
{
    const QString sessionsBefore = sessionCount(database);
    QTest::mouseClick(start, Qt::LeftButton);
    if (!tarvex::test::waitUntil([&] { return qobject_cast<NotAvailablePage*>(nav->top()) != nullptr; })
        || !showsText(nav->top(), training::matchModeTitle(mode) + QStringLiteral(" is not available yet."))
        || sessionCount(database) != sessionsBefore) {
        qWarning("no not-available page, or a session was stored");
        return nullptr;
    }
    nav->pop();
    if (!tarvex::test::waitUntil([&] { return nav->top() == lobby; })) {
        return nullptr;
    }
    history.setLobbyModeEngines({ mode });
    QTest::mouseClick(start, Qt::LeftButton);
    solo::HomeScreen* screen = nullptr;
    tarvex::test::waitUntil(
        [&] { return (screen = qobject_cast<solo::HomeScreen*>(nav->top())) != nullptr; });
    return screen;
}

QString favouriteRows(const QString& database)
{
    return tarvex::test::sqliteRead(database,
        QStringLiteral("SELECT opponent_name, event_type, difficulty_level FROM favorite_opponents "
                       "WHERE player_id = 'builtin-guest' ORDER BY id"));
}

} // namespace

class TstAcademyLobbiesFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
        // The next case opens its own home's database, not this one's.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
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
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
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

        // The tiers are under the "Difficulty Tier" drop-down: a tap opens it, a row chooses.
        QVERIFY(trainer.clickWhenShown(QStringLiteral("rankMeLobbyTier")));
        {
            auto* tierField
                = historical::test::shownChildren<QPushButton>(lobby, QStringLiteral("rankMeLobbyTier"))
                      .value(0);
            QVERIFY(tierField != nullptr);
            auto* tierMenu = tierField->findChild<QMenu*>(QStringLiteral("rankMeLobbyTierMenu"));
            QVERIFY(tierMenu != nullptr);
            QVERIFY(tarvex::test::waitUntil([&] { return tierMenu->isVisible(); }));
            QVERIFY(tierMenu->width() >= tierField->width());
            for (QLabel* text : tierMenu->findChildren<QLabel*>()) {
                QVERIFY2(text->width() >= text->fontMetrics().horizontalAdvance(text->text()),
                    qPrintable(text->text() + QStringLiteral(" in ") + QString::number(text->width())));
            }
        }
        QVERIFY(trainer.clickWhenShown(QStringLiteral("rankMeLobbyTierRow_Amateur")));
        QCOMPARE(lobby->selectedLevel(), std::optional<QString>(QStringLiteral("Amateur")));
        const QList<QLabel*> count
            = historical::test::shownChildren<QLabel>(lobby, QStringLiteral("rankMeLobbyCount"));
        QCOMPARE(count.size(), 1);
        QVERIFY2(count.first()->text().startsWith(QString::number(lobby->athleteCount())
                     + QStringLiteral(" athletes in Amateur tier (score range: ")),
            qPrintable(count.first()->text()));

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
        trainer.history.setLobbyModeEngines({ training::MatchMode::rankMe });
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
            historical::test::shownChildren<QFrame>(lobby, QStringLiteral("txFinalsLobbyOpponent")).size(),
            7);
        QVERIFY(showsText(lobby, QStringLiteral("YOUR 7 OPPONENTS")));
        // Each finalist's total, in the digital face, stands at least as tall as the name beside it.
        for (QFrame* row :
            historical::test::shownChildren<QFrame>(lobby, QStringLiteral("txFinalsLobbyOpponent"))) {
            auto* total = row->findChild<QLabel*>(QStringLiteral("txFinalsLobbyOpponentTotal"));
            auto* name = row->findChild<QLabel*>(QStringLiteral("txFinalsLobbyOpponentName"));
            QVERIFY(total != nullptr && name != nullptr);
            QCOMPARE(total->fontInfo().family(), QStringLiteral("Iceland"));
            const int figures = QFontMetrics(total->font()).tightBoundingRect(total->text()).height();
            const int capitals = QFontMetrics(name->font()).tightBoundingRect(QStringLiteral("H")).height();
            QVERIFY2(figures >= capitals,
                qPrintable(
                    QStringLiteral("%1: %2 px against %3 px").arg(total->text()).arg(figures).arg(capitals)));
        }
        QVERIFY(lobby->startButton()->isEnabled());

        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<NotAvailablePage*>(nav->top()) != nullptr; }));
        QVERIFY(showsText(nav->top(), QStringLiteral("TX Finals is not available yet.")));
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == lobby; }));

        trainer.history.setLobbyModeEngines({ training::MatchMode::txFinalsComp });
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
        // The chosen competition's tier chip reads on its tint: its text at 4.5 : 1 against the tier's
        // colour at 30 / 255 over the page, International's purple included.
        const QList<QLabel*> tierChip
            = historical::test::shownChildren<QLabel>(lobby, QStringLiteral("championshipSimTier"));
        QCOMPARE(tierChip.size(), 1);
        QCOMPARE(tierChip.first()->text(), QStringLiteral("INTERNATIONAL"));
        {
            static const QRegularExpression ink(QStringLiteral("(?:^|[ ;])color: (#[0-9a-fA-F]{6})"));
            static const QRegularExpression tint(
                QStringLiteral("background: rgba\\((\\d+), (\\d+), (\\d+), (\\d+)\\)"));
            const QString style = tierChip.first()->styleSheet();
            const QRegularExpressionMatch inkMatch = ink.match(style);
            const QRegularExpressionMatch tintMatch = tint.match(style);
            QVERIFY2(inkMatch.hasMatch() && tintMatch.hasMatch(), qPrintable(style));
            const QColor face
                = shell::shownFace(QColor(tintMatch.captured(1).toInt(), tintMatch.captured(2).toInt(),
                                       tintMatch.captured(3).toInt(), tintMatch.captured(4).toInt()),
                    shell::palette::background);
            const double a = tarvex::test::relativeLuminance(QColor(inkMatch.captured(1))) + 0.05;
            const double b = tarvex::test::relativeLuminance(face) + 0.05;
            QVERIFY2(std::max(a, b) / std::min(a, b) >= 4.5,
                qPrintable(inkMatch.captured(1) + QStringLiteral(" on ") + face.name()));
        }

        // The age segments chosen each in turn, and back to the first one chosen: every segment's words
        // read on what the window draws behind them, the chosen one's on its fill, once the lobby has
        // faded in.
        {
            QVERIFY(tarvex::test::waitUntil([&] { return lobby->fadeValue() == 1.0; }));
            const auto segments = [&] {
                QList<QPushButton*> found;
                for (QPushButton* button : historical::test::shownChildren<QPushButton>(lobby, QString())) {
                    if (button->objectName().startsWith(QStringLiteral("championshipSimAge_"))) {
                        found << button;
                    }
                }
                return found;
            };
            QStringList keys;
            QString chosenFirst;
            for (QPushButton* segment : segments()) {
                keys << segment->objectName();
                if (segment->isChecked()) {
                    chosenFirst = segment->objectName();
                }
            }
            QVERIFY(keys.size() >= 2);
            QVERIFY(!chosenFirst.isEmpty());
            QStringList faults;
            for (const QString& key : std::as_const(keys) + QStringList { chosenFirst }) {
                QPushButton* choice = historical::test::shownChildren<QPushButton>(lobby, key).value(0);
                QVERIFY(choice);
                QTest::mouseClick(choice, Qt::LeftButton);
                tarvex::test::spinFor(50);
                for (QPushButton* segment : segments()) {
                    QCOMPARE(segment->isChecked(), segment->objectName() == key);
                    const QRect area = QRect(segment->mapTo(&trainer.shown(), QPoint(0, 0)), segment->size())
                                           .adjusted(4, 3, -4, -3);
                    // The window drawn whole: the page sits under its own drawing effect.
                    const QImage drawn = trainer.shown().grab().toImage().copy(area);
                    const double ratio = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
                    if (ratio < 4.5) {
                        faults << key + QStringLiteral(" chosen: ") + segment->objectName()
                                + QStringLiteral(" reads at ") + QString::number(ratio, 'f', 2);
                    }
                }
            }
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            QCOMPARE(lobby->selectedCompetition()->id, id);
        }

        // The competition picker opens on its own dark face: its title, headings and entries read on it
        // (under the light theme they lay white and amber on a white page).
        {
            trainer.shown().resize(1280, 800);
            tarvex::test::spinFor(300);
            const QList<QPushButton*> field
                = historical::test::shownChildren<QPushButton>(lobby, QStringLiteral("championshipSimCompetition"));
            QCOMPARE(field.size(), 1);
            QTest::mouseClick(field.first(), Qt::LeftButton);
            QVERIFY(tarvex::test::waitUntil([&] {
                return !historical::test::shownChildren<QPushButton>(&trainer.shown(), QStringLiteral("competitionPickerEntry"))
                            .isEmpty();
            }));
            tarvex::test::spinFor(400);
            QStringList unreadable;
            for (const tarvex::test::LayoutFault& fault : tarvex::test::readabilityFaults(trainer.shown())) {
                unreadable << fault.detail;
            }
            QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
            tarvex::test::openOverlay(trainer.shown())->dismiss();
            QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        }
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<NotAvailablePage*>(nav->top()) != nullptr; }));
        QVERIFY(showsText(nav->top(), QStringLiteral("Championship Sim is not available yet.")));
        nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return nav->top() == lobby; }));

        trainer.history.setLobbyModeEngines({ training::MatchMode::championshipSim });
        QTest::mouseClick(lobby->startButton(), Qt::LeftButton);
        solo::HomeScreen* screen = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (screen = qobject_cast<solo::HomeScreen*>(nav->top())) != nullptr; }));
        const training::SessionTimingPreset& preset = screen->controller().preset();
        QCOMPARE(preset.mode, training::MatchMode::championshipSim);
        QCOMPARE(preset.modeOptions.value(QStringLiteral("competitionId")).toString(), id);
        QCOMPARE(preset.modeOptions.value(QStringLiteral("eventGroup")).toString(), group);
    }

    // A woman in 10 m air rifle: the ARW Beginner opponents with one already drawn, the closed field
    // and the menu counting them, a browser star stored under the level, and the start handing the
    // opponent over in its map form.
    void theVidovuRizodLobbyHandsItsOpponentToTheShootingScreen()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        std::optional<players::Player> guest;
        auto* lobby = openLobby<historical::ShadowMatchLobbyScreen>(trainer, QStringLiteral("shadowMatch"),
            guest, [] { tarvex::test::storeGuestAs(false, QStringLiteral("airRifle10m")); });
        QVERIFY(lobby);
        Navigator* nav = trainer.nav;
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        const int hubDepth = nav->depth() - 1;
        QCOMPARE(lobby->eventGroup(), QStringLiteral("ARW"));
        QCOMPARE(lobby->selectedLevel(), QStringLiteral("Beginner"));
        QVERIFY(lobby->selectedOpponent());
        const QString count = QString::number(lobby->opponents().size());
        QVERIFY(lobby->opponents().size() > 1);
        QVERIFY(lobby->opponents().contains(*lobby->selectedOpponent()));
        QCOMPARE(shownLabel(lobby, QStringLiteral("shadowMatchLobbyLevelText")),
            QStringLiteral("Beginner (") + count + QLatin1Char(')'));
        QCOMPARE(shownLabel(lobby, QStringLiteral("shadowMatchLobbyName")), lobby->selectedOpponent()->name);
        // The closed Difficulty field and its rows read on their faces.
        const QList<QPushButton*> levelField
            = historical::test::shownChildren<QPushButton>(lobby, QStringLiteral("shadowMatchLobbyLevel"));
        QCOMPARE(levelField.size(), 1);
        QVERIFY2(tarvex::test::drawnContrast(*levelField.first()) >= 4.5,
            qPrintable(QString::number(tarvex::test::drawnContrast(*levelField.first()))));
        QVERIFY(trainer.clickWhenShown(QStringLiteral("shadowMatchLobbyLevel")));
        QMenu* menu = lobby->findChild<QMenu*>(QStringLiteral("shadowMatchLobbyLevelMenu"));
        QVERIFY(menu);
        QVERIFY(tarvex::test::waitUntil([&] { return menu->isVisible(); }));
        // The popup is as wide as its field and every row's texts are drawn whole.
        QVERIFY2(menu->width() >= levelField.first()->width(), qPrintable(QString::number(menu->width())));
        for (QPushButton* row : menu->findChildren<QPushButton*>()) {
            QVERIFY2(tarvex::test::drawnContrast(*row) >= 4.5, qPrintable(row->objectName()));
            for (QLabel* text : row->findChildren<QLabel*>()) {
                QVERIFY2(text->width() >= text->fontMetrics().horizontalAdvance(text->text()),
                    qPrintable(text->text() + QStringLiteral(" in ") + QString::number(text->width())));
            }
        }
        QStringList counted;
        for (QLabel* description :
            menu->findChildren<QLabel*>(QStringLiteral("shadowMatchLobbyLevelRowDescription"))) {
            if (description->text().contains(QStringLiteral("athletes)"))) {
                counted << description->text();
            }
        }
        QCOMPARE(counted,
            QStringList { QStringLiteral("Club-level shooters (") + count + QStringLiteral(" athletes)") });
        // The same level chosen again loads it anew.
        auto* beginner = menu->findChild<QPushButton*>(QStringLiteral("shadowMatchLobbyLevelRow_Beginner"));
        QVERIFY(beginner);
        QPointer<QMenu> closing(menu);
        QTest::mouseClick(beginner, Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return !closing || !closing->isVisible(); }));
        QVERIFY(tarvex::test::waitUntil([&] { return !lobby->isLoading() && lobby->selectedOpponent(); }));
        QCOMPARE(lobby->selectedLevel(), QStringLiteral("Beginner"));

        // The field of the newest redraw; the earlier ones wait for their deletion.
        const QList<QPushButton*> opponentField
            = historical::test::shownChildren<QPushButton>(lobby, QStringLiteral("shadowMatchLobbyOpponent"));
        QCOMPARE(opponentField.size(), 1);
        QTest::mouseClick(opponentField.first(), Qt::LeftButton);
        const QString starred = starFirstRow(trainer, lobby->favouriteNames(), QStringLiteral("opponentRow"),
            QStringLiteral("opponent_row_name"), QStringLiteral("opponent_row_star"));
        QVERIFY(!starred.isEmpty());
        QVERIFY2(QFileInfo::exists(database), qPrintable(database));
        QCOMPARE(favouriteRows(database), starred + QStringLiteral("|ARW|Beginner"));

        const historical::HistoricalAthleteEntry opponent = *lobby->selectedOpponent();
        solo::HomeScreen* screen = startWithoutThenWithEngine(
            nav, lobby, lobby->startButton(), training::MatchMode::shadowMatch, database, trainer.history);
        QVERIFY(screen);
        QCOMPARE(nav->depth(), hubDepth + 1);
        const training::SessionTimingPreset& preset = screen->controller().preset();
        QCOMPARE(preset.mode, training::MatchMode::shadowMatch);
        QCOMPARE(preset.eventType, std::optional(training::EventType::airRifle10m));
        const QVariantMap sent = preset.modeOptions.value(QStringLiteral("shadowOpponent")).toMap();
        QCOMPARE(sent.value(QStringLiteral("name")).toString(), opponent.name);
        QCOMPARE(sent.value(QStringLiteral("total")).toString(), opponent.total);
        QCOMPARE(sent.value(QStringLiteral("series")).toList().size(), opponent.series.size());
        QCOMPARE(sent.value(QStringLiteral("shots")).toList().size(), opponent.shots.size());
        QCOMPARE(preset.modeOptions.value(QStringLiteral("difficultyLevel")).toString(),
            QStringLiteral("Beginner"));
        QCOMPARE(preset.modeOptions.value(QStringLiteral("eventGroup")).toString(), QStringLiteral("ARW"));
        nav->pop();
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<AcademyHubPage*>(nav->top()) != nullptr; }));
    }

    // A man in 10 m air pistol (the hub offers its tiles to the 10 m events only): the APM gold medalists of
    // the first tier that has any, one drawn, a star stored under the tier's key, and the start handing the
    // medalist and the tier over.
    void theRizuroVorizeLobbyHandsItsGoldMedalistToTheShootingScreen()
    {
        tarvex::test::SoloTrainerApp trainer(QSize(1200, 800));
        std::optional<players::Player> guest;
        auto* lobby = openLobby<historical::ShadowFinalsLobbyScreen>(trainer, QStringLiteral("shadowFinals"),
            guest, [] { tarvex::test::storeGuestAs(true, QStringLiteral("airPistol10m")); });
        QVERIFY(lobby);
        Navigator* nav = trainer.nav;
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QCOMPARE(lobby->eventGroup(), QStringLiteral("APM"));
        historical::CompetitionData& data
            = tarvex::test::registry().lookup<historical::HistoricalDataServices>()->training();
        const historical::FinalsCompetitionTier tier = historical::firstTierWithGoldMedalists(
            historical::goldMedalistCountsByTier(data, QStringLiteral("APM")));
        QCOMPARE(lobby->selectedTier(), tier);
        QCOMPARE(lobby->tierMedalists(), historical::goldMedalists(data, QStringLiteral("APM"), tier));
        QVERIFY(lobby->selectedMedalist());
        QCOMPARE(lobby->startButton()->text(), QStringLiteral("START RIZURO VORIZE"));
        QVERIFY(lobby->startButton()->isEnabled());
        // Every tier tab reads on its face, the chosen one and the others.
        int tabs = 0;
        for (QPushButton* tab : lobby->findChildren<QPushButton*>()) {
            if (tab->objectName().startsWith(QStringLiteral("shadowFinalsLobbyTier_")) && tab->isEnabled()) {
                ++tabs;
                const double contrast = tarvex::test::drawnContrast(*tab);
                QVERIFY2(contrast >= 4.5,
                    qPrintable(tab->objectName() + QStringLiteral(": ") + QString::number(contrast)));
            }
        }
        QVERIFY(tabs > 0);
        // And the whole lobby, its START and Browse among them, at both desktop sizes.
        const QString unreadable
            = tarvex::test::lowContrastTextsAtDesktopSizes(trainer.shown()).join(QLatin1Char('\n'));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));

        QVERIFY(trainer.clickWhenShown(QStringLiteral("shadowFinalsLobbyBrowse")));
        const QString starred = starFirstRow(trainer, lobby->favouriteNames(), QStringLiteral("medalistRow"),
            QStringLiteral("medalist_row_name"), QStringLiteral("medalist_row_star"));
        QVERIFY(!starred.isEmpty());
        // Opened again from the rebuilt lobby, its sort chips read whole in either order.
        QList<QPushButton*> browse;
        QVERIFY(tarvex::test::waitUntil([&] {
            browse = historical::test::shownChildren<QPushButton>(
                lobby, QStringLiteral("shadowFinalsLobbyBrowse"));
            return browse.size() == 1;
        }));
        QTest::mouseClick(browse.first(), Qt::LeftButton);
        const QString cut = sortChipFaults(trainer).join(QLatin1Char('\n'));
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        tarvex::test::openOverlay(trainer.shown())->dismiss();
        QVERIFY(
            tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        QCOMPARE(favouriteRows(database),
            starred + QStringLiteral("|APM|shadow_finals:") + historical::toStoredName(tier));

        const historical::HistoricalFinalist medalist = *lobby->selectedMedalist();
        solo::HomeScreen* screen = startWithoutThenWithEngine(
            nav, lobby, lobby->startButton(), training::MatchMode::shadowFinals, database, trainer.history);
        QVERIFY(screen);
        const training::SessionTimingPreset& preset = screen->controller().preset();
        QCOMPARE(preset.mode, training::MatchMode::shadowFinals);
        QCOMPARE(preset.eventType, std::optional(training::EventType::airPistol10m));
        const QVariantMap sent = preset.modeOptions.value(QStringLiteral("shadowFinalsOpponent")).toMap();
        QCOMPARE(sent.value(QStringLiteral("name")).toString(), medalist.name);
        QCOMPARE(sent.value(QStringLiteral("total_numeric")).toDouble(), medalist.totalNumeric);
        QCOMPARE(sent.value(QStringLiteral("shots")).toList().size(), 24);
        QCOMPARE(preset.modeOptions.value(QStringLiteral("shadowFinalsTier")).toString(),
            historical::toStoredName(tier));
        QCOMPARE(preset.modeOptions.value(QStringLiteral("eventGroup")).toString(), QStringLiteral("APM"));
        nav->pop();
        QVERIFY(
            tarvex::test::waitUntil([&] { return qobject_cast<AcademyHubPage*>(nav->top()) != nullptr; }));
    }
};

TARVEX_TEST_MAIN(TstAcademyLobbiesFromStart)
} // namespace tst_academy_lobbies_from_start
#include "tst_academy_lobbies_from_start.moc"
