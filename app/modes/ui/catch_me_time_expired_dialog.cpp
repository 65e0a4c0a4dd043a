/*
 * Words the lane dialog for a run that ended on the clock and hands it to the shared outcome
 * dialog for display. contentFor is static because the constructor needs its result before the
 * base class exists.
 */
#include "modes/ui/catch_me_time_expired_dialog.h"

namespace tarvex::modes
{

CatchMeTimeExpiredDialog::Content CatchMeTimeExpiredDialog::contentFor(const SoloCatchMeOutcome& outcome)
{
    const QColor red(0xF8, 0x51, 0x49);
    const QColor grey(0x8B, 0x94, 0x9E);
    const QColor text(0xF0, 0xF6, 0xFC);
    const int fired = outcome.shotsFired;
    // An outcome without a shot limit falls back to the session's run length. With a limit of 60
    // and 52 fired, 5 of them ghosts, the lines read 52/60 (including 5 ghost shots) and 8
    // unfired.
    const int limit = outcome.shotLimit > 0 ? outcome.shotLimit : CatchMeSession::kShotsPerRun;
    return { shell::KitIcon::timer, QStringLiteral("Time Expired"), text,
        { { QStringLiteral("Session Failed"), {}, red },
            { QStringLiteral("Timer expired with unfired shots:"), {}, grey },
            { QStringLiteral("\u2022 Shots on target: %1/%2 (including %3 ghost shots)")
                    .arg(fired)
                    .arg(limit)
                    .arg(outcome.virtualShotCount),
                {}, text },
            { QStringLiteral("\u2022 Unfired shots: %1").arg(limit - fired), {}, text },
            ResultIconRow(QStringLiteral("\u21BB"), QColor(0xFF, 0x6B, 0x35),
                QStringLiteral("Streak Reset: %1 \u2192 0").arg(outcome.streakBefore)),
            { QStringLiteral("You must complete all 60 shots within the time limit."), {}, text } } };
}

CatchMeTimeExpiredDialog::CatchMeTimeExpiredDialog(const SoloCatchMeOutcome& outcome, QWidget* parent)
    : CatchMeLaneOutcomeDialog(SoloCatchMeOutcomeKind::timerExpired, contentFor(outcome), parent)
{
}

} // namespace tarvex::modes

#include "moc_catch_me_time_expired_dialog.cpp"
