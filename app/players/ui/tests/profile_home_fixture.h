#pragma once

#include "player_screen_fixture.h"
#include "players/ui/match_selector_screen.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/player_stats_screen.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/not_available_page.h"
#include "tests/support/test_registry.h"
#include "training/session.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tarvex::players::test
{

// The solo home of a stored player with the player screens put in, as the application starts them.
struct ProfileHomeFixture : PlayerScreenFixture {
    shell::ManualTicker ticker;
    // The pages the home opens, the fixture's own: the player screens, and what a test puts in.
    PlayerPages pages;

    ProfileHomeFixture()
        : PlayerScreenFixture(QSize(1280, 800))
    {
        registerPlayerScreens(tarvex::test::registry(), pages);
    }

    // A home of the player over the fixture's pages, not yet shown.
    players::ui::MatchSelectorScreen* homeOf(const Player& player)
    {
        players::ui::MatchSelectorScreen::Options options;
        options.ticker = &ticker;
        options.actions = actions;
        options.pages = &pages;
        return new players::ui::MatchSelectorScreen(player, std::nullopt, options);
    }

    // The home, its Player Options, then "View Profile"; the profile once its sessions are in.
    PlayerStatsScreen* viewProfile(const Player& player)
    {
        auto* home = homeOf(player);
        nav->push(home);
        if (!tarvex::test::waitUntil([&] { return home->cardPanel() != nullptr; })) {
            return nullptr;
        }
        QTest::mouseClick(home->playerButton(), Qt::LeftButton);
        if (!tarvex::test::waitUntil(
                [&] { return inOverlay(QStringLiteral("playerOptionsProfile")) != nullptr; })) {
            return nullptr;
        }
        QTest::mouseClick(inOverlay(QStringLiteral("playerOptionsProfile")), Qt::LeftButton);
        PlayerStatsScreen* profile = nullptr;
        tarvex::test::waitUntil([&] {
            profile = qobject_cast<PlayerStatsScreen*>(nav->top());
            return profile != nullptr && !profile->isLoading() && overlay() == nullptr;
        });
        return profile && !profile->isLoading() ? profile : nullptr;
    }

    static training::Shot matchShot(
        int score, double decimal, training::ShotType type = training::ShotType::match)
    {
        training::Shot shot;
        shot.score = score;
        shot.decimalScore = decimal;
        shot.type = type;
        return shot;
    }

    // A stored session of the player with one series of the given shots.
    training::Session session(const Player& player, training::MatchMode mode, training::TargetType target,
        double whole, double decimal, const QDateTime& start, QList<training::Shot> shots,
        QList<training::Shot> sighting = {})
    {
        training::Session s;
        s.playerId = player.id;
        s.matchType = mode;
        s.targetType = target;
        s.status = training::kSessionComplete;
        s.totalScore = whole;
        s.totalDecimalScore = decimal;
        s.startTime = start;
        training::Series series;
        series.sessionId = s.id;
        series.shots = std::move(shots);
        series.sightingShots = std::move(sighting);
        s.series = { series };
        saveSession(s);
        return s;
    }

    QString notAvailableText() const
    {
        auto* page = qobject_cast<shell::NotAvailablePage*>(nav->top());
        auto* text = page ? page->findChild<QLabel*>(QStringLiteral("notAvailableText")) : nullptr;
        return text ? text->text() : QString();
    }
};

} // namespace tarvex::players::test
