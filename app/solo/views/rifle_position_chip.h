#pragma once

#include "training/discipline_enums.h"

#include <QWidget>

class QLabel;

namespace tarvex::solo
{

// The current position of a three-positions session: "SIGHT" on dark grey in the initial
// sighting, else the letter with "-S" or "-M" on the position colour and, in match shooting, the
// count ("7/20").
class RiflePositionChip : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        training::RiflePosition position = training::RiflePosition::kneeling;
        training::Position3PPhase phase = training::Position3PPhase::sighting;
        int shots = 0;
        bool initialSighting = false;
        int perPosition = 20;
    };

    explicit RiflePositionChip(const Inputs& inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    QString labelText() const;
    // Empty when no count is shown.
    QString countText() const;
    QColor background() const { return m_background; }

private:
    QLabel* m_label;
    QLabel* m_count;
    QColor m_background;
};

} // namespace tarvex::solo
