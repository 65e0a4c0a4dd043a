#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QFrame;
class QVBoxLayout;

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::shadow
{

enum class ShadowFinalsResultFilter { all, wins, losses };

// The lane display's "Rizuro Vorize · Track Record": the record card over all of a player's races,
// result and event chips that read the store again, the race rows newest first and a race's stage
// sheet. Only the newest read is shown, however the answers arrive.
class ShadowFinalsTrackRecordScreen : public QWidget
{
    Q_OBJECT

public:
    ShadowFinalsTrackRecordScreen(QString playerId, QString displayName,
        std::shared_ptr<storage::DatabaseHelper> database, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const QList<Json>& races() const { return m_races; }
    ShadowFinalsResultFilter resultFilter() const { return m_result; }
    // The current filter again does nothing; another reads again.
    void setResultFilter(ShadowFinalsResultFilter filter);
    void setEventFilter(std::optional<QString> code);
    // The race's sheet over the page.
    void openRace(int index);

    // "Series 1", "Series 2", "Elim S3".."Elim S7", "Bronze S8", "Gold S9".
    static QString stageLabel(int stageIndex);

private:
    QCoro::Task<> read();
    void rebuild();

    QString m_playerId;
    QString m_displayName;
    std::shared_ptr<storage::DatabaseHelper> m_database;
    bool m_loading = true;
    int m_reads = 0;
    Json m_stats = Json::object();
    QList<Json> m_races;
    std::optional<QString> m_error;
    ShadowFinalsResultFilter m_result = ShadowFinalsResultFilter::all;
    std::optional<QString> m_event;
    QVBoxLayout* m_body = nullptr;
    QFrame* m_sheet = nullptr;
};

} // namespace tarvex::shadow
