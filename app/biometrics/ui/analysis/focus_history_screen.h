/*
 * Declares a page that holds one player's focus entries with their trend, and lets callers read
 * these along with its loading and score flags.
 */
#pragma once

#include "biometrics/data/focus_history.h"
#include "training/event_type.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;
class QScrollArea;

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// The player's average focus per recording across sessions, with its trend.
class FocusHistoryScreen : public QWidget
{
    Q_OBJECT

public:
    FocusHistoryScreen(QPointer<storage::DatabaseHelper> helper, QString playerId, QString shooterName,
        std::optional<training::EventType> eventType, QString highlightSessionId, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    // A reference to the member itself, so it stays valid just as long as the screen does and
    // shows later changes to the list.
    const QList<FocusHistoryEntry>& history() const { return m_history; }
    const FocusSummary& trend() const { return m_trend; }
    bool showScores() const { return m_showScores; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    // Turns null by itself once the helper is destroyed, so test it before use.
    QPointer<storage::DatabaseHelper> m_helper;
    QString m_playerId;
    QString m_shooterName;
    std::optional<training::EventType> m_eventType;
    QString m_highlight;
    bool m_loading = true;
    bool m_showScores = false;
    QList<FocusHistoryEntry> m_history;
    FocusSummary m_trend;
    // Null until the page has built them.
    QPushButton* m_scoreToggle = nullptr;
    QScrollArea* m_scroll = nullptr;
    int m_builtWidthClass = -1;
};

} // namespace tarvex::biometrics
