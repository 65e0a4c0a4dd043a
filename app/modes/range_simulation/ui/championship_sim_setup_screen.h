#pragma once

#include "modes/range_simulation/ui/catalog_steps_screen.h"
#include "modes/range_simulation/ui/simulation_services.h"

namespace tarvex::simulation
{

// The three steps that pick the historical qualification to race: gender, discipline, competition.
class ChampionshipSimSetupScreen : public CatalogStepsScreen
{
    Q_OBJECT

public:
    explicit ChampionshipSimSetupScreen(SimulationServices services, QWidget* parent = nullptr);

    QString title() const override;

protected:
    void buildChoiceStep(Step step, QWidget* body) override;
    void buildNoEventsStep(const std::optional<QString>& error, QWidget* body) override;
    QPushButton* eventRow(const AcademyCatalogEvent& event, QWidget* list) override;

private:
    SimulationServices m_services;
};

} // namespace tarvex::simulation
