#pragma once

#include <QWidget>

namespace tarvex::solo
{

// Zirav Ov while its virtual shots play: a spinner and "Shot n of m"; no control.
class ChallengeSetupOverlay : public QWidget
{
    Q_OBJECT

public:
    ChallengeSetupOverlay(int virtualShotNumber, int virtualShotCount, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvex::solo
