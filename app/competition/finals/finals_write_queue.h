#pragma once

#include <QCoroTask>

#include <functional>
#include <vector>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::finals
{

// One step's writes of a final, run in one short transaction in step order.
class FinalsWriteQueue
{
public:
    using Write = std::function<void(storage::Database&)>;

    explicit FinalsWriteQueue(storage::DatabaseHelper& database);

    void queue(Write write);
    // Runs what the step queued; a step that queued nothing writes nothing.
    void flush();

private:
    QCoro::Task<> run(std::vector<Write> writes);

    storage::DatabaseHelper& m_database;
    std::vector<Write> m_writes;
};

} // namespace tarvex::finals
