#pragma once

#include "modes/ui/historical/lobbies/opponent_lobby_frame.h"
#include "shell/ui/icon_kit.h"

#include <QColor>

namespace tarvex::historical
{

// One difficulty level of the Vidovu Rizod opponents, in display order.
struct ShadowLevelRow {
    QString level;
    QColor colour;
    shell::KitIcon sign;
    QString description;
};
const QList<ShadowLevelRow>& shadowLevelTable();
// The level's colour; blue for a level outside the table.
QColor shadowLevelColour(const QString& level);
// "<year> · <competition>, <city>" with the parts the entry has; empty when it has neither a
// competition nor a year.
QString opponentCompetitionLine(const HistoricalAthleteEntry& entry);

// The desktop Vidovu Rizod lobby: a difficulty level, an opponent of it drawn at once, another
// draw or the opponent browser with the level's favourites, and "START MATCH". The newest level's
// load wins however the reads finish.
class ShadowMatchLobbyScreen : public OpponentLobbyFrame
{
    Q_OBJECT

public:
    ShadowMatchLobbyScreen(players::Player player, CompetitionData* data, OpponentLobbyInputs inputs = {},
        const ModeHistoryHooks* history = nullptr);

    const QString& selectedLevel() const { return m_level; }
    const QList<HistoricalAthleteEntry>& opponents() const { return m_opponents; }
    const std::optional<HistoricalAthleteEntry>& selectedOpponent() const { return m_selected; }

    // Also the same level again: it loads anew and draws anew.
    void selectLevel(const QString& level);
    void pickRandomOpponent();
    // Completes when the browser closed.
    QCoro::Task<> openOpponentBrowser();
    // The set changes only after the write, and not at all when it failed.
    QCoro::Task<> toggleShadowFavourite(QString name, bool add) { return toggleFavourite(name, add); }

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    QVariantMap modeOptions() const override;
    FavoriteScope favouriteScope() const override;

    QCoro::Task<> reloadShadowOpponents();
    void addLevelField(QVBoxLayout* content);
    void addOpponentCard(QVBoxLayout* content);

    QString m_level = QStringLiteral("Beginner");
    QList<HistoricalAthleteEntry> m_opponents;
    std::optional<HistoricalAthleteEntry> m_selected;
};

} // namespace tarvex::historical
