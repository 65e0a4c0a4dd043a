#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvex::target
{

// The solo screen's visible list of target protocol lines. Dotted IPv4
// addresses are shown as "*.*.*.*"; the oldest lines go beyond the limit.
// Every appended line is also published on the line stream until it is closed.
class TargetMessageLog : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxLines = 1000;

    explicit TargetMessageLog(QObject* parent = nullptr);

    void append(const QString& text);
    QStringList lines() const { return m_lines; }
    void closeStream() { m_streamClosed = true; }
    bool isStreamClosed() const { return m_streamClosed; }

    static QString maskAddresses(const QString& text);

Q_SIGNALS:
    void lineAppended(const QString& line);

private:
    QStringList m_lines;
    bool m_streamClosed = false;
};

} // namespace tarvex::target
