#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tarvex::lane_display
{

class LaneDisplayWS;
enum class LaneDisplayConnState;

// One way of connecting on the first-use choice: the kit's sign, title, description; the whole card
// taps.
class ConnectionModeCard : public QWidget
{
    Q_OBJECT

public:
    ConnectionModeCard(shell::KitIcon sign, const QString& title, const QString& description,
        std::function<void()> onTap, bool highlighted = false, QWidget* parent = nullptr);

    bool highlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_highlighted;
};

// The first-use choice of a lane tablet: Direct or Networked Mode.
class LaneConnectionChoice : public QWidget
{
    Q_OBJECT

public:
    LaneConnectionChoice(
        std::function<void()> onDirect, std::function<void()> onNetworked, QWidget* parent = nullptr);
};

// The chip that tells how long ago the tablet last synchronised; hidden while not connected.
class SyncIndicator : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool connected = false;
        // Milliseconds since the epoch.
        std::optional<qint64> lastSyncAt;
        bool syncing = false;
        qint64 nowMs = 0;
        std::function<void()> onSyncNow {};
    };

    explicit SyncIndicator(QWidget* parent = nullptr);
    void setInputs(Inputs inputs);

    QString text() const;
    QColor colour() const { return m_colour; }
    // "spinner", "sync-problem" or "check".
    QString iconName() const { return m_icon; }
    // Whole seconds since the last sync: microseconds over a million, rounded down.
    static qint64 wholeSecondsSince(qint64 lastSyncAt, qint64 nowMs);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Inputs m_inputs;
    QLabel* m_sign;
    QLabel* m_label;
    QColor m_colour;
    QString m_icon;
};

// A dot and "Connected" or "Disconnected".
class ConnectionDot : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectionDot(QWidget* parent = nullptr);
    void setConnected(bool connected);
    bool connected() const { return m_connected; }
    QString text() const;
    // The dot alone, its word in the tooltip: for a bar too narrow for the word.
    void setWordHidden(bool hidden);

private:
    bool m_connected = false;
    QLabel* m_dot;
    QLabel* m_label;
};

// The strip along the top of the networked live view: follows the controller
// client's state, and takes no space while idle or live.
class ControllerBanner : public QWidget
{
    Q_OBJECT

public:
    struct Look {
        QString text;
        QColor colour;
    };
    // Empty text: nothing shown.
    static Look lookFor(LaneDisplayConnState state);

    explicit ControllerBanner(LaneDisplayWS* client, QWidget* parent = nullptr);

    QString text() const;
    QColor colour() const { return m_colour; }

private:
    void refresh();

    QPointer<LaneDisplayWS> m_client;
    QLabel* m_dot;
    QLabel* m_label;
    QColor m_colour;
};

// A compact chip: how the tablet is linked, its lane and the age of the last sync.
class LaneStatusChip : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QString modeText;
        int lane = 0;
        std::optional<QString> controllerAddress;
        std::optional<qint64> secondsSinceSync;
        std::function<void()> onTap {};
        std::function<void()> onLongPress {};
    };

    explicit LaneStatusChip(QWidget* parent = nullptr);
    void setInputs(Inputs inputs);

    // "L4": the lane, after the sign of the link.
    QString label() const;
    // The link's sign: the access point of a direct link, the globe of a networked one.
    shell::KitIcon sign() const;
    QColor dotColour() const { return m_dotColour; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Inputs m_inputs;
    QLabel* m_sign;
    QLabel* m_label;
    QLabel* m_dot;
    QColor m_dotColour;
    qint64 m_pressedAt = 0;
};

} // namespace tarvex::lane_display
