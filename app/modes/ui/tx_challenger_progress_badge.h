#pragma once

#include "modes/challenges/spread_trainer/tx_trainer_session.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::modes
{

class TXTrainerService;

// The VE Divodavodo stage chip and streak counter under the solo screen's mode title. It follows the
// service's loaded progress and hides while none is loaded.
class TxChallengerProgressBadge : public QWidget
{
    Q_OBJECT

public:
    explicit TxChallengerProgressBadge(QWidget* parent = nullptr);
    // Follows the service's progress from now on.
    void follow(TXTrainerService& service);
    void setProgress(const std::optional<TXTrainerProgress>& progress);

    QString stageText() const;
    QString streakText() const;
    bool streakLit() const { return m_streakLit; }

private:
    QLabel* m_stage;
    QLabel* m_flame;
    QLabel* m_streak;
    bool m_streakLit = false;
};

} // namespace tarvex::modes
