#pragma once

#include "modes/ui/historical/lobbies/opponent_lobby_frame.h"

#include <map>

namespace tarvex::historical
{

// "International", "Regional" or "National": how the lobby names a tier.
QString shadowFinalsTierLabel(FinalsCompetitionTier tier);

// The desktop Rizuro Vorize lobby: three tier chips with their gold medalists, one of the tier drawn
// at once, another draw or the gold-medalist browser with the tier's favourites, and
// "START RIZURO VORIZE". The newest tier's load wins however the reads finish.
class ShadowFinalsLobbyScreen : public OpponentLobbyFrame
{
    Q_OBJECT

public:
    ShadowFinalsLobbyScreen(players::Player player, CompetitionData* data, OpponentLobbyInputs inputs = {},
        const ModeHistoryHooks* history = nullptr);

    FinalsCompetitionTier selectedTier() const { return m_tier; }
    const std::map<FinalsCompetitionTier, int>& tierCounts() const { return m_counts; }
    const QList<HistoricalFinalist>& tierMedalists() const { return m_medalists; }
    const std::optional<HistoricalFinalist>& selectedMedalist() const { return m_selected; }

    // Another tier with gold medalists loads it; the selected one, or one without any, does nothing.
    void selectFinalsTierChip(FinalsCompetitionTier tier);
    void pickRandomMedalist();
    // Completes when the browser closed.
    QCoro::Task<> openGoldMedalistBrowser();
    // The set changes only after the write, and not at all when it failed.
    QCoro::Task<> toggleFinalsFavourite(QString name, bool add) { return toggleFavourite(name, add); }

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    QVariantMap modeOptions() const override;
    FavoriteScope favouriteScope() const override;

    QCoro::Task<> reloadGoldMedalists();
    void addMedalistCard(QVBoxLayout* content);
    int countOf(FinalsCompetitionTier tier) const;

    FinalsCompetitionTier m_tier = FinalsCompetitionTier::international;
    std::map<FinalsCompetitionTier, int> m_counts;
    QList<HistoricalFinalist> m_medalists;
    std::optional<HistoricalFinalist> m_selected;
};

} // namespace tarvex::historical
