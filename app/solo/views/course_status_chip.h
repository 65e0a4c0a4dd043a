#pragma once

#include "target/competition_phase_25m.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace tarvex::solo
{

// "READY", "LOAD", "RED", "GREEN", "DONE", "STAGE", "END", "STOP".
QString courseChipLabel(target::CompetitionPhase25m phase);
QColor courseChipColour(target::CompetitionPhase25m phase);

// The light of a 25 m course as the target reports it: a rounded chip in the phase's colour with
// a glowing white dot and the phase's label. Keeps no state beyond the phase it is given.
class CourseStatusChip : public QWidget
{
    Q_OBJECT

public:
    explicit CourseStatusChip(QWidget* parent = nullptr);

    void setPhase(target::CompetitionPhase25m phase, bool compact = false);
    target::CompetitionPhase25m phase() const { return m_phase; }
    QString label() const { return courseChipLabel(m_phase); }
    QColor colour() const { return courseChipColour(m_phase); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    target::CompetitionPhase25m m_phase = target::CompetitionPhase25m::idle;
    bool m_compact = false;
};

} // namespace tarvex::solo
