#pragma once

#include "training/discipline_enums.h"

#include <QPushButton>

namespace tarvex::solo
{

// The floating "Start Match" button that ends a position's sighting, on the position colour.
class StartMatchButton : public QPushButton
{
    Q_OBJECT

public:
    explicit StartMatchButton(training::RiflePosition position, QWidget* parent = nullptr);

    void setPosition(training::RiflePosition position);
};

} // namespace tarvex::solo
