#pragma once

#include "modes/range_simulation/saved_sim_past_matches.h"
#include "modes/range_simulation/ui/simulation_services.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::simulation
{

// The dashboard's short list of saved runs, each opening its review.
class PastMatchesSheet : public QWidget
{
    Q_OBJECT

public:
    PastMatchesSheet(shell::ModalOverlay* overlay, SimulationServices services, QWidget* parent = nullptr);

    const QList<PastMatchEntry>& entries() const { return m_entries; }
    bool isLoading() const { return m_loading; }

    // Opens the sheet over the window of context; a chosen run opens its review on context's navigator.
    static QCoro::Task<> open(QWidget* context, SimulationServices services);

private:
    void load();
    void clearBody();
    void showEntries();

    shell::ModalOverlay* m_overlay;
    SimulationServices m_services;
    QList<PastMatchEntry> m_entries;
    bool m_loading = false;
    QVBoxLayout* m_body = nullptr;
};

} // namespace tarvex::simulation
