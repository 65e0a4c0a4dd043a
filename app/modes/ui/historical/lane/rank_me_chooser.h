#pragma once

#include "modes/historical/historical_choices.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"

namespace tarvex::historical
{

// The lane display's Zive Da chooser: the group's difficulty tiers with their score ranges and
// athletes, and "START QUALIFICATION".
class RankMeChooser : public LaneChooserFrame
{
    Q_OBJECT

public:
    RankMeChooser(LaneChooserInputs inputs, std::function<void(RankMeChoice)> onChosen);

    const std::optional<QString>& selectedLevel() const { return m_level; }
    int athleteCount() const { return m_athleteCount; }

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    void start() override;

    void selectLevel(const QString& level, bool draw);
    QList<TierAthlete> athletesOf(const QString& level) const;

    std::function<void(RankMeChoice)> m_onChosen;
    QList<DifficultyLevel> m_tiers;
    std::optional<QString> m_level;
    int m_athleteCount = 0;
    std::optional<QString> m_error;
};

// The accent of a difficulty level's name: the five known ones, grey for any other.
QColor rankMeTierAccent(const QString& level);
// The kit's painted sign of a difficulty level's name: a school cap, a ball, a medal, a star, a
// trophy, else a flag.
shell::KitIcon rankMeTierSign(const QString& level);

} // namespace tarvex::historical
