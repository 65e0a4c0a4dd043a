#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::range
{

// One row of a saved Quick Start matrix.
struct TemplateLaneEntry {
    int laneNumber = 0;
    std::optional<QString> playerId;
    // Stored names: "airRifle10m", "match60".
    std::optional<QString> eventTypeName;
    std::optional<QString> sessionTypeName;

    bool operator==(const TemplateLaneEntry&) const = default;
};

// A named snapshot of a whole matrix (practice_template).
struct PracticeTemplate {
    std::optional<qint64> id;
    QString name;
    QList<TemplateLaneEntry> lanes;
    QDateTime createdAt;
    std::optional<QDateTime> lastUsedAt;

    // Without "id" when there is none; "lastUsedAt" null when unused.
    Json toMap() const;
    // Throws std::runtime_error for a row it cannot read.
    static PracticeTemplate fromMap(const Json& row);
};

// The lanes as compact JSON text, keys in the stored order, rows without player or event kept.
QString templateConfigJson(const QList<TemplateLaneEntry>& lanes);
// Throws std::runtime_error when the text is not an array of lane objects with a laneNumber.
QList<TemplateLaneEntry> parseTemplateConfigJson(const QString& text);

// The saved matrices. Database errors reach the caller.
class PracticeTemplateService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kListLimit = 100;

    explicit PracticeTemplateService(storage::DatabaseHelper& database, QObject* parent = nullptr);

    // Latest use (or creation) first, at most kListLimit; rows that cannot be read are skipped.
    QCoro::Task<QList<PracticeTemplate>> listTemplates();
    QCoro::Task<qint64> saveTemplate(PracticeTemplate value);
    QCoro::Task<void> markTemplateUsed(qint64 id);

private:
    storage::DatabaseHelper& m_database;
};

} // namespace tarvex::range

Q_DECLARE_METATYPE(tarvex::range::TemplateLaneEntry)
