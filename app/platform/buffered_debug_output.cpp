#include "platform/buffered_debug_output.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMutexLocker>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tarvex
{

namespace
{

std::atomic<BufferedDebugOutput*> g_current { nullptr };

void writeToStandardError(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

// A process that ends through exit() without taking its application object down still writes the
// lines of its last pass.
void flushAtExit()
{
    if (BufferedDebugOutput* output = g_current.load()) {
        output->flush();
    }
}

} // namespace

BufferedDebugOutput::BufferedDebugOutput(QObject* parent, Writer writer)
    : QObject(parent)
    , m_writer(writer ? std::move(writer) : Writer(&writeToStandardError))
{
    static const bool atExitRegistered = std::atexit(&flushAtExit) == 0;
    Q_UNUSED(atExitRegistered);
    g_current.store(this);
    m_previous = qInstallMessageHandler(&BufferedDebugOutput::handle);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &BufferedDebugOutput::flush);
    }
}

BufferedDebugOutput::~BufferedDebugOutput()
{
    // Only when it is still the handler: one installed later and not put back keeps its place.
    const QtMessageHandler current = qInstallMessageHandler(m_previous);
    if (current != &BufferedDebugOutput::handle) {
        qInstallMessageHandler(current);
    }
    BufferedDebugOutput* self = this;
    g_current.compare_exchange_strong(self, nullptr);
    flush();
}

void BufferedDebugOutput::flush()
{
    QMutexLocker lock(&m_mutex);
    writeHeldLocked();
}

void BufferedDebugOutput::writeHeldLocked()
{
    // Written with the lock held: two threads' writes never change places. A line the writer
    // prints itself is held for the next write.
    QByteArray bytes;
    bytes.swap(m_held);
    if (!bytes.isEmpty()) {
        m_writer(bytes);
    }
}

void BufferedDebugOutput::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (BufferedDebugOutput* output = g_current.load()) {
        output->take(type, context, message);
    }
}

void BufferedDebugOutput::take(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // Held lines first, so the error output keeps the order the lines were printed in.
        flush();
        if (m_previous != nullptr) {
            m_previous(type, context, message);
        }
        return;
    }
    const QString formatted = qFormatLogMessage(type, context, message);
    // As Qt's own handler: a pattern that makes nothing of the message prints nothing.
    if (formatted.isNull()) {
        return;
    }
    const QByteArray line = formatted.toUtf8();
    QMutexLocker lock(&m_mutex);
    m_held += line;
    m_held += '\n';
    if (m_held.size() > kHoldLimit) {
        writeHeldLocked();
    }
}

} // namespace tarvex
