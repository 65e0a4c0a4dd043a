#pragma once

#include "modes/ui/historical/lobbies/academy_lobby_frame.h"

#include <optional>

namespace tarvex::historical
{

// The desktop Zive Da lobby: a drop-down of the group's difficulty tiers with their score ranges and
// athletes, the chosen tier's match details, and "START QUALIFICATION" for a tier that has athletes.
class RankMeLobbyScreen : public AcademyLobbyFrame
{
    Q_OBJECT

public:
    RankMeLobbyScreen(players::Player player, CompetitionData* data, const ModeHistoryHooks* history = nullptr);

    const std::optional<QString>& selectedLevel() const { return m_level; }
    int athleteCount() const { return m_athleteCount; }
    void selectLevel(const QString& level);

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    QVariantMap modeOptions() const override;

    int athletesOf(const QString& level) const;

    QList<DifficultyLevel> m_tiers;
    std::optional<QString> m_level;
    int m_athleteCount = 0;
};

} // namespace tarvex::historical
