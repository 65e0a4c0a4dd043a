#pragma once

#include "modes/range_simulation/academy_phase.h"
#include "modes/range_simulation/ui/simulation_services.h"
#include "modes/range_simulation/simulation_review_load.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tarvex::simulation
{

// One saved run looked back on: its snapshot's header, the shooters by score with a detail per
// shooter, and the match documents written from what was stored.
class SimulationReviewScreen : public QWidget
{
    Q_OBJECT

public:
    SimulationReviewScreen(QString groupId, SimulationServices services, QWidget* parent = nullptr);

    const QString& groupId() const { return m_groupId; }
    bool isLoading() const { return m_loading; }
    const std::optional<SimulationReview>& review() const { return m_review; }

    void showReviewRowDetail(const SavedMatchPlayerRow& row);
    void exportReviewedMatch(AcademyMatchCompleteAction scope);

private:
    SimulationServices m_services;
    void load();
    void clearBody();
    void showError(const QString& error);
    void showReview();
    void showMessage(const QString& text);
    void openRecording(const SavedMatchPlayerRow& row, const QString& recordingId);

    QString m_groupId;
    bool m_loading = false;
    std::optional<SimulationReview> m_review;
    QVBoxLayout* m_body = nullptr;
};

} // namespace tarvex::simulation
