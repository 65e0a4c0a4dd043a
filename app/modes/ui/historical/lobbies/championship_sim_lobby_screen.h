#pragma once

#include "modes/ui/historical/lobbies/academy_lobby_frame.h"

#include <optional>

namespace tarvex::historical
{

// The desktop Championship Sim lobby: the group's competitions filtered by age group and category,
// the chosen one's qualification field and "ENTER COMPETITION".
class ChampionshipSimLobbyScreen : public AcademyLobbyFrame
{
    Q_OBJECT

public:
    ChampionshipSimLobbyScreen(
        players::Player player, CompetitionData* data, const ModeHistoryHooks* history = nullptr);

    const std::optional<ChampSimCompetition>& selectedCompetition() const { return m_selected; }
    int competitorCount() const { return m_competitorCount; }
    const QList<ChampSimCompetition>& visibleCompetitions() const { return m_visible; }

    void setAgeFilter(const QString& key);
    void setCategoryFilter(const QString& category);
    void selectCompetition(const ChampSimCompetition& competition);
    QCoro::Task<> openPicker();

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    QVariantMap modeOptions() const override;

    void applyLobbyFilters();
    int countFor(const QString& category, const QString& age) const;
    int fieldSize(const ChampSimCompetition& competition) const;

    QList<ChampSimCompetition> m_all;
    QList<ChampSimCompetition> m_visible;
    QString m_category = QStringLiteral("All");
    QString m_age = QStringLiteral("All");
    std::optional<ChampSimCompetition> m_selected;
    int m_competitorCount = 0;
};

// The accent of a competition on the desktop: amber for an Olympic one, then purple international,
// blue continental, teal junior, orange regional, grey otherwise.
QColor competitionTierColour(const ChampSimCompetition& competition);

} // namespace tarvex::historical
