#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tarvex::solo
{

class Course25mFlow;
class CourseStatusChip;

// The course clock: "07s" below a minute, else "02:30".
QString format25mCountdown(int seconds);

// The 25 m course bar of the phase control row: the course's light, its clock, the series and
// stage, the shots of the series and the start or STOP control. It keeps no state: refresh()
// reads the course.
class CourseBar : public QWidget
{
    Q_OBJECT

public:
    explicit CourseBar(Course25mFlow& flow, QWidget* parent = nullptr);

    void refresh(bool compact = false);

    QString clockText() const;
    QString seriesText() const;
    QString shotsText() const;

private:
    Course25mFlow& m_flow;
    CourseStatusChip* m_chip;
    QLabel* m_clockIcon;
    QLabel* m_clock;
    QLabel* m_series;
    QLabel* m_shots;
    QPushButton* m_start;
    QPushButton* m_stop;
};

} // namespace tarvex::solo
