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

namespace tarvex::tv
{

class PlaylistRepo;

// The controller's playlist library to pick one for a TV; each row can also be deleted from the
// library.
class PushPlaylistDialog : public QWidget
{
    Q_OBJECT

public:
    PushPlaylistDialog(
        const QString& tvName, QList<TvPlaylist> playlists, PlaylistRepo* repo, shell::ModalOverlay* overlay);

    // The chosen playlist; none when cancelled, dismissed or emptied by deletes.
    static QCoro::Task<std::optional<TvPlaylist>> choose(
        QWidget* context, QString tvName, QList<TvPlaylist> playlists, PlaylistRepo* repo);

    const QList<TvPlaylist>& playlists() const { return m_playlists; }
    void pick(int index);
    QCoro::Task<> deleteRow(int index);

private:
    QWidget* buildRow(const TvPlaylist& playlist);

    QList<TvPlaylist> m_playlists;
    QList<QWidget*> m_rows;
    QPointer<PlaylistRepo> m_repo;
    QPointer<shell::ModalOverlay> m_overlay;
    QVBoxLayout* m_list = nullptr;
};

} // namespace tarvex::tv
