#pragma once

#include "display_protocol/tv_role.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace tarvex::range
{
class WsServer;
}

namespace tarvex::range
{

// The controller's list of connected TVs: their numbers, roles and playlists. It keeps nothing of
// its own: every change of the server redraws it from the server's list.
class TvDisplaysPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 300;

    explicit TvDisplaysPanel(range::WsServer* server, QWidget* parent = nullptr);
    ~TvDisplaysPanel() override;

    // "Leaderboard", "Top8", ...; a custom role with a known playlist names it.
    static QString roleLabel(
        display_protocol::TvRole role, const std::optional<Json>& playlist = std::nullopt);

    // The TVs' ids in the order their rows show.
    QStringList rowTvIds() const;
    QString countText() const;
    QWidget* rowOf(const QString& tvId) const;
    QMenu* menuOf(const QString& tvId) const;

    // The menu's choices.
    void chooseRole(const QString& tvId, display_protocol::TvRole role);
    void openRenumberDialog(const QString& tvId);
    void openLaneDialog(const QString& tvId);
    void openLaneRangeDialog(const QString& tvId);
    QCoro::Task<> openPushPlaylistFlow(QString tvId);
    void disconnectTv(const QString& tvId);

private:
    void rebuild();
    // Everything the count and the rows show, as one text.
    QString shownState() const;
    QWidget* buildRow(const QString& tvId, QWidget* parent);
    void showStatus(const QString& text, const QColor& colour);

    QPointer<range::WsServer> m_server;
    QLabel* m_count = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QPointer<QWidget> m_list;
    // What the rows were built from.
    QString m_shown;
};

} // namespace tarvex::range
