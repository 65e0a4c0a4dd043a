#pragma once

#include "modes/challenges/catch_me/catch_me_session.h"

#include <QWidget>

class QLabel;

namespace tarvex::modes
{

// The lane's figures of a Zirav Ov run under way: the combined total against the target (or the
// run's end), the mean still needed with the shooter's own, and the shots left.
class CatchMeReadout : public QWidget
{
    Q_OBJECT

public:
    explicit CatchMeReadout(QWidget* parent = nullptr);

    void showRun(const CatchMeSession& run);

    QString statusText() const;
    // Empty while the line is not shown.
    QString needText() const;
    QString averageText() const;
    QString leftText() const;

private:
    QLabel* m_status;
    QLabel* m_need;
    QLabel* m_average;
    QLabel* m_left;
};

} // namespace tarvex::modes
