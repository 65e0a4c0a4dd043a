#pragma once

#include "modes/historical/historical_choices.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"

namespace tarvex::historical
{

// The lane display's Championship Sim chooser: the group's competitions by category and age group,
// the chosen field's size, and "ENTER COMPETITION".
class ChampSimChooser : public LaneChooserFrame
{
    Q_OBJECT

public:
    ChampSimChooser(LaneChooserInputs inputs, std::function<void(ChampSimChoice)> onChosen);

    const std::optional<ChampSimCompetition>& selectedCompetition() const { return m_selected; }
    int competitorCount() const { return m_competitorCount; }

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    void start() override;

    void applyFilters();
    void select(const ChampSimCompetition& competition);
    QList<ChampSimCompetition> visibleCompetitions() const;
    int countFor(const QString& category, const QString& age) const;

    std::function<void(ChampSimChoice)> m_onChosen;
    QList<ChampSimCompetition> m_all;
    QString m_category = QStringLiteral("All");
    QString m_age = QStringLiteral("All");
    std::optional<ChampSimCompetition> m_selected;
    int m_competitorCount = 0;
    std::optional<QString> m_error;
};

// A competition's leading sign: a trophy, a medal, a school cap or a score flag.
shell::KitIcon champSimKindSign(const ChampSimCompetition& competition);

} // namespace tarvex::historical
