#pragma once

#include "training/session.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace tarvex::shell
{

enum class ResumeChoice { continueSession, startNew };

// Asks whether to continue the player's unfinished session of the mode or to
// start a new one; none when dismissed.
QCoro::Task<std::optional<ResumeChoice>> askResumeSession(
    QWidget* context, training::Session session, QString modeTitle);

// "Series 2 of 4 · 15 shots" and the like: what the question tells of the session.
QString resumeOfferText(const training::Session& session, const QString& modeTitle);

} // namespace tarvex::shell
