#pragma once

#include "players/player.h"
#include "training/session.h"
#include "analysis/sessions/practice_sessions_state.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::training
{
class SessionRepository;
} // namespace tarvex::training

namespace tarvex::analysis
{

// The range controller's browser of every stored session: up to five filters,
// a selection to delete or to export as CSV through the share sheet.
class PracticeSessionsScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kChipClearSignSize = 16;
    // Reads through the registered session and player repositories.
    // Without the repositories the screen lists nothing and names no player. The date pickers and
    // the share sheet are the actions' (none: the desktop's own).
    PracticeSessionsScreen(std::shared_ptr<training::SessionRepository> sessions,
        std::shared_ptr<players::PlayerRepository> players, std::shared_ptr<shell::SystemActions> actions = nullptr,
        QWidget* parent = nullptr);
    ~PracticeSessionsScreen() override;

    bool isLoading() const { return m_loading; }
    const QList<training::Session>& sessions() const { return m_sessions; }
    const PracticeSessionFilters& filters() const { return m_filters; }
    const SessionSelection& selection() const { return m_selection; }

    QCoro::Task<> load();
    QCoro::Task<> deleteSelected();
    QCoro::Task<> exportSelectedCsv();

private:
    bool isShown() const;
    void refresh();
    void rebuildRows();
    QWidget* buildRow(const training::Session& session, QWidget* parent);
    void showSnack(const QString& text, const QColor& colour);
    void toggle(const QString& id);
    QCoro::Task<> pickPlayerFilter();
    QCoro::Task<> pickEventFilter();
    QCoro::Task<> pickDateFilter(bool from);
    QCoro::Task<> pickMinScoreFilter();
    void clearFilter(int chip);
    QString playerName(const QString& playerId) const;

    std::shared_ptr<training::SessionRepository> m_sessionRepository;
    std::shared_ptr<players::PlayerRepository> m_playerRepository;
    std::shared_ptr<shell::SystemActions> m_actions;
    QList<training::Session> m_sessions;
    QHash<QString, players::Player> m_playersById;
    SessionSelection m_selection;
    PracticeSessionFilters m_filters;
    bool m_loading = true;

    QLabel* m_title = nullptr;
    QToolButton* m_selectAll = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_export = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_clearSelection = nullptr;
    QPushButton* m_chips[5] = {};
    QToolButton* m_chipClears[5] = {};
    QPushButton* m_clearFilters = nullptr;
    QLabel* m_count = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace tarvex::analysis
