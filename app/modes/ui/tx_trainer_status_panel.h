#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::modes
{

class GreenRedCounter;
class SoloTxTrainer;
class StreakCounter;

// The lane's live VE Divodavodo row: the stage badge, the streak, and the run's GREEN and RED
// counts. Empty while the adapter's service holds no ladder.
class TxTrainerStatusPanel : public QWidget
{
    Q_OBJECT

public:
    TxTrainerStatusPanel(SoloTxTrainer& run, QWidget* parent = nullptr);

    void refresh();

private:
    SoloTxTrainer& m_run;
    QWidget* m_row = nullptr;
    QLabel* m_badge = nullptr;
    StreakCounter* m_streak = nullptr;
    GreenRedCounter* m_counts = nullptr;
};

} // namespace tarvex::modes
