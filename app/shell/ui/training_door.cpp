/*
 * Fills a widget with the screen that buildPlayersHubScreen returns and starts storing the
 * training mode without waiting for it. The outcome of that write does not reach the widget.
 */
#include "shell/ui/training_door.h"

#include "platform/debug_log.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/settings_access.h"

#include <stdexcept>

#include <QVBoxLayout>

namespace tarvex::shell
{

// Takes the pointer by value, so the coroutine keeps its own share of the repository while the
// write is pending.
QCoro::Task<void> persistTrainingDoor(std::shared_ptr<AppSettingsRepository> settings)
{
    try {
        if (!settings) {
            // Thrown here so that a null repository ends in the same log message as a failed
            // write.
            throw std::runtime_error("no settings repository");
        }
        co_await settings->setAppModeTraining();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[TrainingDoor] Could not persist appMode=training: ")
            + QString::fromUtf8(e.what()));
    } catch (...) {
        debugPrint(QStringLiteral("[TrainingDoor] Could not persist appMode=training: unknown error"));
    }
}

TrainingDoor::TrainingDoor(
    const RoleScreens& screens, std::shared_ptr<AppSettingsRepository> settings, QWidget* parent)
    : QWidget(parent)
    , m_content(buildPlayersHubScreen(screens))
{
    setObjectName(QStringLiteral("trainingDoor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content->setParent(this);
    // The layout has no margins, so the screen covers the whole door.
    layout->addWidget(m_content);
    // The athlete space opens at once; the role is written behind it.
    persistTrainingDoor(std::move(settings));
}

} // namespace tarvex::shell

#include "moc_training_door.cpp"
