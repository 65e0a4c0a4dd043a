/*
 * Collects log entries in one process-wide queue and appends them in batches to two files. An
 * entry passes from log or logSessionData through the append methods into the queue, and a
 * zero-delay timer on the application then calls flush, which writes the batch; without an
 * application object the write happens at once. Paths are set up and oversized files rotated on
 * first need, and the set-up is tried again as long as no folder is available.
 */
#include "platform/app_logger.h"

#include "platform/debug_log.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <utility>

namespace tarvex
{

namespace
{

enum class LogFile { app, session };

struct PendingEntry {
    LogFile file;
    // Held without a closing line break; writeQueue adds it.
    QString text;
};

struct LoggerState {
    bool initialised = false;
    QString appPath;
    QString sessionPath;
    QList<PendingEntry> queue;
    // True while a flush timer is pending, so a burst of entries shares one timer and one batch.
    bool flushScheduled = false;
    // The application that already has the exit flush registered. The pointer turns null when that
    // object is destroyed, so a later application gets its own registration.
    QPointer<QCoreApplication> flushOnExitFor;
};

LoggerState& state()
{
    // Built on first use, so logging also works from static initialisers that run before main.
    static LoggerState instance;
    return instance;
}

QString timestamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// Renders a value recursively for reading, not for parsing: strings lose their quotes at each
// depth. For example {"a": "x", "b": [1, true]} becomes {a: x, b: [1, true]}.
QString valueText(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case Json::value_t::object: {
        QStringList parts;
        for (auto it = value.begin(); it != value.end(); ++it) {
            parts.append(QString::fromStdString(it.key()) + QStringLiteral(": ") + valueText(it.value()));
        }
        return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    case Json::value_t::array: {
        QStringList parts;
        for (const Json& element : value) {
            parts.append(valueText(element));
        }
        return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    default:
        return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

QString logFolderPath()
{
    return Paths::applicationDocuments();
}

// Moves an oversized file to its ".bak"; false with the reason when a step fails.
bool rotate(const QString& path, QString& failure)
{
    const QFileInfo info(path);
    // A missing file counts as success. The limit itself is still allowed: 5242880 bytes stay in
    // place, 5242881 are moved.
    if (!info.exists() || info.size() <= AppLogger::rotationThreshold) {
        return true;
    }
    const QString backup = path + QStringLiteral(".bak");
    QFile oldBackup(backup);
    // QFile::rename does not overwrite an existing file, so the previous backup has to go first.
    // One backup per log is kept.
    if (oldBackup.exists() && !oldBackup.remove()) {
        failure = oldBackup.errorString();
        return false;
    }
    QFile file(path);
    if (!file.rename(backup)) {
        failure = file.errorString();
        return false;
    }
    return true;
}

// Once per process; false while the paths could not be set, so the next call tries again.
bool initialise()
{
    LoggerState& s = state();
    if (s.initialised && !s.appPath.isEmpty() && !s.sessionPath.isEmpty()) {
        return true;
    }
    const QString folder = logFolderPath();
    if (folder.isEmpty()) {
        debugPrint(QStringLiteral("Failed to initialize logger: ") + QStringLiteral("no documents folder"));
        return false;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        debugPrint(QStringLiteral("Failed to initialize logger: ") + QStringLiteral("cannot create folder ")
            + folder);
        return false;
    }
    // The paths are set before rotation, so a failed rotation is only reported: the function still
    // returns true and entries go on being appended to the existing file.
    s.appPath = folder + QStringLiteral("/app.log");
    s.sessionPath = folder + QStringLiteral("/session.log");
    s.initialised = true;

    QString failure;
    if (!rotate(s.appPath, failure) || !rotate(s.sessionPath, failure)) {
        debugPrint(QStringLiteral("Failed to initialize logger: ") + failure);
    }
    return true;
}

QString failurePrefix(LogFile file)
{
    return file == LogFile::app ? QStringLiteral("Failed to write to log file: ")
                                : QStringLiteral("Failed to write to session log file: ");
}

void writeQueue()
{
    LoggerState& s = state();
    if (s.queue.isEmpty()) {
        return;
    }
    if (!initialise()) {
        // Entries are dropped when there is nowhere to write them, which keeps the queue from
        // growing without end. The next entry tries the set-up again.
        s.queue.clear();
        return;
    }
    // Taken first: a failure line may come back here through a message handler.
    const QList<PendingEntry> entries = std::exchange(s.queue, {});
    QFile appFile(s.appPath);
    QFile sessionFile(s.sessionPath);
    for (const PendingEntry& entry : entries) {
        QFile& file = entry.file == LogFile::app ? appFile : sessionFile;
        // Each file is opened at the first entry meant for it and stays open for the rest of the
        // batch. If opening fails, that entry is lost and the next one for the same file tries
        // again.
        if (!file.isOpen() && !file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            debugPrint(failurePrefix(entry.file) + file.errorString());
            continue;
        }
        // Unbuffered, so each entry goes down in one write and a failure shows here.
        const QByteArray bytes = (entry.text + QLatin1Char('\n')).toUtf8();
        // Catches both the -1 of an error and a partial write; the entry is not queued again.
        if (file.write(bytes) != bytes.size()) {
            debugPrint(failurePrefix(entry.file) + file.errorString());
        }
    }
}

void scheduleFlush()
{
    LoggerState& s = state();
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        // Without an event loop a queued write would never run.
        writeQueue();
        return;
    }
    // Registering once per application keeps the exit routine from being added with each entry.
    if (s.flushOnExitFor != application) {
        s.flushOnExitFor = application;
        qAddPostRoutine(&AppLogger::flush);
    }
    if (s.flushScheduled) {
        return;
    }
    s.flushScheduled = true;
    // With the application as context, a timer still pending at its destruction never fires; the
    // exit flush then writes what is left.
    QTimer::singleShot(0, application, [] { AppLogger::flush(); });
}

void enqueue(LogFile file, const QString& text)
{
    state().queue.append({ file, text });
    scheduleFlush();
}

} // namespace

void AppLogger::log(const QString& message, const QString& tag, LogLevel level, std::optional<QString> error,
    std::optional<QString> stackTrace)
{
    try {
        QString entry = timestamp() + QLatin1Char(' ') + logLevelEmoji(level) + QStringLiteral(" [") + tag
            + QStringLiteral("] [") + logLevelLabel(level) + QStringLiteral("] ") + message;
        if (error) {
            entry += QStringLiteral("\nError: ") + *error;
        }
        if (stackTrace) {
            entry += QStringLiteral("\nStackTrace:\n") + *stackTrace;
        }
        debugPrint(entry);
        appendAppLog(entry);
    } catch (...) {
        // Logging must never take its caller down.
    }
}

void AppLogger::logSessionData(const QString& sessionId, const QString& event, const Json& data)
{
    try {
        QString entry = timestamp() + QStringLiteral(" \U0001F4CA [SESSION] [") + sessionId
            + QStringLiteral("] ") + event;
        // Leaves out null, {} and []. Scalars are never empty in this sense, so 0 or false still
        // gets a data line.
        if (!data.is_null() && !data.empty()) {
            entry += QStringLiteral("\nData: ") + valueText(data);
        }
        debugPrint(entry);
        // A session entry goes to both files, so app.log also holds the session events in order
        // with the rest.
        appendSessionLog(entry);
        appendAppLog(entry);
    } catch (...) {
    }
}

void AppLogger::appendAppLog(const QString& text)
{
    try {
        enqueue(LogFile::app, text);
    } catch (...) {
    }
}

void AppLogger::appendSessionLog(const QString& text)
{
    try {
        enqueue(LogFile::session, text);
    } catch (...) {
    }
}

bool AppLogger::initialize()
{
    return initialise();
}

QString AppLogger::readAppLog()
{
    try {
        writeQueue();
        // Still needed after writeQueue, which returns before the set-up when the queue is empty.
        if (!initialise()) {
            return {};
        }
        QFile file(state().appPath);
        if (!file.exists()) {
            return {};
        }
        if (!file.open(QIODevice::ReadOnly)) {
            debugPrint(QStringLiteral("Failed to read logs: ") + file.errorString());
            return {};
        }
        return QString::fromUtf8(file.readAll());
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Failed to read logs: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        debugPrint(QStringLiteral("Failed to read logs: ") + QStringLiteral("unknown error"));
    }
    return {};
}

void AppLogger::flush()
{
    try {
        // Cleared before writing, because an entry logged during the write must be able to
        // schedule its own flush; with the flag still set it would wait in the queue without a
        // timer.
        state().flushScheduled = false;
        writeQueue();
    } catch (...) {
    }
}

QString AppLogger::appLogPath()
{
    const LoggerState& s = state();
    if (s.initialised) {
        return s.appPath;
    }
    // Before the set-up the path is only computed: no folder is created and the shared state stays
    // untouched.
    const QString folder = logFolderPath();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/app.log");
}

QString AppLogger::sessionLogPath()
{
    const LoggerState& s = state();
    if (s.initialised) {
        return s.sessionPath;
    }
    const QString folder = logFolderPath();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/session.log");
}

// Queued entries are discarded, not written. The exit registration is kept on purpose of the state
// it tracks: the same application still has its routine, so it must not be added twice.
void AppLogger::resetForTests()
{
    LoggerState& s = state();
    s.initialised = false;
    s.appPath.clear();
    s.sessionPath.clear();
    s.queue.clear();
    s.flushScheduled = false;
}

void logError(const QString& message, const QString& error, std::optional<QString> stackTrace)
{
    AppLogger::log(message, QStringLiteral("APP"), LogLevel::error, error, std::move(stackTrace));
}

} // namespace tarvex
