#pragma once

#include "modes/range_simulation/records/historical_competitor.h"

#include <QWidget>

namespace tarvex::simulation
{

// The eight seats of the chosen final: the historical finalists that stay as ghosts and the seats
// the real shooters take over from the lowest-ranked ones.
class TxFinalsBracketPanel : public QWidget
{
    Q_OBJECT

public:
    TxFinalsBracketPanel(const HistoricalField& field, int realLanes, QWidget* parent = nullptr);

    // "6 ghosts kept · 2 seats for your shooters".
    static QString bracketLine(int competitors, int realLanes);
};

} // namespace tarvex::simulation
