#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <deque>
#include <functional>

namespace tarvex::competition
{

// Runs the jobs of one key one after another, in the order they came; keys run side by side.
// A job added to an idle key starts at once.
class SerialWrites : public QObject
{
    Q_OBJECT

public:
    using Job = std::function<QCoro::Task<void>()>;

    explicit SerialWrites(QObject* parent = nullptr);

    void enqueue(const QString& key, Job job);
    // Jobs waiting or running under the key.
    int pending(const QString& key) const;
    bool isIdle() const { return m_queues.isEmpty(); }

Q_SIGNALS:
    void becameIdle();

private:
    QCoro::Task<void> drain(QString key);

    QHash<QString, std::deque<Job>> m_queues;
};

} // namespace tarvex::competition
