#pragma once

#include "modes/range_simulation/saved_sim_cleanup.h"
#include "modes/range_simulation/ui/simulation_services.h"

#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace tarvex::simulation
{

// The saved runs to clear away: older saved pauses of an event flagged as likely orphans and
// picked in advance, runs still being written shown as active and not selectable.
class CleanupPastMatchesScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CleanupPastMatchesScreen(SimulationServices services, QWidget* parent = nullptr);

    const QList<CleanupEntry>& entries() const { return m_entries; }
    const QSet<QString>& selection() const { return m_selection; }
    bool isLoading() const { return m_loading; }

    void reload();
    void toggle(const QString& groupId);
    void selectOrphans();
    void clearSelection();
    void confirmDelete();

private:
    SimulationServices m_services;
    void clearBody();
    void showEntries();
    void showMessage(const QString& text);

    QList<CleanupEntry> m_entries;
    QSet<QString> m_selection;
    bool m_loading = false;
    QVBoxLayout* m_body = nullptr;
};

} // namespace tarvex::simulation
