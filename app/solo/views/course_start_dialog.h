#pragma once

#include "solo/screen/course_25m_flow.h"
#include "target/stage_type_25m.h"

#include <QIcon>
#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// What the start dialog shows, taken from the course when it opens.
struct CourseStartInfo {
    bool sighting = false;
    bool offersTiming = false;
    bool rapidFire = false;
    int seriesNumber = 1;
    int totalSeries = 12;
    target::StageType25m courseStage = target::StageType25m::precision150s;
    QList<target::StageType25m> stages {};
    // The drafts the dialog opens with.
    Course25mStartChoice draft {};
};

// The stage's kind drawn in its colour.
QIcon stageIcon25m(target::StageType25m stage);

// The course's start and the drafts it would apply.
CourseStartInfo courseStartInfo(const Course25mFlow& flow, bool sighting);

// The 25 m start dialog: confirms a sighting or the next series and, in practice, lets the
// shooter choose the timing. Every change redraws the dialog only; nothing is applied before
// START.
class CourseStartDialog : public QWidget
{
    Q_OBJECT

public:
    CourseStartDialog(shell::ModalOverlay* overlay, CourseStartInfo info, QWidget* parent = nullptr);

    const Course25mStartChoice& draft() const { return m_draft; }
    QString titleText() const;
    QString startText() const;

private:
    void rebuild();
    void addTimingChoices(QVBoxLayout* column);
    void addSeriesCard(QVBoxLayout* column);

    shell::ModalOverlay* m_overlay;
    CourseStartInfo m_info;
    Course25mStartChoice m_draft;
    QWidget* m_body = nullptr;
};

// The choice of START; none for CANCEL or a tap outside.
QCoro::Task<std::optional<Course25mStartChoice>> askCourseStart(QWidget* context, CourseStartInfo info);

} // namespace tarvex::solo
