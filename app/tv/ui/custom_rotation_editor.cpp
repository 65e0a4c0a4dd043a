/*
 * Lets the user build a timed rotation of TV views on the left and pick views, lane shortcuts or
 * saved playlists on the right. The editor's state is m_steps plus the id and name of the loaded
 * playlist; methods that change it end in refresh(), which redraws both panes from that state.
 * Dialog callbacks arrive later, so they hold the editor through a QPointer. Saved playlists come
 * from the TV's preferences and from the controller over the link, and are merged into m_saved,
 * whose positions the rows use. The free functions at the top turn lane ranges into steps and
 * rewrite the stored list.
 */
#include "tv/ui/custom_rotation_editor.h"

#include "platform/debug_log.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tv/tv_preferences.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_form_dialog.h"
#include "tv/ui/tv_ui_kit.h"

#include <QAbstractItemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::tv
{

namespace
{

const QColor kEditorGrey { 0x8B, 0x94, 0x9E };

// The icon and tint of a view, shared by the add buttons and the step rows so that both show a
// view alike.
struct ViewMark {
    shell::KitIcon sign;
    QColor colour;
};

// A floppy disk: filled for a playlist that is saved, outlined for one that is not. Drawn, as
// no bundled face has an outlined save symbol.
QPixmap saveMark(bool filled, const QColor& colour, int size)
{
    // The pixmap has twice the pixels per side and a device pixel ratio of 2, so the drawing below
    // stays in logical units: size 22 gives 44 x 44 pixels painted on a 22 x 22 area.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen grows with the icon but never falls below 1.5: size 16 would give 1.33 and is raised
    // to 1.5, while size 22 gives about 1.83. The body is inset by one pen width so that its
    // stroke, which is centred on the outline, isn't cut off at the edge.
    const qreal pen = std::max(1.5, size / 12.0);
    const QRectF body(pen, pen, size - 2 * pen, size - 2 * pen);
    painter.setPen(QPen(colour, pen));
    painter.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(body, size / 8.0, size / 8.0);
    // On a filled body the inner lines need the dark background colour, since lines in the body's
    // own colour would vanish into it.
    const QColor inner = filled ? QColor(0x0D, 0x11, 0x17) : colour;
    painter.setPen(QPen(inner, pen));
    painter.setBrush(Qt::NoBrush);
    // The shutter at the top and the label below.
    painter.drawRect(
        QRectF(body.left() + body.width() * 0.25, body.top(), body.width() * 0.5, body.height() * 0.3));
    // The label starts at 55% of the body's height and stops one pen width above its bottom, so
    // the two strokes don't fall on each other.
    painter.drawRect(QRectF(body.left() + body.width() * 0.2, body.top() + body.height() * 0.55,
        body.width() * 0.6, body.height() * 0.45 - pen));
    return pixmap;
}

// The row sign of a playlist kept on this TV; rows that come from the controller get a cloud in
// its place.
QLabel* savedHere(QWidget* parent)
{
    auto* mark = new QLabel(parent);
    mark->setPixmap(saveMark(false, kEditorGrey, 16));
    return mark;
}

// Views without a sign of their own, such as the lane group or finals, share the grey TV sign.
// They have no add button here, but a loaded playlist may contain them.
ViewMark viewMark(display_protocol::TvDisplayRole view)
{
    switch (view) {
    case display_protocol::TvDisplayRole::leaderboard:
        return { shell::KitIcon::rankedList, tv_colours::accent };
    case display_protocol::TvDisplayRole::top8:
        return { shell::KitIcon::trophy, tv_colours::gold };
    case display_protocol::TvDisplayRole::multiLane:
        return { shell::KitIcon::table, tv_colours::blue };
    case display_protocol::TvDisplayRole::singleLane:
        return { shell::KitIcon::person, tv_colours::green };
    default:
        return { shell::KitIcon::tv, kEditorGrey };
    }
}

// Reads a whole number from a step's optional config. A missing config, one that is no object, an
// absent key or a value that is no number gives the fallback, so a playlist from storage or from
// the controller can't make the titles throw.
int configInt(const display_protocol::PlaylistStep& step, const char* key, int fallback)
{
    if (!step.config || !step.config->is_object()) {
        return fallback;
    }
    const auto found = step.config->find(key);
    if (found == step.config->end() || !found->is_number()) {
        return fallback;
    }
    const double value = found->get<double>();
    // Converting a double outside int's range is undefined, so values beyond two thousand million
    // either way give the fallback: 3e9 is refused. A fraction within the range is cut, 3.7
    // becoming 3.
    return value < -2e9 || value > 2e9 ? fallback : static_cast<int>(value);
}

// The steps made by the dialogs and shortcuts pass through here, which keeps their duration within
// the clamp. Steps of a loaded playlist don't, and keep the duration they were stored with.
display_protocol::PlaylistStep makeStep(
    display_protocol::TvDisplayRole view, std::optional<Json> config, int seconds)
{
    display_protocol::PlaylistStep step;
    step.view = view;
    step.config = std::move(config);
    step.durationSeconds = clampStepSeconds(seconds);
    return step;
}

Json laneConfig(int lane)
{
    return Json { { "lane", lane } };
}

// These two keys are the ones rotationStepTitle reads back, so a rename must be made in both
// places.
Json pageConfig(int from, int to)
{
    return Json { { "fromLane", from }, { "toLane", to } };
}

// "From Lane" to "To Lane": the opening fields of every lane-range dialog.
QList<TvFormField> laneRangeFields(const QString& toLane)
{
    // The dialogs read their values by position, so these two fields must stay first and in this
    // order: index 0 is the first lane, index 1 the last, and whatever a dialog appends starts at
    // index 2.
    TvFormField to = tvFormField(QStringLiteral("rotationToLane"), QStringLiteral("To Lane"), toLane);
    to.joinText = QStringLiteral(" to ");
    return {
        tvFormField(QStringLiteral("rotationFromLane"), QStringLiteral("From Lane"), QStringLiteral("1")), to
    };
}

QLabel* sideHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(
        QStringLiteral("color: #8B949E; font-size: 12px; font-weight: bold; letter-spacing: 1px;"));
    return label;
}

// A saved playlist: a tap loads it, a long press asks to delete it.
class SavedRotationRow : public QFrame
{
public:
    // The timer decides between the two gestures. A left press starts it; if it runs out, the
    // press was a long one, and if the button comes up first, it was a tap.
    SavedRotationRow(
        int longPressMs, std::function<void()> onTap, std::function<void()> onLongPress, QWidget* parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
        , m_onLongPress(std::move(onLongPress))
    {
        m_hold.setSingleShot(true);
        m_hold.setInterval(longPressMs);
        // The long press acts while the button is still down. The release that follows finds the
        // timer stopped and m_held set, so it doesn't count as a tap as well.
        QObject::connect(&m_hold, &QTimer::timeout, this, [this] {
            m_held = true;
            if (m_onLongPress) {
                m_onLongPress();
            }
        });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_held = false;
            m_hold.start();
        }
        QFrame::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // This must be read before the timer is stopped, because a timer that is still running is
        // what marks a tap.
        const bool tap = m_hold.isActive() && !m_held;
        m_hold.stop();
        QFrame::mouseReleaseEvent(event);
        // A release outside the row cancels the tap, so the user can slide off a row pressed by
        // mistake.
        if (tap && rect().contains(event->position().toPoint()) && m_onTap) {
            // The tap may rebuild the list that holds this row.
            QTimer::singleShot(0, parentWidget(), m_onTap);
        }
    }

private:
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    QTimer m_hold;
    bool m_held = false;
};

} // namespace

// Bounds the duration of a step; a value outside the limits moves to the nearer one and isn't
// refused.
int clampStepSeconds(int seconds)
{
    return std::clamp(seconds, kMinStepSeconds, kMaxStepSeconds);
}

QString rotationViewLabel(display_protocol::TvDisplayRole view)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a role is added. A value outside the enumeration falls through to the empty
    // string.
    switch (view) {
    case display_protocol::TvDisplayRole::leaderboard:
        return QStringLiteral("Leaderboard");
    case display_protocol::TvDisplayRole::top8:
        return QStringLiteral("Top 8");
    case display_protocol::TvDisplayRole::multiLane:
        return QStringLiteral("Multi-Lane Grid");
    case display_protocol::TvDisplayRole::laneGroup:
        return QStringLiteral("Lane Group");
    case display_protocol::TvDisplayRole::singleLane:
        return QStringLiteral("Single Lane");
    case display_protocol::TvDisplayRole::custom:
        return QStringLiteral("Custom Rotation");
    case display_protocol::TvDisplayRole::auto_:
        return QStringLiteral("Auto (Controller Decides)");
    case display_protocol::TvDisplayRole::operations:
        return QStringLiteral("Operations Monitor");
    case display_protocol::TvDisplayRole::finals:
        return QStringLiteral("Finals");
    }
    return QString();
}

// A lane view is titled with its lanes, the others with their plain label. A config of lanes 11 to
// 20 reads "Lanes 11–20"; without a usable config the titles are "Lane 1" and "Lanes 1–10", the
// same numbers the dialogs are prefilled with.
QString rotationStepTitle(const display_protocol::PlaylistStep& step)
{
    switch (step.view) {
    case display_protocol::TvDisplayRole::singleLane:
        return QStringLiteral("Lane %1").arg(configInt(step, "lane", 1));
    case display_protocol::TvDisplayRole::multiLane:
        return QStringLiteral("Lanes %1–%2")
            .arg(configInt(step, "fromLane", 1))
            .arg(configInt(step, "toLane", 10));
    default:
        return rotationViewLabel(step.view);
    }
}

// Makes one step per lane, in ascending order. A range that is reversed or lies wholly outside the
// shortcut's bounds gives an empty list, which addSteps ignores: from 5 to 3 the loop never runs.
QList<display_protocol::PlaylistStep> singleLaneSteps(int from, int to, int seconds)
{
    QList<display_protocol::PlaylistStep> steps;
    // Only the typed range's lanes within the shortcut's bounds.
    const int first = std::max(from, kShortcutFirstLane);
    // Cutting the range to the bounds also limits how many steps a mistyped number can create.
    const int last = std::min(to, kShortcutLastLane);
    for (int lane = first; lane <= last; ++lane) {
        steps.append(makeStep(display_protocol::TvDisplayRole::singleLane, laneConfig(lane), seconds));
    }
    return steps;
}

// Splits the range into consecutive pages, the last of which may be shorter. Lanes 1 to 25 with 10
// per page, if the bounds admit them, give 1–10, 11–20 and 21–25.
QList<display_protocol::PlaylistStep> lanePageSteps(int from, int to, int lanesPerPage, int seconds)
{
    QList<display_protocol::PlaylistStep> steps;
    const int first = std::max(from, kShortcutFirstLane);
    const int last = std::min(to, kShortcutLastLane);
    // A page of fewer than one lane would never reach the end.
    const int perPage = std::max(1, lanesPerPage);
    // The page start is 64 bits wide because perPage is typed by the user and has no upper bound
    // here: with a page size near int's maximum, start + perPage would overflow an int.
    for (qint64 start = first; start <= last; start += perPage) {
        const qint64 end = std::min<qint64>(start + perPage - 1, last);
        steps.append(
            makeStep(display_protocol::TvDisplayRole::multiLane, pageConfig(int(start), int(end)), seconds));
    }
    return steps;
}

// Stores the playlist in the TV's list, matching by id. A known id is replaced in place and keeps
// its position; a new id, or a playlist without one, goes to the end. The stored value is a single
// JSON array, so a change to one entry rewrites the whole list.
void savePlaylistOnTv(PreferenceStore& preferences, const display_protocol::TvPlaylist& playlist)
{
    QList<display_protocol::TvPlaylist> list = loadSavedTvPlaylists(preferences);
    // The check on one.id is needed because two empty optionals compare equal; without it, a
    // playlist without an id would overwrite the first stored entry that has none.
    const auto same = std::find_if(list.begin(), list.end(),
        [&](const display_protocol::TvPlaylist& one) { return one.id && one.id == playlist.id; });
    if (same != list.end()) {
        *same = playlist;
    } else {
        list.append(playlist);
    }
    Json stored = Json::array();
    for (const display_protocol::TvPlaylist& one : std::as_const(list)) {
        stored.push_back(display_protocol::tvPlaylistToJson(one));
    }
    preferences.setString(QLatin1String(tv_keys::savedPlaylists), jsonText(stored));
    preferences.sync();
}

void deletePlaylistOnTv(PreferenceStore& preferences, const QString& id)
{
    QList<display_protocol::TvPlaylist> list = loadSavedTvPlaylists(preferences);
    // Removes each entry with this id, should the list hold duplicates. Entries without an id
    // can't match and stay, and an unknown id leaves the list as it was.
    list.removeIf([&](const display_protocol::TvPlaylist& one) { return one.id && *one.id == id; });
    Json stored = Json::array();
    for (const display_protocol::TvPlaylist& one : std::as_const(list)) {
        stored.push_back(display_protocol::tvPlaylistToJson(one));
    }
    preferences.setString(QLatin1String(tv_keys::savedPlaylists), jsonText(stored));
    preferences.sync();
}

// Lists the TV's playlists first, then those of the controller that the TV doesn't hold. With a
// and b on the TV and b and c on the controller, the rows are a, b and c, and only c is marked as
// coming from the controller. For b the TV's copy is the one shown, even if the contents differ.
QList<SavedRotation> mergedSavedRotations(
    const QList<display_protocol::TvPlaylist>& onTv, const QList<display_protocol::TvPlaylist>& onController)
{
    QList<SavedRotation> rows;
    for (const display_protocol::TvPlaylist& playlist : onTv) {
        rows.append(SavedRotation { playlist, false });
    }
    for (const display_protocol::TvPlaylist& playlist : onController) {
        // A controller playlist without an id can't be matched to a TV copy, so it is listed.
        const bool held = playlist.id
            && std::any_of(onTv.begin(), onTv.end(),
                [&](const display_protocol::TvPlaylist& mine) { return mine.id == playlist.id; });
        if (!held) {
            rows.append(SavedRotation { playlist, true });
        }
    }
    return rows;
}

// Creates the widgets once; afterwards refresh() shows, hides and fills them. The order at the end
// matters: the TV's playlists are read, the link's signals are connected and the library is
// requested before the first refresh, which relies on the widgets all being there.
CustomRotationEditor::CustomRotationEditor(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("customRotationEditor"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#customRotationEditor { background: #0D1117; } QLabel { color: #E6EDF3; }"
                                 " #rotationSidePanel { background: #21262D; }"
                                 " QToolButton { color: #E6EDF3; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Left pane: header, steps, start bar.
    auto* left = new QVBoxLayout;
    left->setContentsMargins(16, 12, 16, 12);
    auto* header = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("rotationBack"));
    back->setText(QStringLiteral("←"));
    back->setAutoRaise(true);
    // The back handler is optional; without one the button does nothing.
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_inputs.back) {
            m_inputs.back();
        }
    });
    header->addWidget(back);
    header->addWidget(
        tvSignLabel(shell::KitIcon::list, tv_colours::accent, 24, QStringLiteral("rotationSign"), this));
    header->addSpacing(8);
    auto* titles = new QVBoxLayout;
    m_title
        = tvLabel(QString(), Qt::white, tvTextFont(22, QFont::Bold), QStringLiteral("rotationTitle"), this);
    titles->addWidget(m_title);
    m_summary = tvLabel(QString(), kEditorGrey, tvTextFont(14), QStringLiteral("rotationSummary"), this);
    titles->addWidget(m_summary);
    header->addLayout(titles, 1);
    m_save = new QToolButton(this);
    m_save->setObjectName(QStringLiteral("rotationSave"));
    m_save->setToolTip(QStringLiteral("Save Playlist"));
    m_save->setAutoRaise(true);
    connect(m_save, &QToolButton::clicked, this, &CustomRotationEditor::openSaveDialog);
    header->addWidget(m_save);
    m_share = new QToolButton(this);
    m_share->setObjectName(QStringLiteral("rotationShare"));
    m_share->setToolTip(QStringLiteral("Share to Controller"));
    m_share->setIcon(shell::kitIcon(shell::KitIcon::send, Qt::white, 24));
    m_share->setIconSize(QSize(24, 24));
    m_share->setAccessibleName(m_share->toolTip());
    m_share->setAutoRaise(true);
    connect(m_share, &QToolButton::clicked, this, &CustomRotationEditor::openShareDialog);
    header->addWidget(m_share);
    left->addLayout(header);

    // The hint and the step list take turns in the same part of the pane: refresh() shows the hint
    // when there are no steps and the list otherwise.
    m_emptyHint = new QWidget(this);
    m_emptyHint->setObjectName(QStringLiteral("rotationEmptyHint"));
    auto* hint = new QVBoxLayout(m_emptyHint);
    hint->addStretch(1);
    hint->addWidget(
        tvSignLabel(shell::KitIcon::list, kEditorGrey, 48, QStringLiteral("rotationEmptySign"), m_emptyHint),
        0, Qt::AlignHCenter);
    for (QLabel* label : { tvLabel(QStringLiteral("No steps yet"), Qt::white, tvTextFont(18, QFont::Bold),
                               QString(), m_emptyHint),
             tvLabel(QStringLiteral("Add views from the panel on the right"), kEditorGrey, tvTextFont(14),
                 QString(), m_emptyHint) }) {
        label->setAlignment(Qt::AlignCenter);
        hint->addWidget(label);
    }
    hint->addStretch(1);
    left->addWidget(m_emptyHint, 1);
    m_stepList = new QListWidget(this);
    m_stepList->setObjectName(QStringLiteral("rotationSteps"));
    // Dragging a row moves the item within the list widget only. m_steps doesn't follow by itself,
    // which is why the model's rowsMoved signal is handled below.
    m_stepList->setDragDropMode(QAbstractItemView::InternalMove);
    m_stepList->setDefaultDropAction(Qt::MoveAction);
    m_stepList->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; }"));
    left->addWidget(m_stepList, 1);
    connect(m_stepList->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        // The items carry their step's former position; the new order is theirs.
        QList<display_protocol::PlaylistStep> reordered;
        // Rebuilds m_steps from the order of the items. With steps A, B, C and C dragged to the
        // top, the items carry 2, 0, 1, which gives C, A, B. This relies on the items still being
        // numbered after the current m_steps, which the refresh afterwards restores.
        for (int i = 0; i < m_stepList->count(); ++i) {
            const int was = m_stepList->item(i)->data(Qt::UserRole).toInt();
            if (was >= 0 && was < m_steps.size()) {
                reordered.append(m_steps.at(was));
            }
        }
        // The new order is taken only if it accounts for all the steps. Otherwise m_steps stays as
        // it was and the refresh brings the list back to it, so a drag can't lose a step.
        if (reordered.size() == m_steps.size()) {
            m_steps = reordered;
        }
        // The signal comes while the view is still handling the drop, and refresh() clears the
        // very list being dropped on, so the rebuild waits for the event loop. With the editor as
        // context, it is dropped if the editor goes first.
        QTimer::singleShot(0, this, [this] { refresh(); });
    });
    m_start = new QPushButton(QStringLiteral("▶  START ROTATION"), this);
    m_start->setObjectName(QStringLiteral("rotationStart"));
    m_start->setMinimumHeight(48);
    connect(m_start, &QPushButton::clicked, this, &CustomRotationEditor::startRotation);
    left->addWidget(m_start);
    row->addLayout(left, 1);

    // Right pane: add step, shortcuts, saved playlists.
    m_side = new QWidget(this);
    m_side->setObjectName(QStringLiteral("rotationSidePanel"));
    auto* side = new QVBoxLayout(m_side);
    side->setContentsMargins(12, 12, 12, 12);
    side->addWidget(sideHeading(QStringLiteral("ADD STEP"), m_side));
    // Both helpers, this one and shortcut below, take the locals by reference and so may only run
    // during construction. The action given to them is connected on its own and outlives them.
    const auto addRow = [&](const QString& text, const QString& name, display_protocol::TvDisplayRole view,
                            auto action) {
        const ViewMark mark = viewMark(view);
        auto* button = new QPushButton(text + QStringLiteral("   +"), m_side);
        button->setObjectName(name);
        button->setIcon(shell::kitIcon(mark.sign, mark.colour, 20));
        button->setIconSize(QSize(20, 20));
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 8px; color: white; background: %1;")
                                  .arg(tvCss(tvFaded(mark.colour, 0.2))));
        connect(button, &QPushButton::clicked, this, action);
        side->addWidget(button);
        return button;
    };
    addRow(QStringLiteral("Leaderboard"), QStringLiteral("rotationAddLeaderboard"),
        display_protocol::TvDisplayRole::leaderboard,
        [this] { openViewStepDialog(display_protocol::TvDisplayRole::leaderboard); });
    addRow(QStringLiteral("Top 8"), QStringLiteral("rotationAddTop8"), display_protocol::TvDisplayRole::top8,
        [this] { openViewStepDialog(display_protocol::TvDisplayRole::top8); });
    addRow(QStringLiteral("Multi-Lane"), QStringLiteral("rotationAddMultiLane"),
        display_protocol::TvDisplayRole::multiLane, [this] { openMultiLaneDialog(); });
    addRow(QStringLiteral("Single Lane"), QStringLiteral("rotationAddSingleLane"),
        display_protocol::TvDisplayRole::singleLane, [this] { openSingleLaneDialog(); });
    side->addSpacing(8);
    side->addWidget(sideHeading(QStringLiteral("SHORTCUTS"), m_side));
    // Returns the button so that a caller can keep it; "Clear all" is kept because refresh()
    // disables it while there are no steps.
    const auto shortcut = [&](const QString& text, const QString& name, auto action) {
        auto* button = new QPushButton(text, m_side);
        button->setObjectName(name);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px; color: white; }"
                                             " QPushButton:disabled { color: %1; }")
                                  .arg(shell::disabledTextOn(shell::palette::card).name()));
        connect(button, &QPushButton::clicked, this, action);
        side->addWidget(button);
        return button;
    };
    shortcut(QStringLiteral("Add all lanes (1 per page)"), QStringLiteral("rotationAllLanes"),
        [this] { openAllLanesDialog(); });
    shortcut(QStringLiteral("Add lane pages"), QStringLiteral("rotationLanePages"),
        [this] { openLanePagesDialog(); });
    m_clear
        = shortcut(QStringLiteral("Clear all"), QStringLiteral("rotationClearAll"), [this] { clearAll(); });
    side->addSpacing(8);
    side->addWidget(sideHeading(QStringLiteral("SAVED PLAYLISTS"), m_side));
    auto* scroll = new QScrollArea(m_side);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* holder = new QWidget(scroll);
    holder->setStyleSheet(QStringLiteral("background: transparent;"));
    m_savedColumn = new QVBoxLayout(holder);
    m_savedColumn->setContentsMargins(0, 0, 0, 0);
    m_noSaved = tvLabel(QStringLiteral("No saved playlists.\nTap save icon to save current playlist."),
        kEditorGrey, tvTextFont(13), QStringLiteral("rotationNoSaved"), holder);
    m_noSaved->setAlignment(Qt::AlignCenter);
    m_savedColumn->addWidget(m_noSaved, 1);
    scroll->setWidget(holder);
    side->addWidget(scroll, 1);
    row->addWidget(m_side);

    // Fills the TV's half of the saved list before the first refresh, so stored playlists show at
    // once, whether or not the controller answers.
    readTvPlaylists();
    if (m_inputs.link) {
        // A library message replaces the controller's half of the list as a whole. Only the saved
        // column is rebuilt, which leaves the step list alone while the user may be dragging in
        // it.
        m_feeds.append(connect(m_inputs.link, &TvWsClient::onPlaylistLibrary, this,
            [this](const QList<display_protocol::TvPlaylist>& playlists) {
                m_controllerPlaylists = playlists;
                rebuildSaved();
            }));
        m_feeds.append(connect(
            m_inputs.link, &TvWsClient::onPlaylistSaved, this, [this](const QString&, const QString& name) {
                showSnack(QStringLiteral("Saved to Controller: ") + name);
            }));
        // Only the share button follows the link; the lists stay as they are (a drag may be running).
        m_feeds.append(connect(m_inputs.link, &TvWsClient::changed, this, [this] {
            // The condition is the same as in refresh() and has to stay so, or the button would
            // appear and vanish depending on which of the two ran last.
            m_share->setVisible(!m_steps.isEmpty() && m_inputs.link && m_inputs.link->connected());
        }));
        // The request goes out only after onPlaylistLibrary is connected, so the answer can't
        // arrive unheard.
        m_inputs.link->requestTvPlaylists();
    }
    refresh();
}

CustomRotationEditor::~CustomRotationEditor()
{
    // Qt would cut these connections in the QObject destructor too, but that runs after this
    // class's members are destroyed. Cutting them here keeps a signal from reaching a handler that
    // uses m_steps or m_share when they are already gone.
    for (const QMetaObject::Connection& feed : std::as_const(m_feeds)) {
        disconnect(feed);
    }
}

QDateTime CustomRotationEditor::now() const
{
    // The clock can be supplied through the inputs, which makes the times of a save predictable;
    // without one it is the system's local time.
    return m_inputs.now ? m_inputs.now() : QDateTime::currentDateTime();
}

QString CustomRotationEditor::titleText() const
{
    return m_title->text();
}

// Used for the panel's fixed width and for the room a playlist's name gets, so the two change
// together.
int CustomRotationEditor::sidePanelWidth() const
{
    return shell::ResponsiveMetrics::of(this).isLargeDisplay() ? 320 : 260;
}

void CustomRotationEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_side->setFixedWidth(sidePanelWidth());
}

// Brings the whole editor in line with m_steps, m_loadedId and m_loadedName, so code that changes
// one of them must call it afterwards. It replaces the row widgets of both lists; a handler that
// runs inside such a row therefore has to defer the call until its event is over.
void CustomRotationEditor::refresh()
{
    const bool any = !m_steps.isEmpty();
    m_title->setText(m_loadedName.value_or(QStringLiteral("CUSTOM ROTATION")));
    // The summary function takes a playlist, so the bare steps are wrapped in one; its id and name
    // stay unset.
    display_protocol::TvPlaylist current;
    current.steps = m_steps;
    m_summary->setText(any ? display_protocol::playlistSummary(current) : QString());
    m_summary->setVisible(any);
    m_save->setVisible(any);
    // The disk is filled as soon as the steps belong to a playlist with an id. It doesn't tell
    // whether there are unsaved edits: adding a step to a loaded playlist leaves it filled.
    m_save->setIcon(QIcon(saveMark(m_loadedId.has_value(), Qt::white, 22)));
    m_save->setIconSize(QSize(22, 22));
    m_share->setVisible(any && m_inputs.link && m_inputs.link->connected());
    m_emptyHint->setVisible(!any);
    m_stepList->setVisible(any);
    m_start->setEnabled(any);
    m_start->setStyleSheet(any ? QStringLiteral("color: %1; font-weight: bold; background: #3FB950;")
                                     .arg(shell::readableTextOn(tv_colours::green).name())
                               : QStringLiteral("color: %1; font-weight: bold; background: %2;")
                                     .arg(shell::palette::textDisabled.name(), shell::palette::border.name()));
    m_clear->setEnabled(any);
    m_side->setFixedWidth(sidePanelWidth());
    rebuildSteps();
    rebuildSaved();
}

// Draws the list anew from m_steps, numbering the rows from 0. Those numbers hold until the next
// rebuild, which is why a change to m_steps has to be followed by one.
void CustomRotationEditor::rebuildSteps()
{
    m_stepList->clear();
    for (int i = 0; i < m_steps.size(); ++i) {
        const display_protocol::PlaylistStep& step = m_steps.at(i);
        auto* item = new QListWidgetItem(m_stepList);
        // The position the step has now. After a drag, this is what tells the rowsMoved handler
        // which step the item stands for.
        item->setData(Qt::UserRole, i);
        auto* rowWidget = new QWidget;
        rowWidget->setObjectName(QStringLiteral("step_%1").arg(i));
        auto* line = new QHBoxLayout(rowWidget);
        line->setContentsMargins(8, 4, 8, 4);
        const ViewMark mark = viewMark(step.view);
        line->addWidget(tvSignLabel(mark.sign, mark.colour, 22, QStringLiteral("stepSign"), rowWidget));
        line->addSpacing(6);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(tvLabel(rotationStepTitle(step), Qt::white, tvTextFont(16, QFont::Bold),
            QStringLiteral("stepTitle"), rowWidget));
        texts->addWidget(tvLabel(QStringLiteral("%1s").arg(step.durationSeconds), tv_colours::accent,
            tvTextFont(13), QStringLiteral("stepSubtitle"), rowWidget));
        line->addLayout(texts, 1);
        auto* remove = new QToolButton(rowWidget);
        remove->setObjectName(QStringLiteral("stepDelete"));
        remove->setIcon(shell::kitIcon(shell::KitIcon::close, kEditorGrey, 20));
        remove->setIconSize(QSize(20, 20));
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setAccessibleName(QStringLiteral("Delete"));
        remove->setAutoRaise(true);
        // Removing a step rebuilds the list and so destroys the button that was just clicked. The
        // removal is put off until the click has been handled, and removeStep checks the index
        // again in case the list has shrunk.
        connect(remove, &QToolButton::clicked, this,
            [this, i] { QTimer::singleShot(0, this, [this, i] { removeStep(i); }); });
        line->addWidget(remove);
        line->addWidget(tvLabel(
            QStringLiteral("≡"), kEditorGrey, tvTextFont(20), QStringLiteral("stepHandle"), rowWidget));
        // The item doesn't take its height from the widget set on it, so the hint is copied over,
        // and only once the row's layout is complete; taken earlier it would be too small.
        item->setSizeHint(rowWidget->sizeHint());
        m_stepList->setItemWidget(item, rowWidget);
    }
}

// Merges both sources into m_saved and builds one row for each entry. The rows know their playlist
// only by its position in m_saved, so the two are always replaced together.
void CustomRotationEditor::rebuildSaved()
{
    m_saved = mergedSavedRotations(m_tvPlaylists, m_controllerPlaylists);
    if (m_savedList) {
        // This may run in the middle of an event of one of the old rows, so the list is deleted
        // later. Hiding it at once keeps it from showing beside the new one until then.
        m_savedList->hide();
        m_savedList->deleteLater();
    }
    m_noSaved->setVisible(m_saved.isEmpty());
    if (m_saved.isEmpty()) {
        return;
    }
    auto* list = new QWidget(m_savedColumn->parentWidget());
    list->setObjectName(QStringLiteral("rotationSavedList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    QPointer<CustomRotationEditor> self(this);
    for (int i = 0; i < m_saved.size(); ++i) {
        const SavedRotation& saved = m_saved.at(i);
        // The first test keeps playlists without an id from being marked as loaded while nothing
        // is loaded, since two empty optionals are equal.
        const bool loaded = saved.playlist.id && saved.playlist.id == m_loadedId;
        auto* rowWidget = new SavedRotationRow(
            m_inputs.longPressMs,
            [self, i] {
                if (self) {
                    self->loadSaved(i);
                }
            },
            [self, i] {
                if (self) {
                    self->openDeleteDialog(i);
                }
            },
            list);
        rowWidget->setObjectName(QStringLiteral("rotationSavedRow"));
        rowWidget->setProperty("fromController", saved.fromController);
        rowWidget->setStyleSheet(loaded
                ? QStringLiteral("#rotationSavedRow { background: rgba(255,107,53,0.15);"
                                 " border: 1px solid #FF6B35; border-radius: 6px; }")
                : QStringLiteral("#rotationSavedRow { border: 1px solid transparent; }"));
        auto* line = new QHBoxLayout(rowWidget);
        line->setContentsMargins(6, 4, 6, 4);
        line->addWidget(saved.fromController ? tvSignLabel(shell::KitIcon::cloud, tv_colours::blue, 16,
                            QStringLiteral("savedFromController"), rowWidget)
                                             : savedHere(rowWidget));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        // A missing name and an empty one both show as "Unnamed".
        const QString name = saved.playlist.name && !saved.playlist.name->isEmpty()
            ? *saved.playlist.name
            : QStringLiteral("Unnamed");
        // The label is created empty because the text is shortened with the label's own font
        // metrics, which exist only once it has its font.
        QLabel* nameLabel = tvLabel(
            QString(), Qt::white, tvTextFont(14, QFont::Bold), QStringLiteral("savedName"), rowWidget);
        // Keeps 80 pixels of the panel for the rest of the row: the name gets 240 of 320 on a
        // large display and 180 of 260 otherwise. The tooltip holds the full name.
        const int room = sidePanelWidth() - 80;
        nameLabel->setText(nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, room));
        nameLabel->setToolTip(name);
        texts->addWidget(nameLabel);
        texts->addWidget(tvLabel(display_protocol::playlistSummary(saved.playlist), kEditorGrey,
            tvTextFont(12), QStringLiteral("savedSummary"), rowWidget));
        line->addLayout(texts, 1);
        rows->addWidget(rowWidget);
    }
    // The list goes in above the "no saved playlists" label, which stays in the column and is only
    // hidden.
    m_savedColumn->insertWidget(0, list);
    m_savedList = list;
}

void CustomRotationEditor::readTvPlaylists()
{
    // Without a preference store the TV's list is empty and only the controller's playlists are
    // offered.
    m_tvPlaylists = m_inputs.preferences != nullptr ? loadSavedTvPlaylists(*m_inputs.preferences)
                                                    : QList<display_protocol::TvPlaylist>();
}

void CustomRotationEditor::addSteps(const QList<display_protocol::PlaylistStep>& steps)
{
    // A shortcut whose range holds no lane ends here, without a needless rebuild of both lists.
    if (steps.isEmpty()) {
        return;
    }
    m_steps.append(steps);
    refresh();
}

// Serves the views that need no lanes: the step gets a duration and no config. The dialog calls
// back later, and the QPointer turns the callback into a no-op if the editor has been destroyed by
// then.
void CustomRotationEditor::openViewStepDialog(display_protocol::TvDisplayRole view)
{
    TvFormContent form;
    form.name = QStringLiteral("rotationStepDialog");
    form.title = rotationViewLabel(view) + QStringLiteral(" — Duration");
    form.confirmText = QStringLiteral("Add");
    TvFormField duration = tvFormField(
        QStringLiteral("rotationDuration"), QStringLiteral("Duration (seconds)"), QStringLiteral("20"));
    duration.suffix = QStringLiteral("sec");
    duration.focused = true;
    form.fields = { duration };
    QPointer<CustomRotationEditor> self(this);
    openTvFormDialog(this, form, [self, view](const QStringList& values) {
        if (self) {
            self->addSteps({ makeStep(view, std::nullopt, tvFieldNumber(values.value(0), 20)) });
        }
        return true;
    });
}

// The lane goes into the step's config as entered; the shortcut bounds apply to the two range
// shortcuts and not to this dialog.
void CustomRotationEditor::openSingleLaneDialog()
{
    TvFormContent form;
    form.name = QStringLiteral("rotationSingleLaneDialog");
    form.title = QStringLiteral("Single Lane Step");
    form.confirmText = QStringLiteral("Add");
    form.fields
        = { tvFormField(QStringLiteral("rotationLane"), QStringLiteral("Lane Number"), QStringLiteral("1")),
              tvFormField(QStringLiteral("rotationDuration"), QStringLiteral("Duration (seconds)"),
                  QStringLiteral("15")) };
    QPointer<CustomRotationEditor> self(this);
    openTvFormDialog(this, form, [self](const QStringList& values) {
        if (self) {
            self->addSteps({ makeStep(display_protocol::TvDisplayRole::singleLane,
                laneConfig(tvFieldNumber(values.value(0), 1)), tvFieldNumber(values.value(1), 15)) });
        }
        return true;
    });
}

void CustomRotationEditor::openMultiLaneDialog()
{
    TvFormContent form;
    form.name = QStringLiteral("rotationMultiLaneDialog");
    form.title = QStringLiteral("Multi-Lane Step");
    form.confirmText = QStringLiteral("Add");
    form.fields = laneRangeFields(QStringLiteral("10"));
    // Appended after the two lane fields, so the duration is value 2 in the callback.
    form.fields << tvFormField(
        QStringLiteral("rotationDuration"), QStringLiteral("Duration (seconds)"), QStringLiteral("20"));
    QPointer<CustomRotationEditor> self(this);
    openTvFormDialog(this, form, [self](const QStringList& values) {
        if (self) {
            self->addSteps({ makeStep(display_protocol::TvDisplayRole::multiLane,
                pageConfig(tvFieldNumber(values.value(0), 1), tvFieldNumber(values.value(1), 10)),
                tvFieldNumber(values.value(2), 20)) });
        }
        return true;
    });
}

// Expands a lane range into one step per lane, and adds them in a single call so that the editor
// is redrawn once and not for each lane.
void CustomRotationEditor::openAllLanesDialog()
{
    TvFormContent form;
    form.name = QStringLiteral("rotationAllLanesDialog");
    form.title = QStringLiteral("Add Single Lane Steps");
    form.confirmText = QStringLiteral("Add All");
    form.fields = laneRangeFields(QStringLiteral("30"));
    form.fields << tvFormField(
        QStringLiteral("rotationDuration"), QStringLiteral("Duration each (seconds)"), QStringLiteral("15"));
    QPointer<CustomRotationEditor> self(this);
    openTvFormDialog(this, form, [self](const QStringList& values) {
        if (self) {
            self->addSteps(singleLaneSteps(tvFieldNumber(values.value(0), 1),
                tvFieldNumber(values.value(1), 30), tvFieldNumber(values.value(2), 20)));
        }
        return true;
    });
}

void CustomRotationEditor::openLanePagesDialog()
{
    TvFormContent form;
    form.name = QStringLiteral("rotationLanePagesDialog");
    form.title = QStringLiteral("Add Lane Page Steps");
    form.confirmText = QStringLiteral("Add All");
    form.fields = laneRangeFields(QStringLiteral("30"));
    // The callback reads these two as values 2 and 3. The prefilled range of 1 to 30 with 10 lanes
    // per page makes three steps, as far as the shortcut bounds admit those lanes.
    form.fields << tvFormField(
        QStringLiteral("rotationPerPage"), QStringLiteral("Lanes per page"), QStringLiteral("10"))
                << tvFormField(QStringLiteral("rotationDuration"), QStringLiteral("Duration each (seconds)"),
                       QStringLiteral("20"));
    QPointer<CustomRotationEditor> self(this);
    openTvFormDialog(this, form, [self](const QStringList& values) {
        if (self) {
            self->addSteps(
                lanePageSteps(tvFieldNumber(values.value(0), 1), tvFieldNumber(values.value(1), 30),
                    tvFieldNumber(values.value(2), 10), tvFieldNumber(values.value(3), 20)));
        }
        return true;
    });
}

void CustomRotationEditor::clearAll()
{
    // The loaded playlist stays: a later save overwrites it.
    m_steps.clear();
    // With no steps left, refresh() hides the save button, so that save can only happen after new
    // steps have been added.
    refresh();
}

void CustomRotationEditor::removeStep(int index)
{
    // The call arrives through the event loop with an index taken earlier, so the index may no
    // longer exist.
    if (index < 0 || index >= m_steps.size()) {
        return;
    }
    m_steps.removeAt(index);
    refresh();
}

// Replaces the current steps with those of the saved playlist, without asking. The playlist's id
// is taken over even if it came from the controller: saving then stores a TV copy under the same
// id, and the merged list shows that copy in place of the controller's row.
void CustomRotationEditor::loadSaved(int savedRow)
{
    if (savedRow < 0 || savedRow >= m_saved.size()) {
        return;
    }
    // This has to be a copy. refresh() rebuilds m_saved, and a reference into it would be left
    // dangling.
    const display_protocol::TvPlaylist playlist = m_saved.at(savedRow).playlist;
    m_steps = playlist.steps;
    m_loadedId = playlist.id;
    m_loadedName = playlist.name;
    refresh();
}

void CustomRotationEditor::openSaveDialog()
{
    if (m_steps.isEmpty()) {
        return;
    }
    openNameDialog(QStringLiteral("rotationSaveDialog"), QStringLiteral("Save Playlist"),
        QStringLiteral("Save"), QStringLiteral("e.g. Competition Day"), &CustomRotationEditor::saveOnTv);
}

// The name prompt shared by saving and sharing; apply is the member function that receives the
// typed name. The field starts with the loaded playlist's name, so confirming without typing keeps
// it.
void CustomRotationEditor::openNameDialog(const QString& dialogName, const QString& title,
    const QString& confirmText, const QString& hint, void (CustomRotationEditor::*apply)(const QString&))
{
    TvFormContent form;
    form.name = dialogName;
    form.title = title;
    form.confirmText = confirmText;
    TvFormField name = tvFormField(QStringLiteral("rotationName"), QStringLiteral("Playlist Name"),
        m_loadedName.value_or(QString()), true);
    name.hint = hint;
    name.numeric = false;
    form.fields = { name };
    QPointer<CustomRotationEditor> self(this);
    openTvFormDialog(this, form, [self, apply](const QStringList& values) {
        // Surrounding blanks are dropped, so a name of spaces only counts as empty. It is answered
        // with false and nothing is applied.
        const QString typed = values.value(0).trimmed();
        if (typed.isEmpty()) {
            return false;
        }
        if (self) {
            (self.data()->*apply)(typed);
        }
        return true;
    });
}

// Saves the steps under the loaded id, or under a new UUID if nothing with an id is loaded. The
// first save thus creates an entry and later ones overwrite it: saving again under another name
// renames the playlist and makes no second copy.
void CustomRotationEditor::saveOnTv(const QString& name)
{
    if (m_inputs.preferences == nullptr) {
        return;
    }
    display_protocol::TvPlaylist playlist;
    playlist.id = m_loadedId.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    playlist.name = name;
    playlist.steps = m_steps;
    playlist.createdAt = now();
    playlist.updatedAt = playlist.createdAt;
    savePlaylistOnTv(*m_inputs.preferences, playlist);
    // From here on the steps belong to the stored entry. The id, the name and the freshly read
    // list must be in place before refresh(), which uses them for the title, the filled disk and
    // the highlighted row.
    m_loadedId = playlist.id;
    m_loadedName = name;
    readTvPlaylists();
    refresh();
    showSnack(QStringLiteral("Saved \"%1\"").arg(name));
}

void CustomRotationEditor::openDeleteDialog(int savedRow)
{
    if (savedRow < 0 || savedRow >= m_saved.size()) {
        return;
    }
    // Copied because the dialog stays open for a while and m_saved may be rebuilt in the meantime.
    const SavedRotation saved = m_saved.at(savedRow);
    // The controller's library is not edited from a TV.
    if (saved.fromController || !saved.playlist.id) {
        return;
    }
    // The callback keeps the id and not the row number. If a library message changes the rows
    // while the question is on screen, the playlist named in it is still the one deleted.
    const QString id = *saved.playlist.id;
    TvFormContent form;
    form.name = QStringLiteral("rotationDeleteDialog");
    form.title = QStringLiteral("Delete Playlist?");
    form.bodyText
        = QStringLiteral("Delete \"%1\"?").arg(saved.playlist.name.value_or(QStringLiteral("Unnamed")));
    form.confirmText = QStringLiteral("Delete");
    form.dangerConfirm = true;
    QPointer<CustomRotationEditor> self(this);
    openTvFormDialog(this, form, [self, id](const QStringList&) {
        if (self) {
            self->deleteOnTv(id);
        }
        return true;
    });
}

// Deletes the TV's copy only. If the controller holds a playlist with the same id, its row was
// hidden by the copy and now appears in the list.
void CustomRotationEditor::deleteOnTv(const QString& id)
{
    if (m_inputs.preferences == nullptr) {
        return;
    }
    deletePlaylistOnTv(*m_inputs.preferences, id);
    readTvPlaylists();
    // Deleting the loaded playlist forgets its id and name but keeps the steps on screen, so the
    // next save creates a new entry. With nothing loaded the empty optional doesn't equal the id,
    // and the state stays as it is.
    if (m_loadedId == id) {
        m_loadedId.reset();
        m_loadedName.reset();
    }
    refresh();
}

void CustomRotationEditor::openShareDialog()
{
    // The steps are checked as well as the link, so an empty rotation can't be offered to the
    // controller.
    if (m_steps.isEmpty() || !m_inputs.link) {
        return;
    }
    openNameDialog(QStringLiteral("rotationShareDialog"), QStringLiteral("Share to Controller"),
        QStringLiteral("Share"), QString(), &CustomRotationEditor::share);
}

// The editor's state as a playlist. Without a loaded playlist both id and name are unset, so a
// receiver has to cope with their absence.
display_protocol::TvPlaylist CustomRotationEditor::currentPlaylist() const
{
    display_protocol::TvPlaylist playlist;
    playlist.id = m_loadedId;
    playlist.name = m_loadedName;
    playlist.steps = m_steps;
    return playlist;
}

void CustomRotationEditor::share(const QString& name)
{
    // Checked a second time because the link may have gone while the name dialog was open.
    if (!m_inputs.link) {
        return;
    }
    const display_protocol::TvPlaylist playlist = currentPlaylist();
    // The typed name travels beside the playlist, which still carries the loaded one; sharing
    // doesn't rename what is loaded. Success is reported only when the link emits onPlaylistSaved,
    // whose handler shows the snack bar.
    m_inputs.link->shareTvPlaylist(playlist, name);
}

// Hands the rotation over for playing. What is stored here goes through saveTvPlaylist, not
// through the list that savePlaylistOnTv keeps, so starting a rotation adds no row to the saved
// playlists.
void CustomRotationEditor::startRotation()
{
    if (m_steps.isEmpty()) {
        return;
    }
    const display_protocol::TvPlaylist playlist = currentPlaylist();
    if (m_inputs.preferences != nullptr) {
        // Stored before the start handler is called, so the handler already finds this rotation in
        // the preferences.
        saveTvPlaylist(*m_inputs.preferences, playlist);
        m_inputs.preferences->sync();
    }
    if (m_inputs.start) {
        m_inputs.start(playlist);
    }
}

// The text is logged in any case; it appears on screen only if a messenger is found for this
// widget.
void CustomRotationEditor::showSnack(const QString& text)
{
    debugPrint(QStringLiteral("[RotationEditor] ") + text);
    if (auto* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, tv_colours::green, m_inputs.snackMs);
    }
}

} // namespace tarvex::tv

#include "moc_custom_rotation_editor.cpp"
