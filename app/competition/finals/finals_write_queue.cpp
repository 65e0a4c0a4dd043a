#include "competition/finals/finals_write_queue.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <utility>

namespace tarvex::finals
{

namespace
{

void writeQueueLine(const QString& text)
{
    debugPrint(QStringLiteral("[FinalsSession] ") + text);
}

} // namespace

FinalsWriteQueue::FinalsWriteQueue(storage::DatabaseHelper& database)
    : m_database(database)
{
}

void FinalsWriteQueue::queue(Write write)
{
    m_writes.push_back(std::move(write));
}

void FinalsWriteQueue::flush()
{
    if (m_writes.empty()) {
        return;
    }
    run(std::exchange(m_writes, {}));
}

QCoro::Task<> FinalsWriteQueue::run(std::vector<Write> writes)
{
    try {
        storage::Database* db = co_await m_database.database();
        // One short transaction per step, in step order; the last snapshot written is the last state.
        db->transaction([&writes](storage::Database& tx) {
            for (const auto& write : writes) {
                // A failing write is logged; the others of the step still go in.
                try {
                    write(tx);
                } catch (const std::exception& e) {
                    writeQueueLine(QStringLiteral("step write failed: ") + QString::fromUtf8(e.what()));
                }
            }
        });
    } catch (const std::exception& e) {
        writeQueueLine(QStringLiteral("step write failed: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace tarvex::finals
