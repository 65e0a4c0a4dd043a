#pragma once

#include "modes/historical/historical_choices.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"

#include <map>

namespace tarvex::historical
{

// The lane display's Rizuro Vorize chooser: the three tiers with their gold counts, a drawn gold
// medalist to race, another draw or the lane's gold-medalist sheet, and "START FINALS".
class ShadowFinalsChooser : public LaneChooserFrame
{
    Q_OBJECT

public:
    // Without onTrackRecord the title bar has no "Track record".
    ShadowFinalsChooser(LaneChooserInputs inputs, std::function<void(ShadowFinalsChoice)> onChosen,
        std::function<void()> onTrackRecord = {});

    FinalsCompetitionTier selectedTier() const { return m_tier; }
    const QList<HistoricalFinalist>& medalists() const { return m_medalists; }
    const std::optional<HistoricalFinalist>& selectedMedalist() const { return m_selected; }

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    void start() override;

    void loadGoldMedalists(FinalsCompetitionTier tier, bool force);
    void drawMedalist();
    QCoro::Task<> browse();

    std::function<void(ShadowFinalsChoice)> m_onChosen;
    std::map<FinalsCompetitionTier, int> m_counts;
    FinalsCompetitionTier m_tier = FinalsCompetitionTier::international;
    QList<HistoricalFinalist> m_medalists;
    std::optional<HistoricalFinalist> m_selected;
    std::optional<QString> m_error;
};

} // namespace tarvex::historical
