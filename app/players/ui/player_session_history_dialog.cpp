#include "players/ui/player_session_history_dialog.h"

#include "players/player_labels.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_profile_texts.h"
#include "players/ui/player_view_services.h"
#include "players/ui/profile_session_history.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "training/match_span.h"
#include "training/session_repository.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::players
{

namespace
{

QWidget* historyFigure(const QString& value, const QString& label, const QString& name, QWidget* parent)
{
    auto* figure = new QWidget(parent);
    auto* column = new QVBoxLayout(figure);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(playerLabel(value, name, QStringLiteral("font-size: 22px; font-weight: 700;"), figure),
        0, Qt::AlignHCenter);
    column->addWidget(
        playerLabel(label, QString(), QStringLiteral("font-size: 11px; color: #8B949E;"), figure), 0,
        Qt::AlignHCenter);
    return figure;
}

} // namespace

QString historyStartText(const QDateTime& start)
{
    return QStringLiteral("%1/%2/%3 at %4:%5")
        .arg(start.date().day())
        .arg(start.date().month())
        .arg(start.date().year())
        .arg(start.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(start.time().minute(), 2, 10, QLatin1Char('0'));
}

QString historyDurationText(std::chrono::milliseconds duration)
{
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    return QString::number(std::max<qint64>(0, minutes)) + QStringLiteral(" min");
}

int historyContentWidth(int windowWidth)
{
    return windowWidth < 440 ? windowWidth - 64 : 400;
}

PlayerSessionHistoryDialog::PlayerSessionHistoryDialog(QWidget* opener, shell::ModalOverlay* overlay,
    Player player, std::shared_ptr<training::SessionRepository> sessions,
    std::shared_ptr<const ui::MatchReportPages> reports, QWidget* parent)
    : QWidget(parent)
    , m_opener(opener)
    , m_overlay(overlay)
    , m_player(std::move(player))
    , m_repository(std::move(sessions))
    , m_reports(std::move(reports))
    , m_content(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("playerSessionHistoryDialog"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 12);
    QHBoxLayout* title = playerSessionsHeader(m_player, 40, QStringLiteral("historyPlayer"), this);
    outer->addLayout(title);

    m_content->setObjectName(QStringLiteral("historyContent"));
    const int windowWidth = opener != nullptr ? opener->window()->width() : 1024;
    m_content->setFixedSize(historyContentWidth(windowWidth), 400);
    outer->addWidget(m_content);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = playerDialogButton(QStringLiteral("CLOSE"), QStringLiteral("historyClose"), true, this);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->close(QVariant());
        }
    });
    render();
    loadHistorySessions();
}

shell::ModalOverlay* PlayerSessionHistoryDialog::open(QWidget* opener, Player player,
    std::shared_ptr<training::SessionRepository> sessions,
    std::shared_ptr<const ui::MatchReportPages> reports)
{
    QPointer<QWidget> from(opener);
    return openPlayerDialog(
        opener,
        [from, player = std::move(player), sessions = std::move(sessions), reports = std::move(reports)](
            shell::ModalOverlay* where) {
            return new PlayerSessionHistoryDialog(from, where, player, sessions, reports);
        },
        true);
}

QCoro::Task<> PlayerSessionHistoryDialog::loadHistorySessions()
{
    QPointer<PlayerSessionHistoryDialog> self(this);
    QList<training::Session> read = co_await sessionsNewestFirst(m_repository, m_player.id);
    if (!self) {
        co_return;
    }
    m_sessions = std::move(read);
    m_loading = false;
    render();
}

void PlayerSessionHistoryDialog::render()
{
    while (QWidget* old = m_content->currentWidget()) {
        m_content->removeWidget(old);
        delete old;
    }
    auto* page = new QWidget(m_content);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 8);
    if (m_loading) {
        QProgressBar* ring = playerBusyRing(QStringLiteral("historyLoading"), page);
        column->addStretch(1);
        column->addWidget(ring, 0, Qt::AlignCenter);
        column->addStretch(1);
    } else if (m_sessions.isEmpty()) {
        column->addStretch(1);
        column->addWidget(playerSignLabel(shell::KitIcon::history, shell::appDialogColours::onSurface,
                              kEmptySignSize, QStringLiteral("historyEmptySign"), page),
            0, Qt::AlignHCenter);
        column->addWidget(playerLabel(QStringLiteral("No sessions yet"), QStringLiteral("historyEmpty"),
                              QStringLiteral("font-size: 16px; font-weight: 600;"), page),
            0, Qt::AlignHCenter);
        column->addWidget(playerLabel(QStringLiteral("Sessions will appear here after shooting"), QString(),
                              QStringLiteral("color: #8B949E;"), page),
            0, Qt::AlignHCenter);
        column->addStretch(1);
    } else {
        auto* totals = new QWidget(page);
        totals->setObjectName(QStringLiteral("historyTotals"));
        totals->setAttribute(Qt::WA_StyledBackground);
        totals->setStyleSheet(
            QStringLiteral("#historyTotals { border: 1px solid #30363D; border-radius: 10px; }"));
        auto* figures = new QHBoxLayout(totals);
        figures->addWidget(historyFigure(QString::number(m_player.totalSessions), QStringLiteral("Sessions"),
            QStringLiteral("historySessionsValue"), totals));
        figures->addWidget(historyFigure(QString::number(m_player.bestScore, 'f', 1), QStringLiteral("Best"),
            QStringLiteral("historyBestValue"), totals));
        figures->addWidget(historyFigure(QString::number(m_player.averageScore, 'f', 1),
            QStringLiteral("Average"), QStringLiteral("historyAverageValue"), totals));
        column->addWidget(totals);
        column->addWidget(playerLabel(QStringLiteral("RECENT SESSIONS"), QStringLiteral("historyListLabel"),
            QStringLiteral("font-size: 11px; font-weight: 700; color: #8B949E; margin-top: 8px;"), page));
        auto* scroll = new QScrollArea(page);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* list = new QWidget(scroll);
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        for (const training::Session& session : m_sessions) {
            rows->addWidget(sessionRow(session, list));
        }
        rows->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
    }
    m_content->addWidget(page);
    m_content->setCurrentWidget(page);
}

QWidget* PlayerSessionHistoryDialog::sessionRow(const training::Session& session, QWidget* parent)
{
    QPointer<PlayerSessionHistoryDialog> self(this);
    auto* row = new PlayerTapArea(
        [self, session] {
            if (self) {
                self->openSession(session);
            }
        },
        parent);
    row->setObjectName(QStringLiteral("historySession_") + session.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 6, 4, 6);
    auto* score
        = playerLabel(QString::number(session.totalDecimalScore, 'f', 1), QStringLiteral("historyScore"),
            QStringLiteral("font-weight: 700; border: 1px solid #30363D; border-radius: 6px;"), row);
    score->setFixedSize(56, 56);
    score->setAlignment(Qt::AlignCenter);
    line->addWidget(score);
    auto* texts = new QVBoxLayout;
    texts->addWidget(playerLabel(matchModeTitle(session.matchType), QStringLiteral("historyTitle"),
        QStringLiteral("font-weight: 600;"), row));
    texts->addWidget(playerLabel(historyStartText(session.startTime), QStringLiteral("historyStart"),
        QStringLiteral("color: #8B949E; font-size: 12px;"), row));
    texts->addWidget(playerLabel(QString::number(sessionShotCount(session)) + QStringLiteral(" shots \u2022 ")
            + historyDurationText(training::matchSpan(session.series, session.duration)),
        QStringLiteral("historyShots"), QStringLiteral("color: #8B949E; font-size: 12px;"), row));
    line->addLayout(texts, 1);
    const bool complete = session.status == training::kSessionComplete;
    auto* chip = playerLabel(complete ? QStringLiteral("Complete") : QStringLiteral("In Progress"),
        QStringLiteral("historyStatus"),
        complete ? QStringLiteral(
            "color: #3FB950; border: 1px solid #3FB950; border-radius: 8px; padding: 2px 6px;")
                 : QStringLiteral(
                     "color: #FB8C00; border: 1px solid #FB8C00; border-radius: 8px; padding: 2px 6px;"),
        row);
    chip->setProperty("complete", complete);
    line->addWidget(chip);
    line->addWidget(
        playerLabel(QStringLiteral("\u203A"), QString(), QStringLiteral("font-size: 18px;"), row));
    for (QLabel* label : row->findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return row;
}

void PlayerSessionHistoryDialog::openSession(const training::Session& session)
{
    QPointer<QWidget> opener = m_opener;
    const Player player = m_player;
    // Held here: closing the overlay deletes this dialog.
    const std::shared_ptr<const ui::MatchReportPages> reports = m_reports;
    if (m_overlay) {
        m_overlay->close(QVariant());
    }
    if (opener) {
        openSessionReport(opener, reports.get(), session, player, 2);
    }
}

} // namespace tarvex::players

#include "moc_player_session_history_dialog.cpp"
