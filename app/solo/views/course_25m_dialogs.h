#pragma once

#include "target/stage_type_25m.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace tarvex::solo
{

class Course25mFlow;

// Opens the 25 m course's start and stage-complete dialogs when the course asks for them, and
// hands the choices back to it.
class Course25mDialogs : public QObject
{
    Q_OBJECT

public:
    Course25mDialogs(Course25mFlow& flow, QWidget* context);

    QCoro::Task<> runStartDialog(bool sighting);
    QCoro::Task<> runStageCompleteDialog(target::StageType25m ended, target::StageType25m next, double score);

private:
    Course25mFlow& m_flow;
    QPointer<QWidget> m_context;
    bool m_startOpen = false;
};

} // namespace tarvex::solo
