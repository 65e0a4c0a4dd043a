#pragma once

#include "platform/preference_store.h"
#include "display_protocol/tv_playlist.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvex::tv
{

class TvWsClient;

// The shortest and longest time a step the editor writes is shown.
inline constexpr int kMinStepSeconds = 5;
inline constexpr int kMaxStepSeconds = 300;
// The shortcuts keep their lanes within these, so that they always end and stay small.
inline constexpr int kShortcutFirstLane = 1;
inline constexpr int kShortcutLastLane = 999;

int clampStepSeconds(int seconds);
// "Lane 3", "Lanes 1–10", else the view's label.
QString rotationStepTitle(const display_protocol::PlaylistStep& step);
QString rotationViewLabel(display_protocol::TvDisplayRole view);
// One single-lane step per lane; nothing when from is above to.
QList<display_protocol::PlaylistStep> singleLaneSteps(int from, int to, int seconds);
// Multi-lane pages of lanesPerPage lanes (the last one shorter); nothing when from is above to.
QList<display_protocol::PlaylistStep> lanePageSteps(int from, int to, int lanesPerPage, int seconds);

// The TV's own saved playlists (tv_saved_playlists): by id, replaced in place or appended.
void savePlaylistOnTv(PreferenceStore& preferences, const display_protocol::TvPlaylist& playlist);
void deletePlaylistOnTv(PreferenceStore& preferences, const QString& id);

// A row of the saved-playlists list.
struct SavedRotation {
    display_protocol::TvPlaylist playlist;
    bool fromController = false;
};

// The TV's playlists in stored order, then the controller's whose id the TV does not hold.
QList<SavedRotation> mergedSavedRotations(
    const QList<display_protocol::TvPlaylist>& onTv, const QList<display_protocol::TvPlaylist>& onController);

// The TV's screen to compose a rotation of views, keep it on the TV, share it into the controller's
// library and start it.
class CustomRotationEditor : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        // Absent while the TV has no link.
        QPointer<TvWsClient> link;
        PreferenceStore* preferences = nullptr;
        std::function<void(const display_protocol::TvPlaylist&)> start;
        std::function<void()> back;
        int snackMs = 4000;
        int longPressMs = 600;
        std::function<QDateTime()> now;
    };

    explicit CustomRotationEditor(Inputs inputs, QWidget* parent = nullptr);
    ~CustomRotationEditor() override;

    const QList<display_protocol::PlaylistStep>& steps() const { return m_steps; }
    const std::optional<QString>& loadedId() const { return m_loadedId; }
    const std::optional<QString>& loadedName() const { return m_loadedName; }
    const QList<SavedRotation>& savedRows() const { return m_saved; }
    QString titleText() const;
    int sidePanelWidth() const;

    // The panel's rows.
    void openViewStepDialog(display_protocol::TvDisplayRole view);
    void openSingleLaneDialog();
    void openMultiLaneDialog();
    void openAllLanesDialog();
    void openLanePagesDialog();
    void clearAll();
    void openSaveDialog();
    void openShareDialog();
    // A playlist name, typed over the loaded one, handed to apply when not blank.
    void openNameDialog(const QString& dialogName, const QString& title, const QString& confirmText,
        const QString& hint, void (CustomRotationEditor::*apply)(const QString&));
    void openDeleteDialog(int savedRow);
    void loadSaved(int savedRow);
    void removeStep(int index);
    void startRotation();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void rebuildSteps();
    void rebuildSaved();
    void readTvPlaylists();
    void addSteps(const QList<display_protocol::PlaylistStep>& steps);
    void saveOnTv(const QString& name);
    void deleteOnTv(const QString& id);
    void share(const QString& name);
    display_protocol::TvPlaylist currentPlaylist() const;
    void showSnack(const QString& text);
    QDateTime now() const;

    Inputs m_inputs;
    QList<display_protocol::PlaylistStep> m_steps;
    std::optional<QString> m_loadedId;
    std::optional<QString> m_loadedName;
    QList<display_protocol::TvPlaylist> m_tvPlaylists;
    QList<display_protocol::TvPlaylist> m_controllerPlaylists;
    QList<SavedRotation> m_saved;
    QList<QMetaObject::Connection> m_feeds;

    QLabel* m_title = nullptr;
    QLabel* m_summary = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_share = nullptr;
    QWidget* m_emptyHint = nullptr;
    QListWidget* m_stepList = nullptr;
    QPushButton* m_start = nullptr;
    QWidget* m_side = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_noSaved = nullptr;
    QVBoxLayout* m_savedColumn = nullptr;
    QPointer<QWidget> m_savedList;
};

} // namespace tarvex::tv
