#pragma once

#include "shell/battery_service.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace tarvex::shell
{

class FrameTicker;

enum class BatteryIcon { empty, oneBar, twoBars, threeBars, fourBars, fiveBars, sixBars, full, chargingFull };

// The machine's battery chip: icon and level, read at once and every 30
// seconds, with one warning each time the level first falls to 20, 10 and
// 5 percent. The first reading gives no warning; a level of 26 or more
// re-arms all three.
class BatteryIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kPollMs = 30000;
    static constexpr int kRearmLevel = 26;

    struct Warnings {
        std::function<void()> at20;
        std::function<void()> at10;
        std::function<void()> at5;
    };

    // ticker: the time source of the poll; null for the view's own wall clock.
    BatteryIndicator(
        BatteryService* battery, Warnings warnings, FrameTicker* ticker = nullptr, QWidget* parent = nullptr);
    ~BatteryIndicator() override;

    int level() const { return m_level; }
    BatteryState chargingState() const { return m_state; }
    bool isCharging() const { return m_state == BatteryState::charging; }
    QString text() const;

    static BatteryIcon iconFor(int level, BatteryState state);
    static QColor iconColourFor(int level, BatteryState state);
    static QString toolTipFor(int level, BatteryState state);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readAtStart();
    void schedulePoll();
    void poll();
    void checkWarnings(int level);
    void store(int level);
    void storeState(BatteryState state);

    QPointer<BatteryService> m_battery;
    Warnings m_warnings;
    QPointer<FrameTicker> m_ticker;
    QMetaObject::Connection m_stateSubscription;
    bool m_watching = false;
    QPointer<QWidget> m_watchedWindow;
    int m_level = 100;
    BatteryState m_state = BatteryState::unknown;
    bool m_warned20 = false;
    bool m_warned10 = false;
    bool m_warned5 = false;
};

// Paints a battery icon of the given kind into a square.
void paintBatteryIcon(QPainter& painter, const QRectF& square, BatteryIcon icon, const QColor& colour);

} // namespace tarvex::shell
