#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::modes
{

class SoloTxSpread;
class StreakCounter;

// The lane's live DI Vedevu row: the stage badge, the streak, and the run's group against its
// threshold. Empty while the adapter's service holds no ladder.
class TxSpreadStatusPanel : public QWidget
{
    Q_OBJECT

public:
    TxSpreadStatusPanel(SoloTxSpread& run, QWidget* parent = nullptr);

    void refresh();
    // "12.3 / 2.2mm", or "0.0 / - mm" before the run started.
    static QString readoutText(double spread, std::optional<double> threshold);

private:
    SoloTxSpread& m_run;
    QWidget* m_row = nullptr;
    QLabel* m_badge = nullptr;
    StreakCounter* m_streak = nullptr;
    QLabel* m_readout = nullptr;
};

} // namespace tarvex::modes
