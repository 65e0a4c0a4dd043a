#pragma once

#include "display_protocol/tv_playlist.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::display_protocol
{
class PlaylistRepo;
} // namespace tarvex::display_protocol

namespace tarvex::range
{

// The controller's playlist library to pick one for a TV; each row can also be deleted from the
// library.
class PushPlaylistDialog : public QWidget
{
    Q_OBJECT

public:
    PushPlaylistDialog(const QString& tvName, QList<display_protocol::TvPlaylist> playlists,
        display_protocol::PlaylistRepo* repo, shell::ModalOverlay* overlay);

    // The chosen playlist; none when cancelled, dismissed or emptied by deletes.
    static QCoro::Task<std::optional<display_protocol::TvPlaylist>> choose(QWidget* context, QString tvName,
        QList<display_protocol::TvPlaylist> playlists, display_protocol::PlaylistRepo* repo);

    const QList<display_protocol::TvPlaylist>& playlists() const { return m_playlists; }
    void pick(int index);
    QCoro::Task<> deleteRow(int index);

private:
    QWidget* buildRow(const display_protocol::TvPlaylist& playlist);

    QList<display_protocol::TvPlaylist> m_playlists;
    QList<QWidget*> m_rows;
    QPointer<display_protocol::PlaylistRepo> m_repo;
    QPointer<shell::ModalOverlay> m_overlay;
    QVBoxLayout* m_list = nullptr;
};

} // namespace tarvex::range
