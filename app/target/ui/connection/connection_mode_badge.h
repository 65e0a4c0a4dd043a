#pragma once

#include "target/network_mode.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace tarvex::target
{

// Over which network an address is reached and whether a second path exists:
// a small box in the mode's colour with its icon, its short word (not when
// compact) and, with a second path, that path's icon in its own colour. The
// tooltip names both. An empty address takes no space.
class ConnectionModeBadge : public QWidget
{
    Q_OBJECT

public:
    ConnectionModeBadge(std::optional<QString> address,
        std::optional<QString> alternateAddress = std::nullopt, bool compact = false,
        QWidget* parent = nullptr);

    void setAddresses(std::optional<QString> address, std::optional<QString> alternateAddress);

    bool isEmpty() const { return !m_mode; }
    std::optional<NetworkMode> mode() const { return m_mode; }
    // Set only with a usable second address.
    std::optional<NetworkMode> alternateMode() const { return m_altMode; }
    // The short word drawn; empty when compact or empty.
    QString labelText() const;
    bool isCompact() const { return m_compact; }

    // "Range Network · also reachable via LAN (10.109.109.7)".
    static QString tooltipFor(const QString& address, const std::optional<QString>& alternateAddress);

    // The colour of the kind of network the address is on.
    static QColor badgeColour(const QString& address);
    // The badge drawn into place by a view that paints its own parts.
    static void paintBadge(QPainter& painter, const QRectF& place, NetworkMode mode,
        std::optional<NetworkMode> altMode, bool compact);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<NetworkMode> m_mode;
    std::optional<NetworkMode> m_altMode;
    bool m_compact;
};

} // namespace tarvex::target
