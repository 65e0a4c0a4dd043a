#pragma once

#include "modes/range_simulation/field_standings.h"

#include <QWidget>

class QHBoxLayout;

namespace tarvex::simulation
{

// "TOP 8 GHOSTS": the best ghost lanes as small cards in one scrolling row.
class SimTopGhostsStrip : public QWidget
{
    Q_OBJECT

public:
    explicit SimTopGhostsStrip(QWidget* parent = nullptr);
    void showRows(const QList<FieldStandingRow>& rows, bool decimal, int shotsTotal);

private:
    int cardHeight() const;

    QHBoxLayout* m_cards = nullptr;
};

} // namespace tarvex::simulation
