#pragma once

#include "players/player.h"
#include "training/session.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

class QStackedWidget;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::players
{

// "5/3/2025 at 09:07": day and month unpadded, the clock padded.
QString historyStartText(const QDateTime& start);
// "59 min": whole minutes, rounded down.
QString historyDurationText(std::chrono::milliseconds duration);
// The content's width: 400, or the window's width less 64 on a window narrower than 440.
int historyContentWidth(int windowWidth);

// One shooter's stored totals and every stored session, newest first. A tapped session closes the
// dialog and opens its match report on the opener's navigator; "CLOSE" closes it.
class PlayerSessionHistoryDialog : public QWidget
{
    Q_OBJECT

public:
    // A tapped session's report comes from the pages given; none opens the "not available" page.
    PlayerSessionHistoryDialog(QWidget* opener, shell::ModalOverlay* overlay, Player player,
        std::shared_ptr<training::SessionRepository> sessions,
        std::shared_ptr<const ui::MatchReportPages> reports, QWidget* parent = nullptr);
    static constexpr int kEmptySignSize = 48;
    // Opens the dialog over the window of opener.
    static shell::ModalOverlay* open(QWidget* opener, Player player,
        std::shared_ptr<training::SessionRepository> sessions,
        std::shared_ptr<const ui::MatchReportPages> reports);

    bool isLoading() const { return m_loading; }
    const QList<training::Session>& sessions() const { return m_sessions; }

private:
    QCoro::Task<> loadHistorySessions();
    void render();
    QWidget* sessionRow(const training::Session& session, QWidget* parent);
    void openSession(const training::Session& session);

    QPointer<QWidget> m_opener;
    QPointer<shell::ModalOverlay> m_overlay;
    Player m_player;
    std::shared_ptr<training::SessionRepository> m_repository;
    std::shared_ptr<const ui::MatchReportPages> m_reports;
    QList<training::Session> m_sessions;
    bool m_loading = true;
    QStackedWidget* m_content;
};

} // namespace tarvex::players
