#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

namespace tarvex::accounts
{

// Merge writes and deletes that the store commits together: all land or none do.
class DocumentWriteBatch
{
public:
    struct Write {
        QString path;
        // Null for a delete.
        Json merge;
        bool isDelete = false;
    };

    void setMerge(const QString& path, const Json& map) { m_writes.append({ path, map, false }); }
    void remove(const QString& path) { m_writes.append({ path, nullptr, true }); }

    const QList<Write>& writes() const { return m_writes; }
    bool isEmpty() const { return m_writes.isEmpty(); }

private:
    QList<Write> m_writes;
};

} // namespace tarvex::accounts
