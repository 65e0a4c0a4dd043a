#pragma once

#include <QCoroTask>
#include <QWidget>

namespace tarvex::shell
{

// Stores the training role; a failure is logged and never passed on.
QCoro::Task<void> persistTrainingDoor();

// Entered through the athlete door: stores the training role in the
// background and shows the athlete space.
class TrainingDoor : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingDoor(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

private:
    QWidget* m_content;
};

} // namespace tarvex::shell
