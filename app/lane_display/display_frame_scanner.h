#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace tarvex::lane_display
{

// Cuts the target's byte stream into messages: lines, then JSON objects found
// by counting braces (without regard to quotes, as the target's stream is
// read), and ">" relay lines. An object may span lines; its line breaks are
// not kept. A line or object that grows past the bound, and a line that is not
// UTF-8, are dropped with one log line each; the scanner then starts clean at
// the next line.
class DisplayFrameScanner
{
public:
    using Sink = std::function<void(const QString& message)>;
    static constexpr qsizetype kDefaultMaxPendingBytes = 256 * 1024;

    explicit DisplayFrameScanner(Sink sink, qsizetype maxPendingBytes = kDefaultMaxPendingBytes);

    void feed(QByteArrayView chunk);
    void reset();

    qsizetype pendingLineBytes() const { return m_lineBuffer.size(); }
    bool inObject() const { return m_inObject; }
    int braceDepth() const { return m_braceDepth; }

private:
    void takeLine(QByteArrayView line);
    void scanLine(const QString& line);
    void dropObject();

    Sink m_sink;
    qsizetype m_maxPendingBytes;
    QByteArray m_lineBuffer;
    bool m_skippingLine = false;
    QString m_jsonBuffer;
    int m_braceDepth = 0;
    bool m_inObject = false;
};

} // namespace tarvex::lane_display
