#pragma once

#include "players/player.h"
#include "training/event_type.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::analysis
{

// The dialogs of the stored-session browsers; each opens over the window of context.

struct ConfirmTexts {
    QString title;
    QString text;
    QString noLabel;
    QString yesLabel;
    bool yesIsDestructive = false;
};

// True only for the yes button; a tap outside is no. Buttons are named confirmNo and confirmYes.
QCoro::Task<bool> askToConfirm(QWidget* context, ConfirmTexts texts);
// The same with a note under the text (named dialogNote); none when the note is empty.
QCoro::Task<bool> askToConfirm(QWidget* context, ConfirmTexts texts, QString note);
// A spinner and the text, closed by its caller only.
shell::ModalOverlay* openBlockingProgress(QWidget* context, const QString& text);

// "Pick player": the players by name in plain character order, narrowed by a search ignoring case.
QCoro::Task<std::optional<players::Player>> pickPlayer(QWidget* context, QList<players::Player> players);
// The players the dialog lists for a search text.
QList<players::Player> pickablePlayers(QList<players::Player> players, const QString& search);
// "Pick event": the nine events by display name; dismissing gives none.
QCoro::Task<std::optional<training::EventType>> pickEvent(QWidget* context);
// "Minimum total score": the field's text read as a number on "Apply"; none otherwise.
QCoro::Task<std::optional<double>> askMinimumScore(QWidget* context, std::optional<double> current);
// The minimum a field text gives: trimmed and read as a real; none when empty or not a number.
std::optional<double> minimumScoreOf(const QString& text);

} // namespace tarvex::analysis
