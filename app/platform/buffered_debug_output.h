#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QtMessageHandler>

#include <functional>

namespace tarvex
{

// The process's debug lines, formatted as Qt's own handler formats them, held and written to the
// error output in one write per pass of the event loop (when it is about to wait) instead of one
// write per line: a busy range logs thousands of lines a second. Warnings and worse go out at
// once, after the lines held before them, through the handler that was installed before. While it
// lives it is the process's message handler; a handler installed later (a test's capture) sees
// every line first.
class BufferedDebugOutput : public QObject
{
public:
    using Writer = std::function<void(const QByteArray& bytes)>;

    // Held lines above this size are written without waiting for the loop.
    static constexpr qsizetype kHoldLimit = 256 * 1024;

    // The writer takes the held bytes; the default one writes them to standard error.
    explicit BufferedDebugOutput(QObject* parent = nullptr, Writer writer = {});
    // Writes what is held and puts the previous handler back.
    ~BufferedDebugOutput() override;
    BufferedDebugOutput(const BufferedDebugOutput&) = delete;
    BufferedDebugOutput& operator=(const BufferedDebugOutput&) = delete;

    // Writes the held lines now.
    void flush();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void take(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // With m_mutex held.
    void writeHeldLocked();

    Writer m_writer;
    QtMessageHandler m_previous = nullptr;
    QRecursiveMutex m_mutex;
    QByteArray m_held;
};

} // namespace tarvex
