#pragma once

#include "training/event_type.h"

#include <QList>
#include <QWidget>

namespace tarvex::solo
{

// Zirav Ov after its virtual shots: the virtual total against the target, the
// shots left to catch up and START.
class ChallengeSetOverlay : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QList<double> virtualScores;
        double targetTotal = 0.0;
        training::EventType event = training::EventType::airRifle10m;
        double buttonWidth = 160.0;
        double buttonHeight = 48.0;
    };

    explicit ChallengeSetOverlay(Inputs inputs, QWidget* parent = nullptr);

Q_SIGNALS:
    void startPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvex::solo
