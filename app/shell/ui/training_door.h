#pragma once

#include <QCoroTask>
#include <QWidget>

#include <memory>

namespace tarvex::shell
{

class AppSettingsRepository;
struct RoleScreens;

// Stores the training role; a failure (or no repository) is logged and never passed on.
QCoro::Task<void> persistTrainingDoor(std::shared_ptr<AppSettingsRepository> settings);

// Entered through the athlete door: stores the training role in the
// background and shows the athlete space.
class TrainingDoor : public QWidget
{
    Q_OBJECT

public:
    TrainingDoor(
        const RoleScreens& screens, std::shared_ptr<AppSettingsRepository> settings, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

private:
    QWidget* m_content;
};

} // namespace tarvex::shell
