#pragma once

#include "platform/json.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace tarvex::tv
{

class TvLinkBadge;
class TvOperationsMonitor;
class TvReconnectOverlay;
class TvWsClient;

// The operations monitor full screen: header, the waiting panel until the controller's next
// ops_update, then the dashboard, and the reconnect overlay (without a way to the main menu).
// It listens to the link's ops_update feed itself, only while it is on screen.
class TvOperationsView : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QPointer<TvWsClient> client;
        std::function<void()> back;
    };

    explicit TvOperationsView(Inputs inputs, QWidget* parent = nullptr);
    ~TvOperationsView() override;

    void setInputs(Inputs inputs);

    bool waitingShown() const;
    QString waitingText() const;
    QString titleText() const;
    const std::optional<Json>& shownUpdate() const { return m_update; }
    TvOperationsMonitor* monitor() const { return m_monitor; }
    TvLinkBadge* badge() const { return m_badge; }
    TvReconnectOverlay* overlay() const { return m_overlay; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void subscribe();
    void onUpdate(const Json& update);

    Inputs m_inputs;
    QMetaObject::Connection m_feed;
    std::optional<Json> m_update;
    QLabel* m_title = nullptr;
    QLabel* m_waitingText = nullptr;
    TvLinkBadge* m_badge = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_waiting = nullptr;
    TvOperationsMonitor* m_monitor = nullptr;
    TvReconnectOverlay* m_overlay = nullptr;
};

} // namespace tarvex::tv
