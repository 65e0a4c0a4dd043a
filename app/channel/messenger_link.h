#pragma once

#include "channel/binary_messenger.h"

#include <QObject>
#include <memory>

namespace tarvex::channel
{

// The in-process link between host and application: two messengers, each
// delivering what is sent on it to the other's handler. Messages and replies
// travel through the event loop, so send() and reply() never call back into
// the caller; what is still queued when the link goes away is dropped, and so
// is what is sent on it from then on, its reply callback unanswered.
class MessengerLink : public QObject
{
    Q_OBJECT
public:
    explicit MessengerLink(QObject* parent = nullptr);
    ~MessengerLink() override;

    BinaryMessenger* hostSide();
    BinaryMessenger* appSide();

private:
    class Endpoint;
    std::unique_ptr<Endpoint> m_hostSide;
    std::unique_ptr<Endpoint> m_appSide;
    bool m_closing = false;
};

} // namespace tarvex::channel
