#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace tarvex::range
{

// A text message written once for every screen that takes it: its UTF-8 bytes and, made the first
// time a socket needs them, the server's unmasked WebSocket frames around them. A board of a full
// range is megabytes; encoded and framed again for each socket it cost each screen a conversion
// and two copies of the whole board, where the same bytes now go to every socket as one shared
// buffer.
class OutgoingText
{
public:
    OutgoingText() = default;
    explicit OutgoingText(const QString& text);
    // Bytes that are already UTF-8 (JSON written by the controller).
    static OutgoingText fromUtf8(QByteArray utf8);

    bool isNull() const { return m_data == nullptr; }
    const QByteArray& utf8() const;
    QString toString() const;
    // The message as one server-to-client text message: frames of at most `frameSize` payload bytes
    // each, the first a text frame and the rest continuations, the last marked final. The same bytes
    // a WebSocket of that outgoing frame size writes for the text; kept for the last size asked.
    const QByteArray& frames(quint64 frameSize) const;

    // Same bytes; the same buffer compares without reading it.
    friend bool operator==(const OutgoingText& a, const OutgoingText& b);

private:
    struct Data {
        QByteArray utf8;
        mutable QByteArray frames;
        mutable quint64 frameSize = 0;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace tarvex::range
