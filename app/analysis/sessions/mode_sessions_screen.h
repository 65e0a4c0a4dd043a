#pragma once

#include "players/player.h"
#include "training/match_mode.h"
#include "training/session.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::training
{
class SessionReader;
class SessionStore;
} // namespace tarvex::training

namespace tarvex::analysis
{

// The stored sessions of one player in one match mode, in progress and
// completed, to resume, review, delete one by one or clean of empty ones.
class ModeSessionsScreen : public QWidget
{
    Q_OBJECT

public:
    // Reads and deletes through the registered session store; a session's details open the report
    // the pages build. Without a store the screen lists nothing.
    ModeSessionsScreen(players::Player player, training::MatchMode mode,
        std::shared_ptr<training::SessionStore> store,
        std::shared_ptr<const players::ui::MatchReportPages> reports, QWidget* parent = nullptr);
    ~ModeSessionsScreen() override;

    bool isLoading() const { return m_loading; }
    const QList<training::Session>& sessions() const { return m_sessions; }
    training::MatchMode mode() const { return m_mode; }

    QCoro::Task<> loadSessionsForResume();
    QCoro::Task<> cleanEmptySessions();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isShown() const;
    void setLoading(bool loading);
    void rebuild();
    QWidget* buildCard(const training::Session& session, QWidget* parent);
    QWidget* buildEmptyState(bool completed, QWidget* parent);
    void showSnack(const QString& text, const QColor& colour);
    QCoro::Task<> deleteOne(training::Session session);
    void resume(const training::Session& session);
    void viewDetails(const training::Session& session);
    void placeFloatingButton();

    players::Player m_player;
    training::MatchMode m_mode;
    std::shared_ptr<training::SessionStore> m_store;
    std::shared_ptr<const players::ui::MatchReportPages> m_reports;
    std::unique_ptr<training::SessionReader> m_reader;
    QList<training::Session> m_sessions;
    bool m_loading = true;

    QTabWidget* m_tabs = nullptr;
    QStackedWidget* m_pages[2] = { nullptr, nullptr };
    QVBoxLayout* m_lists[2] = { nullptr, nullptr };
    QPushButton* m_cleanFloating = nullptr;
};

} // namespace tarvex::analysis
