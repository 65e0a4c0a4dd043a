#pragma once

#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/para_catalog.h"
#include "modes/range_simulation/ui/simulation_services.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace tarvex::simulation
{

// The three steps that pick the historical para event to race: phase, sport class, competition.
// The class stands for gender and discipline, so neither is asked.
class ParaSimSetupScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Step { phase, paraClass, competition };

    // Without a loader the catalogue comes from the application's resources.
    explicit ParaSimSetupScreen(
        SimulationServices services, shell::PackBytesLoader loader = {}, QWidget* parent = nullptr);
    ~ParaSimSetupScreen() override;

    Step step() const { return m_step; }
    QString title() const;
    void choosePhase(bool finals);
    void chooseClass(const ParaClass& paraClass);
    void back();
    const std::optional<QList<AcademyCatalogEvent>>& paraEvents() const { return m_events; }

private:
    void rebuild();
    void buildClasses();
    void buildCompetitions();
    void openEvent(const AcademyCatalogEvent& event);

    SimulationServices m_services;
    shell::PackBytesLoader m_loader;
    Step m_step = Step::phase;
    std::optional<QList<AcademyCatalogEvent>> m_events;
    std::optional<QString> m_error;
    std::optional<ParaClass> m_class;
    std::unique_ptr<AcademyCatalogReader> m_reader;
    QLabel* m_title = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_outer = nullptr;
};

} // namespace tarvex::simulation
