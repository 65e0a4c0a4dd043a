#pragma once

#include "modes/range_simulation/ui/simulation_services.h"

#include <QWidget>

class QBoxLayout;
class QPushButton;

namespace tarvex::simulation
{

// The entry into the range simulations: championship simulation, TX Finals and para, and the saved
// championship simulations. It holds no state; every choice opens its screen on top.
class RangeSimulationChooserScreen : public QWidget
{
    Q_OBJECT

public:
    explicit RangeSimulationChooserScreen(SimulationServices services, QWidget* parent = nullptr);

    QList<QPushButton*> cards() const { return m_cards; }
    bool cardsInRow() const { return m_inRow; }
    // What the screens it opens are handed.
    const SimulationServices& services() const { return m_services; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void open(QWidget* screen);

    QList<QPushButton*> m_cards;
    QWidget* m_row = nullptr;
    QBoxLayout* m_rowLayout = nullptr;
    bool m_inRow = true;
    SimulationServices m_services;
};

} // namespace tarvex::simulation
