#pragma once

#include <QPointer>
#include <QToolButton>

#include <functional>

class QPainter;
class QVariantAnimation;

namespace tarvex::shell
{
class AdvancedFeaturesService;
}

namespace tarvex::solo
{
class AdvancedUnlockHold;
}

namespace tarvex::academy
{

// The lightbulb of the solo screen's hold-to-unlock button: while a long press holds towards the
// advanced features' unlock it draws the filling ring, the percentage and, near the end, an open
// padlock. The hold itself and the unlock step are the solo screen's and the shell's; the gauge
// stores nothing.
class AdvancedFeaturesHoldGauge : public QToolButton
{
    Q_OBJECT

public:
    AdvancedFeaturesHoldGauge(int size, std::function<void()> unlocked, QWidget* screen,
        shell::AdvancedFeaturesService* service, QWidget* parent = nullptr);
    ~AdvancedFeaturesHoldGauge() override;

    bool holding() const;
    double progress() const;
    // The ring's colour at a progress.
    static QColor ringColour(double progress);
    // "37%": the progress truncated to whole percent.
    static QString percentText(double progress);
    // The bulb's warm yellow and the open padlock's green.
    static QColor bulbColour();
    static QColor unlockColour();
    // Draws the gauge edge pixels square: the ring and the percentage while held, the pulsing bulb
    // (pulse 0 … 1) and, past 90 %, the open padlock; the signs are the kit's, painted.
    static void paintGauge(QPainter& painter, double edge, bool held, double value, double pulse);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    solo::AdvancedUnlockHold* m_hold = nullptr;
    // The 1-second pulse, forwards and backwards for as long as the gauge is shown.
    QVariantAnimation* m_pulse = nullptr;
    double m_pulseValue = 0.0;
};

} // namespace tarvex::academy
