#pragma once

#include "modes/historical/historical_queries.h"
#include "modes/ui/historical/lobbies/academy_lobby_frame.h"

#include <map>
#include <optional>

namespace tarvex::historical
{

// The desktop TX Finals lobby: a tier, one real final of it, its seven finalists and "ENTER FINALS".
class TxFinalsLobbyScreen : public AcademyLobbyFrame
{
    Q_OBJECT

public:
    TxFinalsLobbyScreen(players::Player player, CompetitionData* data,
        RandomIndex random = unseededRandomIndex(), const ModeHistoryHooks* history = nullptr);

    FinalsCompetitionTier selectedTier() const { return m_tier; }
    const std::optional<FinalsCompetition>& selectedCompetition() const { return m_selected; }
    const QList<HistoricalFinalist>& opponents() const { return m_opponents; }
    QList<FinalsCompetition> tierCompetitions() const;

    void selectFinalsTier(FinalsCompetitionTier tier);
    void selectCompetition(const FinalsCompetition& competition);
    // The competition field's picker; completes when it closed.
    QCoro::Task<> openPicker();

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    QVariantMap modeOptions() const override;
    // One of the seven: the seat's badge, the nation, the name and the qualification total.
    QWidget* opponentRow(int position, const HistoricalFinalist& finalist) const;

    RandomIndex m_random;
    std::map<FinalsCompetitionTier, QList<FinalsCompetition>> m_byTier;
    FinalsCompetitionTier m_tier = FinalsCompetitionTier::international;
    std::optional<FinalsCompetition> m_selected;
    QList<HistoricalFinalist> m_opponents;
};

// "Aug 2019" of "2019-08-31"; a text without "-" unchanged; a month outside 1 to 12 gives " 2019".
QString monthYearLabel(const QString& date);

} // namespace tarvex::historical
