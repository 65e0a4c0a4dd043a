#pragma once

#include "modes/range_simulation/ui/catalog_steps_screen.h"
#include "modes/range_simulation/ui/simulation_services.h"

namespace tarvex::simulation
{

// The three steps that pick the historical final to race on the range: gender, discipline, final
// (the catalogue's finals of exactly eight).
class TxFinalsChooserScreen : public CatalogStepsScreen
{
    Q_OBJECT

public:
    explicit TxFinalsChooserScreen(SimulationServices services, QWidget* parent = nullptr);

    QString title() const override;
    const QList<AcademyCatalogEvent>& finals() const { return events(); }

protected:
    void buildChoiceStep(Step step, QWidget* body) override;
    void buildNoEventsStep(const std::optional<QString>& error, QWidget* body) override;
    QPushButton* eventRow(const AcademyCatalogEvent& event, QWidget* list) override;

private:
    SimulationServices m_services;
};

} // namespace tarvex::simulation
