#pragma once

#include "training/discipline_enums.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace tarvex::solo
{

// The card that stops the shooter at a change of position: the finished position, "Change to "
// the new one, and "Skip Sighting" / "Start Sighting".
class PositionChangeCard : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        training::RiflePosition newPosition = training::RiflePosition::kneeling;
        std::optional<training::RiflePosition> completedPosition {};
        int completedShots = 0;
        std::function<void()> onStartSighting;
        std::function<void()> onSkipSighting;
    };

    explicit PositionChangeCard(Inputs inputs, QWidget* parent = nullptr);

    // The position finished before the new one: none before kneeling.
    static std::optional<training::RiflePosition> positionBefore(training::RiflePosition position);

    QStringList texts() const;
    QPushButton* startSightingButton() const { return m_start; }
    QPushButton* skipSightingButton() const { return m_skip; }

private:
    QPushButton* m_start;
    QPushButton* m_skip;
};

} // namespace tarvex::solo
