#pragma once

#include "target/network_mode.h"

#include <QWidget>

namespace tarvex::target
{

// The compact link indicator of a title bar: a status dot, the mode's icon
// and word while connected, a Wi-Fi-off icon and "OFFLINE" while not, and a
// drop-down arrow. A tap runs what the host connected to tapped().
class ConnectionModeChip : public QWidget
{
    Q_OBJECT

public:
    ConnectionModeChip(NetworkMode mode, bool connected, QWidget* parent = nullptr);

    void setState(NetworkMode mode, bool connected);
    NetworkMode mode() const { return m_mode; }
    bool isConnected() const { return m_connected; }
    // What the chip reads: the mode's word, or "OFFLINE".
    QString labelText() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    NetworkMode m_mode;
    bool m_connected;
};

} // namespace tarvex::target
