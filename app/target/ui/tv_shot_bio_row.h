#pragma once

#include "target/shot_bio_snapshot.h"

#include <QWidget>

class QLabel;

namespace tarvex::target
{

class TvBioMark;

// One shot's biometric summary in a line: focus at the shot, heart rate, the time since the last
// blink and a touch mark for a clean trigger, each only when the snapshot has it.
class TvShotBioRow : public QWidget
{
    Q_OBJECT

public:
    TvShotBioRow(ShotBioSnapshot snapshot, double base, QWidget* parent = nullptr);

    void setInputs(ShotBioSnapshot snapshot, double base);

    // The texts shown, left to right; the touch mark shows as "touch".
    QStringList shownItems() const;

private:
    void applyInputs();

    ShotBioSnapshot m_snapshot;
    double m_base;
    TvBioMark* m_focusMark;
    QLabel* m_focus;
    TvBioMark* m_heartMark;
    QLabel* m_bpm;
    TvBioMark* m_eyeMark;
    QLabel* m_blink;
    TvBioMark* m_touch;
};

} // namespace tarvex::target
