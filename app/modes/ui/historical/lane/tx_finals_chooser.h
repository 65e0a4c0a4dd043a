#pragma once

#include "modes/historical/historical_choices.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"

#include <map>

namespace tarvex::historical
{

// The lane display's TX Finals chooser: the group's finals by tier, the chosen final's own seven
// finalists, and "ENTER THE FINAL".
class TxFinalsChooser : public LaneChooserFrame
{
    Q_OBJECT

public:
    TxFinalsChooser(LaneChooserInputs inputs, std::function<void(TxFinalsChoice)> onChosen);

    FinalsCompetitionTier selectedTier() const { return m_tier; }
    const std::optional<FinalsCompetition>& selectedFinal() const { return m_final; }
    const QList<HistoricalFinalist>& opponents() const { return m_opponents; }

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    void start() override;

    void selectFinal(const FinalsCompetition& final, bool draw);
    void selectTier(FinalsCompetitionTier tier);
    const QList<FinalsCompetition>& finalsOf(FinalsCompetitionTier tier) const;

    std::function<void(TxFinalsChoice)> m_onChosen;
    std::map<FinalsCompetitionTier, QList<FinalsCompetition>> m_byTier;
    FinalsCompetitionTier m_tier = FinalsCompetitionTier::international;
    std::optional<FinalsCompetition> m_final;
    QList<HistoricalFinalist> m_opponents;
    std::optional<QString> m_error;
};

// The tier's accent: amber, blue or green.
QColor finalsTierAccent(FinalsCompetitionTier tier);
// The tier's sign: a globe, a map or a flag.
shell::KitIcon finalsTierSign(FinalsCompetitionTier tier);

} // namespace tarvex::historical
