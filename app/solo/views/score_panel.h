#pragma once

#include "players/player.h"
#include "solo/views/min_score_readout.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::solo
{

class ToggleSwitch;

struct ScorePanelData {
    bool decimalScoring = true;
    bool showTotals = true;
    bool showAnalysis = false;
    // DI Vedevu, VE Divodavodo, Zirav Ov.
    bool spreadMode = false;
    bool trainerMode = false;
    bool catchMe = false;
    // The FT switch: connected, not a 25 m course, not a competition lane, a player selected.
    bool followThroughShown = false;
    bool followThroughOn = false;
    int followThroughSeconds = 0;
    std::optional<players::Player> player {};
    int shotsFired = 0;
    int shotCount = 0;
    double totalScore = 0.0;
    double totalDecimalScore = 0.0;
    double groupSizeMm = 0.0;
    std::optional<double> spreadThresholdMm {};
    // Zirav Ov with its state present.
    std::optional<double> catchMeTarget {};
    // VE Divodavodo with a running trainer session.
    std::optional<MinScoreReadout::Inputs> minScore {};
    // 1.0 on large displays, smaller on small windows.
    double scale = 1.0;
};

// The running result beside the target: the display switches, the shooter, the
// shots fired and the total (or the DI Vedevu group against its limit).
class ScorePanel : public QWidget
{
    Q_OBJECT

public:
    explicit ScorePanel(QWidget* parent = nullptr);

    void setData(const ScorePanelData& data);
    const ScorePanelData& data() const { return m_data; }

Q_SIGNALS:
    void decimalScoringToggled(bool on);
    void totalsToggled(bool on);
    void analysisToggled(bool on);
    void followThroughToggled(bool on);

private:
    void rebuild();
    void showTexts();
    void addSwitch(QWidget* row, const QString& label, const QString& name, bool on,
        void (ScorePanel::*signal)(bool), bool highlighted = false);

    ScorePanelData m_data;
    QWidget* m_content = nullptr;
    QLabel* m_shotsLabel = nullptr;
    QLabel* m_resultLabel = nullptr;
    QColor m_resultColour;
};

} // namespace tarvex::solo
