#pragma once

#include "modes/range_simulation/saved_simulation_entry.h"
#include "modes/range_simulation/ui/simulation_services.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tarvex::simulation
{

// The saved championship simulations, newest first: a completed run opens its review, any other
// is offered for resume with the ghost field fast-forwarded to its saved time.
class ChampionshipSimLoadScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ChampionshipSimLoadScreen(SimulationServices services, QWidget* parent = nullptr);

    const QList<SavedSimulationEntry>& entries() const { return m_entries; }
    bool isLoading() const { return m_loading; }

    void loadSavedSimulations();
    void chooseEntry(const SavedSimulationEntry& entry);
    // The cleanup screen; the list loads again once it has closed.
    void openCleanup();

private:
    SimulationServices m_services;
    void showLoading();
    void showError(const QString& error);
    void showEntries();
    void clearBody();
    void confirmResume(SavedSimulationEntry entry);
    void resumeSavedSimulation(const SavedSimulationEntry& entry);
    void showMessage(const QString& text);
    void pushAndReloadOnReturn(QWidget* page);

    QList<SavedSimulationEntry> m_entries;
    bool m_loading = false;
    QVBoxLayout* m_body = nullptr;
};

} // namespace tarvex::simulation
