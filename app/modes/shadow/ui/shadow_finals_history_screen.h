#pragma once

#include "platform/json.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
} // namespace tarvex::shell

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::shadow
{

// "Rizuro Vorize History": one player's record card, result and event chips that filter the races in
// memory, the race cards newest first and a race's stage sheet.
class ShadowFinalsHistoryScreen : public QWidget
{
    Q_OBJECT

public:
    enum class ResultFilter { all, wins, losses };

    ShadowFinalsHistoryScreen(
        QString playerId, std::shared_ptr<storage::DatabaseHelper> database, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const QList<Json>& visibleRaces() const { return m_visible; }
    void setResultFilter(ResultFilter filter);
    void setEventFilter(std::optional<QString> code);
    // The race's stage sheet over the page.
    void openRace(int visibleIndex);

    // "Series 1", "Series 2", "S3".."S9"; the sheet draws the bronze and gold medals beside S8 and S9.
    static QString sheetStageLabel(int stageIndex);

private:
    static QWidget* raceSheet(const Json& race);
    QCoro::Task<> load();
    void rebuild();
    void applyFilters();

    QString m_playerId;
    std::shared_ptr<storage::DatabaseHelper> m_database;
    bool m_loading = true;
    std::optional<QString> m_error;
    Json m_stats = Json::object();
    QList<Json> m_all;
    QList<Json> m_visible;
    ResultFilter m_result = ResultFilter::all;
    std::optional<QString> m_event;
    QVBoxLayout* m_body = nullptr;
    QPointer<shell::ModalOverlay> m_sheet;
};

} // namespace tarvex::shadow
