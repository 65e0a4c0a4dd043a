#pragma once

#include "target/target_log_line.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

namespace tarvex::target
{

// The solo screen's visible list of target protocol lines. Dotted IPv4
// addresses are shown as "*.*.*.*"; the oldest lines go beyond the limit.
// Every appended line is also published on the line stream until it is closed.
// Lines are kept as they come and written out when read, or when the stream
// has a listener.
class TargetMessageLog : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxLines = 1000;

    explicit TargetMessageLog(QObject* parent = nullptr);

    void append(const TargetLogLine& line);
    QStringList lines() const;
    int size() const { return static_cast<int>(m_lines.size()); }
    void closeStream() { m_streamClosed = true; }
    bool isStreamClosed() const { return m_streamClosed; }

    static QString maskAddresses(const QString& text);

Q_SIGNALS:
    void lineAppended(const QString& line);

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    std::deque<TargetLogLine> m_lines;
    bool m_streamClosed = false;
    // Kept up to date by the connect notices: a look-up per line costs more than the rest of it.
    bool m_streamListened = false;
};

} // namespace tarvex::target
