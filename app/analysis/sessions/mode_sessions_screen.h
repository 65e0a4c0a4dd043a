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

namespace tarvex::training
{

class SessionReader;
class SessionStore;

// The stored sessions of one player in one match mode, in progress and
// completed, to resume, review, delete one by one or clean of empty ones.
class ModeSessionsScreen : public QWidget
{
    Q_OBJECT

public:
    // Reads and deletes through the registered session store.
    // Without a store the screen lists nothing.
    ModeSessionsScreen(players::Player player, MatchMode mode, std::shared_ptr<SessionStore> store,
        QWidget* parent = nullptr);
    ~ModeSessionsScreen() override;

    bool isLoading() const { return m_loading; }
    const QList<Session>& sessions() const { return m_sessions; }
    MatchMode mode() const { return m_mode; }

    QCoro::Task<> loadSessionsForResume();
    QCoro::Task<> cleanEmptySessions();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isShown() const;
    void setLoading(bool loading);
    void rebuild();
    QWidget* buildCard(const Session& session, QWidget* parent);
    QWidget* buildEmptyState(bool completed, QWidget* parent);
    void showSnack(const QString& text, const QColor& colour);
    QCoro::Task<> deleteOne(Session session);
    void resume(const Session& session);
    void viewDetails(const Session& session);
    void placeFloatingButton();

    players::Player m_player;
    MatchMode m_mode;
    std::shared_ptr<SessionStore> m_store;
    std::unique_ptr<SessionReader> m_reader;
    QList<Session> m_sessions;
    bool m_loading = true;

    QTabWidget* m_tabs = nullptr;
    QStackedWidget* m_pages[2] = { nullptr, nullptr };
    QVBoxLayout* m_lists[2] = { nullptr, nullptr };
    QPushButton* m_cleanFloating = nullptr;
};

} // namespace tarvex::training
