#pragma once

#include "modes/academy/academy_mode_repository.h"
#include "platform/json.h"
#include "training/match_mode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::historical
{
class ModeHistoryHooks;
} // namespace tarvex::historical

namespace tarvex::shell
{
class ModalOverlay;
} // namespace tarvex::shell

namespace tarvex::field
{

// "<mode> History": one player's finished sessions of one historical mode, newest first, under the
// five figures of the mode's record; a session reopens its result page from the stored details, or
// shows its raw columns when they do not read.
class ModeSessionHistoryScreen : public QWidget
{
    Q_OBJECT

public:
    // A listed session reopens through the readers the history hooks hold then; without hooks it
    // shows its raw details.
    ModeSessionHistoryScreen(QString playerId, training::MatchMode mode,
        std::shared_ptr<storage::DatabaseHelper> database,
        const historical::ModeHistoryHooks* history = nullptr, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const academy::AcademyModeStats& stats() const { return m_stats; }
    const QList<Json>& sessions() const { return m_rows; }
    training::MatchMode mode() const { return m_mode; }
    // The five header figures in order: played, wins, podiums, best score, best place.
    QStringList statValues() const;

    // The tap on a listed session: its result page pushed over this one, or the raw-details dialog
    // over the page, which a tap outside it closes.
    QCoro::Task<> openModeSessionDetail(int index);
    shell::ModalOverlay* rawDetailsDialog() const { return m_rawDetails; }
    // Tiles made so far: the first batch at once, the next ones as the list nears its end.
    int builtTileCount() const;
    static constexpr int kTileBatch = 40;

    // "key: value" lines of the row's non-null columns, in the dialog's order.
    static QStringList rawDetailLines(const Json& row);
    // The tile's first and third lines.
    static QString tileDate(const Json& row);
    static QString tileScoreLine(const Json& row);

private:
    QCoro::Task<> load();
    void rebuild();
    void buildMoreTiles();

    QString m_playerId;
    training::MatchMode m_mode;
    std::shared_ptr<storage::DatabaseHelper> m_database;
    const historical::ModeHistoryHooks* m_history = nullptr;
    bool m_loading = true;
    std::optional<QString> m_error;
    academy::AcademyModeStats m_stats;
    QList<Json> m_rows;
    QVBoxLayout* m_body = nullptr;
    QVBoxLayout* m_tiles = nullptr;
    int m_builtTiles = 0;
    QPointer<shell::ModalOverlay> m_rawDetails;
};

} // namespace tarvex::field
