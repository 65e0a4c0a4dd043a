#pragma once

#include "training/event_type.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::solo
{

// The VE Divodavodo readout in place of the total: the last shot against the
// stage minimum, and the minimum itself (with the champion total at that stage).
class MinScoreReadout : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        training::EventType event = training::EventType::airRifle10m;
        double minimum = 0.0;
        std::optional<double> lastDecimalScore {};
        // At the champion stage.
        std::optional<double> championTotal {};
        double fontSize = 28.0;
    };

    explicit MinScoreReadout(Inputs inputs, QWidget* parent = nullptr);

    QString upperText() const;
    QString lowerText() const;
    QColor upperColour() const;

private:
    Inputs m_inputs;
    QLabel* m_upper;
    QLabel* m_lower;
};

} // namespace tarvex::solo
