#pragma once

#include "shell/ui/door_illustration.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tarvex::shell
{

// One door of the first-launch choice.
struct DoorSpec {
    using Action = std::function<QCoro::Task<void>()>;
    using IllustrationBuilder
        = std::function<std::unique_ptr<DoorIllustration>(double phase, const QColor& accent)>;

    QString badge;
    QString title;
    QStringList tags;
    // Choosing plays the launch sequence (first door only) instead of the zoom.
    bool launchSequence = false;
    QString targets;
    QColor accent;
    QColor background;
    QColor foreground;
    Action action;
    IllustrationBuilder illustration;
};

} // namespace tarvex::shell
