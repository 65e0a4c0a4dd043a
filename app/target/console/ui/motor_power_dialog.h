#pragma once

#include "target/device_info.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace tarvex::target
{
class ConnectionHandler;
}

namespace tarvex::target::console
{

// "Motor Power": the value to send, 2 … 100 %, following the target's own value from its ECHO
// replies until the user moves the slider.
class MotorPowerDialog : public QWidget
{
    Q_OBJECT

public:
    MotorPowerDialog(QPointer<ConnectionHandler> connection, bool connected, std::function<void(const QString&)> sendRaw,
        QWidget* parent = nullptr);

    int value() const { return m_value; }
    bool touched() const { return m_touched; }
    QSlider* slider() const { return m_slider; }

Q_SIGNALS:
    void cancelled();
    void sent(int value);

private:
    void follow(const DeviceInfoPtr& info);
    void show(int value);

    std::function<void(const QString&)> m_sendRaw;
    int m_value = 3;
    bool m_touched = false;
    bool m_following = false;
    QLabel* m_valueLabel;
    QLabel* m_targetLine;
    QSlider* m_slider;
};

} // namespace tarvex::target::console
