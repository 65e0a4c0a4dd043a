#include "channel/messenger_link.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <exception>

namespace tarvex::channel
{

namespace
{

void callReply(const BinaryReply& onReply, const QByteArray& reply)
{
    try {
        onReply(reply);
    } catch (const std::exception& e) {
        qWarning("[MessengerLink] reply callback threw: %s", e.what());
    } catch (...) {
        qWarning("[MessengerLink] reply callback threw");
    }
}

} // namespace

class MessengerLink::Endpoint : public BinaryMessenger
{
public:
    explicit Endpoint(MessengerLink* link)
        : m_link(link)
    {
    }

    void setPeer(Endpoint* peer) { m_peer = peer; }

    void send(const QString& channel, const QByteArray& message, BinaryReply onReply) override
    {
        if (m_link->m_closing) {
            // Nothing carries it any more: its reply callback goes unanswered, now.
            return;
        }
        Endpoint* peer = m_peer;
        // The message moves on to the handler: by then the sender's copy is usually gone, and the
        // handler holds the only one.
        QMetaObject::invokeMethod(
            m_link,
            [peer, channel, bytes = message, onReply]() mutable {
                peer->dispatch(channel, std::move(bytes), onReply);
            },
            Qt::QueuedConnection);
    }

    void setMessageHandler(const QString& channel, BinaryMessageHandler handler) override
    {
        if (handler) {
            m_handlers.insert(channel, std::move(handler));
        } else {
            m_handlers.remove(channel);
        }
    }

private:
    void dispatch(const QString& channel, QByteArray message, const BinaryReply& onReply)
    {
        auto answered = std::make_shared<bool>(false);
        BinaryReply reply
            = [link = QPointer<MessengerLink>(m_link), onReply, answered](const QByteArray& bytes) {
                  if (*answered) {
                      return;
                  }
                  *answered = true;
                  // A closing link carries no reply: the callback goes unanswered.
                  if (!link || link->m_closing || !onReply) {
                      return;
                  }
                  QMetaObject::invokeMethod(
                      link.data(), [onReply, bytes] { callReply(onReply, bytes); }, Qt::QueuedConnection);
              };
        // A copy: the handler may replace itself while it runs.
        const BinaryMessageHandler handler = m_handlers.value(channel);
        if (!handler) {
            reply(QByteArray());
            return;
        }
        try {
            handler(std::move(message), reply);
        } catch (const std::exception& e) {
            qWarning("[MessengerLink] handler of %s threw: %s", qPrintable(channel), e.what());
            reply(QByteArray());
        } catch (...) {
            qWarning("[MessengerLink] handler of %s threw", qPrintable(channel));
            reply(QByteArray());
        }
    }

    MessengerLink* m_link = nullptr;
    Endpoint* m_peer = nullptr;
    QHash<QString, BinaryMessageHandler> m_handlers;
};

MessengerLink::MessengerLink(QObject* parent)
    : QObject(parent)
    , m_hostSide(std::make_unique<Endpoint>(this))
    , m_appSide(std::make_unique<Endpoint>(this))
{
    m_hostSide->setPeer(m_appSide.get());
    m_appSide->setPeer(m_hostSide.get());
}

MessengerLink::~MessengerLink()
{
    // The messages and replies still queued go while both sides still stand: dropping a reply
    // callback may let its caller go on at once, and that caller may send again.
    m_closing = true;
    QCoreApplication::removePostedEvents(this);
}

BinaryMessenger* MessengerLink::hostSide()
{
    return m_hostSide.get();
}

BinaryMessenger* MessengerLink::appSide()
{
    return m_appSide.get();
}

} // namespace tarvex::channel

#include "moc_messenger_link.cpp"
