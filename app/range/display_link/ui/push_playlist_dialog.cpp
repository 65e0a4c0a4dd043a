/*
 * Lists playlists in a modal overlay and hands the picked one back to an awaiting caller. choose()
 * opens the dialog and waits for the overlay's result; pick() closes the overlay with a playlist,
 * while Cancel and the removal of the last row dismiss it. m_playlists and m_rows run in parallel,
 * one index for both, and must be changed together. Deleting waits on the repository, so the
 * dialog and its row are looked up afresh afterwards.
 */
#include "range/display_link/ui/push_playlist_dialog.h"

#include "display_protocol/playlist_repo.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range
{

// Neither the repository nor the overlay is owned; both are kept as guarded pointers and tested
// before use.
PushPlaylistDialog::PushPlaylistDialog(const QString& tvName, QList<display_protocol::TvPlaylist> playlists,
    display_protocol::PlaylistRepo* repo, shell::ModalOverlay* overlay)
    : m_playlists(std::move(playlists))
    , m_repo(repo)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("pushPlaylistDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    auto* title = new QLabel(QStringLiteral("Push Playlist to ") + tvName, this);
    title->setObjectName(QStringLiteral("pushPlaylistTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    column->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pushPlaylistList"));
    scroll->setFixedSize(300, 300);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    m_list = new QVBoxLayout(inner);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(4);
    for (const display_protocol::TvPlaylist& playlist : std::as_const(m_playlists)) {
        QWidget* row = buildRow(playlist);
        // Appended in playlist order, which sets up the shared index that pick() and deleteRow()
        // rely on.
        m_rows.append(row);
        m_list->addWidget(row);
    }
    // The stretch takes up spare height, so a short list stays at the top of the fixed area.
    m_list->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pushPlaylistCancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->dismiss();
        }
    });
    column->addWidget(cancel, 0, Qt::AlignRight);
}

// The row starts as a child of the dialog; adding it to the list's layout moves it under the
// scrolled widget.
QWidget* PushPlaylistDialog::buildRow(const display_protocol::TvPlaylist& playlist)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("pushPlaylistRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* open = new QPushButton(row);
    open->setObjectName(QStringLiteral("pushPlaylistPick"));
    open->setFlat(true);
    open->setProperty("listTile", true);
    open->setText(playlist.name.value_or(QStringLiteral("Unnamed")) + QLatin1Char('\n')
        + display_protocol::playlistSummary(playlist));
    // The kit's list sign before the name, in the row's text colour: the range machine's fonts draw
    // the trigram character in colour or as an empty box.
    open->setIcon(shell::kitIcon(shell::KitIcon::menu, shell::palette::text, 20));
    open->setIconSize(QSize(20, 20));
    open->setProperty("sign", static_cast<int>(shell::KitIcon::menu));
    open->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
    line->addWidget(open, 1);
    auto* remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("pushPlaylistDelete"));
    remove->setIcon(shell::kitIcon(shell::KitIcon::bin, shell::palette::error, 20));
    remove->setIconSize(QSize(20, 20));
    remove->setToolTip(QStringLiteral("Delete"));
    remove->setAccessibleName(QStringLiteral("Delete"));
    remove->setAutoRaise(true);
    line->addWidget(remove);
    // The index is looked up at the click, not captured, because deletions shift it: once the
    // first of three rows is gone, the second has index 0. A row no longer in the list gives -1,
    // which both methods reject.
    connect(open, &QPushButton::clicked, this, [this, row] { pick(static_cast<int>(m_rows.indexOf(row))); });
    connect(remove, &QToolButton::clicked, this,
        [this, row] { deleteRow(static_cast<int>(m_rows.indexOf(row))); });
    return row;
}

void PushPlaylistDialog::pick(int index)
{
    // The finished check keeps a second click from answering an overlay that has already closed.
    if (index < 0 || index >= m_playlists.size() || !m_overlay || m_overlay->isFinished()) {
        return;
    }
    m_overlay->close(QVariant::fromValue(m_playlists.at(index)));
}

// Removes the playlist from the library first and from the dialog only when that succeeds. A
// playlist without an id skips the repository and merely leaves the list.
QCoro::Task<> PushPlaylistDialog::deleteRow(int index)
{
    if (index < 0 || index >= m_playlists.size()) {
        co_return;
    }
    // The dialog can be destroyed while the delete is awaited, and the coroutine goes on
    // regardless, so no member may be touched after the wait before this pointer is tested.
    QPointer<PushPlaylistDialog> self(this);
    QPointer<QWidget> row(m_rows.at(index));
    // Copied out before the wait, since the list may have changed by the time it ends.
    const std::optional<QString> id = m_playlists.at(index).id;
    if (id) {
        QPointer<display_protocol::PlaylistRepo> repo = m_repo;
        if (!repo) {
            co_return;
        }
        try {
            co_await repo->deleteTvPlaylistRow(*id);
        } catch (const std::exception& e) {
            // The row stays: the library still holds it.
            debugPrint(QStringLiteral("[TvDisplaysPanel] Could not delete playlist: ") + errorText(e));
            co_return;
        }
    }
    if (!self || !row) {
        co_return;
    }
    // The index passed in may be out of date, as another delete can have finished meanwhile. After
    // two clicks on the same row, the second run stops here or at the check above.
    const auto at = m_rows.indexOf(row.data());
    if (at < 0) {
        co_return;
    }
    m_rows.removeAt(at);
    m_playlists.removeAt(at);
    // Hidden at once, but deleted later: without an id this code runs inside the click signal of
    // the row's own button, which must not be destroyed during it.
    row->hide();
    row->deleteLater();
    if (m_playlists.isEmpty() && m_overlay && !m_overlay->isFinished()) {
        m_overlay->dismiss();
    }
}

// Name and list are taken by value because a coroutine outlives the call that started it, and
// references could dangle after the first suspension.
QCoro::Task<std::optional<display_protocol::TvPlaylist>> PushPlaylistDialog::choose(QWidget* context,
    QString tvName, QList<display_protocol::TvPlaylist> playlists, display_protocol::PlaylistRepo* repo)
{
    QPointer<display_protocol::PlaylistRepo> guardedRepo(repo);
    QPointer<shell::ModalOverlay> overlay = shell::openAppDialog(
        context,
        [&](shell::ModalOverlay* where) {
            return new PushPlaylistDialog(tvName, playlists, guardedRepo, where);
        },
        true);
    if (!overlay) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // A missing answer, or one of another type, counts as no choice; a playlist comes back only in
    // the form pick() packs it.
    if (!answer || !answer->canConvert<display_protocol::TvPlaylist>()) {
        co_return std::nullopt;
    }
    co_return answer->value<display_protocol::TvPlaylist>();
}

} // namespace tarvex::range

#include "moc_push_playlist_dialog.cpp"
