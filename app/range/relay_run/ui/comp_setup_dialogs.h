#pragma once

#include "platform/json.h"
#include "shell/ui/icon_kit.h"

#include <QColor>

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>
#include <utility>

class QWidget;

namespace tarvex::range::contest
{

// The relay run wizard's questions to the operator, over the window of context.

// A titled dialog of texts and buttons (label, value): the value of the button pressed; a tap
// outside answers none. A sign given leads the title, in its ink.
struct SetupChoiceSign {
    shell::KitIcon icon;
    QColor ink;
};
QCoro::Task<std::optional<QString>> askSetupChoice(QWidget* context, const QString& objectName,
    const QString& title, QStringList texts, QList<std::pair<QString, QString>> buttons,
    std::optional<SetupChoiceSign> sign = std::nullopt);
// "Resume Competition?" for the active relay row (compName, eventType, relayNumber): true for
// RESUME & RECONNECT, false for NO, START FRESH.
QCoro::Task<bool> askResumeRelay(QWidget* context, Json row);

} // namespace tarvex::range::contest
