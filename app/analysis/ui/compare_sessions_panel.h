#pragma once

#include "analysis/session_analysis.h"
#include "training/event_type.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tarvex::analysis
{

// The chosen sessions side by side: quick-select chips, the session list, the metrics table against
// the newest chosen session and "Export Comparison". The selection is the screen's, so it outlives
// the rebuilds of the screen's body.
class CompareSessionsPanel : public QWidget
{
    Q_OBJECT

public:
    using ExportAction = std::function<void(const QList<SessionAnalysis>& chosen)>;

    CompareSessionsPanel(QList<SessionAnalysis> sessions, training::EventType event, bool decimalScoring,
        std::shared_ptr<QSet<QString>> selection, ExportAction exportAction, QWidget* parent = nullptr);

    const QSet<QString>& selection() const { return *m_selection; }
    QList<SessionAnalysis> selectedSessions() const;

private:
    void rebuild();
    void toggle(const QString& id);
    QWidget* buildTable(const QList<SessionAnalysis>& selected);
    // The hits of the chosen sessions on one face, with their legend; none when no chosen session hit.
    QWidget* buildOverlay(const QList<SessionAnalysis>& selected);

    QList<SessionAnalysis> m_comparable;
    training::EventType m_event;
    bool m_decimal;
    std::shared_ptr<QSet<QString>> m_selection;
    ExportAction m_export;
    QVBoxLayout* m_column = nullptr;
};

} // namespace tarvex::analysis
