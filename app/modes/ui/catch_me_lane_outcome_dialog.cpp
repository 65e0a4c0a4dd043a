#include "modes/ui/catch_me_lane_outcome_dialog.h"

#include "lane_display/ui/mode_result_presenters.h"
#include "platform/signal_wait.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::modes
{

namespace
{

const QColor kLaneOutcomeRed(0xF8, 0x51, 0x49);
const QColor kLaneOutcomeOrange(0xFF, 0x6B, 0x35);
const QColor kLaneOutcomeGrey(0x8B, 0x94, 0x9E);
const QColor kLaneOutcomeText(0xF0, 0xF6, 0xFC);

QString laneOutcomeScore(training::EventType event, double value)
{
    return event == training::EventType::airRifle10m ? QString::number(value, 'f', 1)
                                                     : QString::number(static_cast<qint64>(value));
}

// The outcome's figures as the run record the shared dialog contents read.
CatchMeSession laneOutcomeRun(const SoloCatchMeOutcome& outcome)
{
    CatchMeSession run;
    run.eventType = outcome.eventType;
    run.stage = outcome.stage;
    run.targetScore = outcome.target;
    run.totalShots = outcome.totalShots;
    run.virtualShotCount = outcome.virtualShotCount;
    run.isGameOver = outcome.gameOver;
    return run;
}

void setCombined(CatchMeResultDialog::Content& content, const SoloCatchMeOutcome& outcome)
{
    for (CatchMeResultDialog::Row& row : content.rows) {
        if (row.text == QStringLiteral("Combined:")) {
            row.value = laneOutcomeScore(outcome.eventType, outcome.total) + QStringLiteral(" / ")
                + laneOutcomeScore(outcome.eventType, outcome.target);
        }
    }
}

} // namespace

QString CatchMeLaneOutcomeDialog::keyFor(SoloCatchMeOutcomeKind kind)
{
    switch (kind) {
    case SoloCatchMeOutcomeKind::caught:
        return QStringLiteral("solo_catch_me_win_dialog");
    case SoloCatchMeOutcomeKind::notCaught:
        return QStringLiteral("solo_catch_me_fail_dialog");
    case SoloCatchMeOutcomeKind::timerExpired:
        return QStringLiteral("solo_catch_me_timer_expired_dialog");
    case SoloCatchMeOutcomeKind::notRecorded:
        return QStringLiteral("solo_catch_me_not_recorded_dialog");
    }
    return {};
}

CatchMeResultDialog::Content CatchMeLaneOutcomeDialog::contentFor(const SoloCatchMeOutcome& outcome)
{
    const CatchMeSession run = laneOutcomeRun(outcome);
    switch (outcome.kind) {
    case SoloCatchMeOutcomeKind::caught: {
        const CatchMeProgress after = outcome.progress.value_or(newCatchMeProgress(outcome.eventType, QString()));
        CatchMeResultDialog::Content content = CatchMeResultDialog::successContent(
            outcome.stage, after, run, outcome.stageCleared, outcome.eventType);
        setCombined(content, outcome);
        return content;
    }
    case SoloCatchMeOutcomeKind::notCaught: {
        CatchMeResultDialog::Content content = CatchMeResultDialog::failContent(outcome.streakBefore, run);
        setCombined(content, outcome);
        if (outcome.gameOver) {
            content.rows.insert(2,
                { QStringLiteral("\u26D4 Game Over: Mathematically eliminated after %1 shots").arg(outcome.totalShots),
                    {}, kLaneOutcomeRed, true });
        }
        return content;
    }
    case SoloCatchMeOutcomeKind::timerExpired: {
        const int fired = outcome.shotsFired;
        const int limit = outcome.shotLimit > 0 ? outcome.shotLimit : CatchMeSession::kShotsPerRun;
        return { QStringLiteral("\u23F1"), QStringLiteral("Time Expired"), kLaneOutcomeText,
            { { QStringLiteral("Session Failed"), {}, kLaneOutcomeRed },
                { QStringLiteral("Timer expired with unfired shots:"), {}, kLaneOutcomeGrey },
                { QStringLiteral("\u2022 Shots on target: %1/%2 (including %3 ghost shots)")
                        .arg(fired)
                        .arg(limit)
                        .arg(outcome.virtualShotCount),
                    {}, kLaneOutcomeText },
                { QStringLiteral("\u2022 Unfired shots: %1").arg(limit - fired), {}, kLaneOutcomeText },
                { QStringLiteral("\u21BB Streak Reset: %1 \u2192 0").arg(outcome.streakBefore), {},
                    kLaneOutcomeOrange, true },
                { QStringLiteral("You must complete all 60 shots within the time limit."), {}, kLaneOutcomeText } } };
    }
    case SoloCatchMeOutcomeKind::notRecorded:
        return CatchMeResultDialog::notRecordedContent(outcome.streakBefore);
    }
    return {};
}

CatchMeLaneOutcomeDialog::CatchMeLaneOutcomeDialog(const SoloCatchMeOutcome& outcome, QWidget* parent)
    : QDialog(parent)
    , m_content(contentFor(outcome))
{
    setObjectName(keyFor(outcome.kind));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #161B22; }"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(m_content.icon + QStringLiteral("  ") + m_content.title, this);
    title->setObjectName(QStringLiteral("solo_catch_me_dialog_title"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: bold;").arg(m_content.accent.name()));
    column->addWidget(title);
    for (const CatchMeResultDialog::Row& row : m_content.rows) {
        auto* line = new QLabel(row.value.isEmpty() ? row.text : row.text + QStringLiteral("  ") + row.value, this);
        line->setObjectName(QStringLiteral("solo_catch_me_dialog_row"));
        line->setWordWrap(true);
        line->setStyleSheet(QStringLiteral("color: %1; %2").arg(row.colour.name(), row.italic ? "font-style: italic;" : ""));
        column->addWidget(line);
    }
    auto* close = new QPushButton(QStringLiteral("CLOSE"), this);
    close->setObjectName(QStringLiteral("solo_catch_me_dialog_close"));
    close->setStyleSheet(QStringLiteral("background: #58A6FF; color: white; font-weight: bold;"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close);
}

void installCatchMeLaneOutcomePresenter()
{
    lane_display::setModeKindPresenter(QStringLiteral("catchMe"),
        [](QWidget* screen, lane_display::LaneModeAdapter*, int, Json result) -> QCoro::Task<> {
            const SoloCatchMeOutcome outcome = SoloCatchMeOutcome::fromJson(result);
            shell::Navigator* navigator = shell::Navigator::of(screen);
            if (outcome.kind == SoloCatchMeOutcomeKind::caught && outcome.certificate
                && outcome.certificate->certificateType == TXTrainerCertificateType::catchMeOlympicCompletion
                && navigator != nullptr) {
                // The Academy certificate screen is not built yet: its page stands in for it.
                QPointer<QWidget> page(new shell::NotAvailablePage(QStringLiteral("Academy certificate")));
                navigator->push(page);
                if (page) {
                    SignalWait closing = SignalWait::withoutLimit().on(page.data(), &QObject::destroyed);
                    co_await closing;
                }
                co_return;
            }
            QPointer<CatchMeLaneOutcomeDialog> dialog(new CatchMeLaneOutcomeDialog(outcome, screen));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
            SignalWait closing = SignalWait::withoutLimit()
                                     .on(dialog.data(), &QDialog::finished)
                                     .on(dialog.data(), &QObject::destroyed);
            co_await closing;
        });
}

void uninstallCatchMeLaneOutcomePresenter()
{
    lane_display::setModeKindPresenter(QStringLiteral("catchMe"), {});
}

} // namespace tarvex::modes
