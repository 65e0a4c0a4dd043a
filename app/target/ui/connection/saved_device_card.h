#pragma once

#include "target/saved_device.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace tarvex::target
{

class ConnectionIconView;

// One saved target in the device manager: live or connected, its mode, name,
// model and when it was last connected, and its favourite star. A tap
// connects (not while connected here), the star toggles the favourite, a
// long press opens the device's menu.
class SavedDeviceCard : public QWidget
{
    Q_OBJECT

public:
    SavedDeviceCard(const SavedDevice& device, bool connectedHere, bool live, const QDateTime& now,
        QWidget* parent = nullptr);

    const SavedDevice& device() const { return m_device; }
    bool isConnectedHere() const { return m_connectedHere; }
    bool isLive() const { return m_live; }
    QString titleText() const;
    QString detailText() const;
    QToolButton* starButton() const { return m_star; }
    // The status dot's colour: bright green connected, green live, red otherwise.
    QColor statusColour() const;

    void setLongPressMs(int ms) { m_longPressTimer.setInterval(ms); }

Q_SIGNALS:
    void tapped();
    void starPressed();
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SavedDevice m_device;
    bool m_connectedHere;
    bool m_live;
    QLabel* m_title;
    QLabel* m_detail;
    QToolButton* m_star;
    QTimer m_longPressTimer;
    bool m_pressed = false;
    bool m_longPressFired = false;
};

} // namespace tarvex::target
