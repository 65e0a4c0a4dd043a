/*
 * Lists the connected lane display tablets in a side panel, with how recently each was seen, its
 * biometrics status and buttons to reassign or kick it. Changes in the registry and the biometrics
 * hub lead to rebuild, which compares a text snapshot of what the rows show with the last one and
 * makes the rows anew only when they differ. Rows hold tablet ids, not client records, and each
 * action looks its tablet up again by id. Kick and reassign are coroutines that wait for dialogs,
 * so they check the panel and the registry again after waiting. Without a registry and a sync
 * checker the panel shows only a notice.
 */
#include "range/dashboard/ui/lane_displays_panel.h"

#include "range/dashboard/lane_display_names.h"
#include "range/dashboard/lane_move_options.h"
#include "range/dashboard/ui/lane_move_picker.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_sync_checker.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"

#include <QDateTime>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

// A row that reports a press held for the long-press time; a plain tap does nothing.
class LaneDisplayRow : public QFrame
{
public:
    // The single-shot timer starts on a left press and is stopped by the release, so the callback
    // runs only if the press outlasts longPressMs. It runs while the button is still down. The
    // timer is a member, so deleting the row also ends a press in progress.
    LaneDisplayRow(int longPressMs, std::function<void()> onLongPress, QWidget* parent)
        : QFrame(parent)
        , m_onLongPress(std::move(onLongPress))
    {
        m_hold.setSingleShot(true);
        m_hold.setInterval(longPressMs);
        QObject::connect(&m_hold, &QTimer::timeout, this, [this] {
            if (m_onLongPress) {
                m_onLongPress();
            }
        });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_hold.start();
        }
        QFrame::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_hold.stop();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onLongPress;
    QTimer m_hold;
};

// A flat button showing the kit's sign in the panel's text ink (greyed by the icon when disabled):
// the range machine's fonts draw the close and refresh characters in colour or as empty boxes.
QToolButton* panelIconButton(shell::KitIcon sign, const QString& tip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(shell::kitIcon(sign, shell::palette::text, 18));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

// Builds the question with its two buttons, which close the overlay with false or true;
// askToConfirm reads that value as the answer. The object names grow from name: "kickTabletDialog"
// gives "kickTabletDialogConfirm" for the confirm button. The content has no parent here and is
// handed back for the overlay to show.
QWidget* confirmContent(shell::ModalOverlay* overlay, const QString& name, const QString& title,
    const QString& text, const QString& confirmText, bool danger)
{
    auto* content = new QWidget;
    content->setObjectName(name);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    auto* heading = new QLabel(title, content);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    column->addWidget(heading);
    auto* body = new QLabel(text, content);
    body->setObjectName(name + QStringLiteral("Text"));
    body->setWordWrap(true);
    column->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(name + QStringLiteral("Cancel"));
    cancel->setFlat(true);
    auto* confirm = new QPushButton(confirmText, content);
    confirm->setObjectName(name + QStringLiteral("Confirm"));
    if (danger) {
        confirm->setStyleSheet(QStringLiteral("color: white; background: #DA3633;"));
    }
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
    QObject::connect(confirm, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
    return content;
}

// The strings are taken by value because the coroutine goes on after its caller has returned, when
// references to the caller's strings could be dead.
QCoro::Task<bool> askToConfirm(
    QWidget* context, QString name, QString title, QString text, QString confirmText, bool danger)
{
    QPointer<shell::ModalOverlay> overlay = shell::openAppDialog(
        context,
        [=](shell::ModalOverlay* where) {
            return confirmContent(where, name, title, text, confirmText, danger);
        },
        true);
    if (!overlay) {
        co_return false;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // Only a bool true counts as a yes. An overlay that ends with no answer, or with a value of
    // another type, counts as a no, so dismissing the dialog never confirms a kick or a move.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

} // namespace

// m_ready is worked out from m_inputs because the parameter has been moved from by then; this
// needs m_inputs to be declared before m_ready in the class.
LaneDisplaysPanel::LaneDisplaysPanel(LaneDisplaysPanelInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_ready(m_inputs.registry && m_inputs.syncChecker)
{
    setObjectName(QStringLiteral("laneDisplaysPanel"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("#laneDisplaysPanel, #laneDisplaysScroll, #laneDisplaysList { background: #161B22; }"
                       " QLabel { color: #E6EDF3; } QToolButton { color: #E6EDF3; }"
                       " QToolButton:disabled { color: %1; }")
            .arg(shell::disabledTextOn(shell::palette::card).name()));
    // The system clock stands in when no clock was given. It has to be set before rebuild runs, as
    // the rows call nowMs without checking it.
    if (!m_inputs.nowMs) {
        m_inputs.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The early return leaves the header, the buttons and the row layout unmade and nothing
    // connected. rebuild therefore checks m_ready before it touches any of them.
    if (!m_ready) {
        setFixedWidth(kNotReadyWidth);
        auto* label = new QLabel(QStringLiteral("Lane Display service not ready."), this);
        label->setObjectName(QStringLiteral("laneDisplaysNotReady"));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: #8B949E;"));
        column->addWidget(label);
        return;
    }
    setFixedWidth(kWidth);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(12, 8, 4, 8);
    auto* title = new QLabel(QStringLiteral("Lane Displays"), this);
    title->setObjectName(QStringLiteral("laneDisplaysTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    QToolButton* close = panelIconButton(
        shell::KitIcon::close, QStringLiteral("Close"), QStringLiteral("laneDisplaysClose"), this);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_inputs.onClose) {
            m_inputs.onClose();
        }
    });
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(12, 0, 4, 4);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("laneDisplaysCount"));
    headerRow->addWidget(m_header);
    headerRow->addStretch(1);
    m_syncAll = panelIconButton(
        shell::KitIcon::refresh, QStringLiteral("Sync All"), QStringLiteral("laneDisplaysSyncAll"), this);
    connect(m_syncAll, &QToolButton::clicked, this, [this] {
        if (m_inputs.syncChecker) {
            m_inputs.syncChecker->checkAll();
        }
    });
    headerRow->addWidget(m_syncAll);
    // Without the callback there is no test shot button at all, which is why rebuild checks
    // m_testShot before enabling it.
    if (m_inputs.onSendTestShot) {
        m_testShot = panelIconButton(shell::KitIcon::targetCross, QStringLiteral("Send Test Shot"),
            QStringLiteral("laneDisplaysTestShot"), this);
        connect(m_testShot, &QToolButton::clicked, this, [this] {
            if (m_inputs.onSendTestShot) {
                m_inputs.onSendTestShot();
            }
        });
        headerRow->addWidget(m_testShot);
    }
    column->addLayout(headerRow);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("laneDisplaysScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, since setWidget below hands the list to the scroll area, which then
    // owns it.
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("laneDisplaysList"));
    m_list->setAttribute(Qt::WA_StyledBackground, true);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);

    // Connected only now that the widgets rebuild writes to exist. The first fill is called by
    // hand at the end, because no signal tells of tablets that were there before the panel.
    connect(m_inputs.registry, &LaneDisplayRegistry::changed, this, &LaneDisplaysPanel::rebuild);
    if (m_inputs.biometrics) {
        connect(m_inputs.biometrics, &LaneBiometricsHub::changed, this, &LaneDisplaysPanel::rebuild);
    }
    rebuild();
}

// May be called as often as wanted, by the signals or by the owner: a call that finds nothing
// changed costs one snapshot and leaves the widgets alone.
void LaneDisplaysPanel::rebuild()
{
    if (!m_ready || !m_inputs.registry) {
        return;
    }
    // The registry tells of every tablet's answer to a sync check, and the dashboard redraws on each:
    // the rows are built again only when something they show changed. A range's 150 answers every
    // 30 s rebuilt them 150 times, and a row's press held for its details was lost each time.
    QStringList shown = shownState();
    if (shown == m_shown) {
        return;
    }
    m_shown = std::move(shown);
    // Deleting a layout item does not delete the widget it holds, so both go. The trailing stretch
    // has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int count = m_inputs.registry->count();
    m_header->setText(QStringLiteral("Lane Displays (%1)").arg(count));
    // With no tablets there is nobody to check or to send a test shot to, so both buttons are
    // greyed.
    m_syncAll->setEnabled(count > 0);
    if (m_testShot) {
        m_testShot->setEnabled(count > 0);
    }
    if (count == 0) {
        auto* none = new QLabel(QStringLiteral("No Lane Display tablets connected."), m_list);
        none->setObjectName(QStringLiteral("laneDisplaysEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(QStringLiteral("color: #8B949E; padding: 24px;"));
        m_rows->addWidget(none);
        m_rows->addStretch(1);
        return;
    }
    // Dividers go between rows only: three tablets give three rows and two dividers.
    bool first = true;
    for (const LaneDisplayClientPtr& client : sortedLaneDisplays(*m_inputs.registry)) {
        if (!first) {
            auto* divider = new QFrame(m_list);
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #30363D; border: none;"));
            m_rows->addWidget(divider);
        }
        first = false;
        m_rows->addWidget(rowFor(client->tabletId));
    }
    // The stretch takes the spare height, so a few rows stay at the top instead of spreading over
    // the panel.
    m_rows->addStretch(1);
}

// The snapshot that decides whether the rows are rebuilt. Whatever rowFor shows has to be in it,
// or a change of that value stays off the screen until something else changes. It holds two
// entries for the whole list and six for each tablet, so two tablets give 14. The age goes in as
// its finished text and colour, not as lastSeenMs, so a newer time that reads the same causes no
// rebuild.
QStringList LaneDisplaysPanel::shownState() const
{
    // The font counts too, because the biometrics line is cut to a width and its sign is sized by
    // the font's metrics.
    QStringList state { QString::number(m_inputs.registry->count()), font().key() };
    const qint64 now = m_inputs.nowMs();
    for (const LaneDisplayClientPtr& client : sortedLaneDisplays(*m_inputs.registry)) {
        const LaneDisplayFreshness freshness
            = laneDisplayFreshness(wholeSecondsBetween(client->lastSeenMs, now));
        state << client->tabletId << QString::number(client->lane)
              << laneDisplayName(*m_inputs.registry, *client) << freshness.text << freshness.colour.name();
        const std::optional<LanePairingState> bio
            = m_inputs.biometrics ? m_inputs.biometrics->laneBiometricsStatus(client->lane) : std::nullopt;
        // A tablet without a biometrics status adds an empty string, so each tablet keeps the same
        // number of entries. A status without a device reads "|connected", which still differs
        // from no status.
        state << (bio ? bio->device.value_or(QString()) + QLatin1Char('|') + bio->state : QString());
    }
    return state;
}

// Builds the row of one tablet. The id must be one the registry holds at this moment, as the
// record is used without a check; rebuild passes ids from the list it has just read. The callbacks
// keep the id and not the record, so they act on what the registry knows when they run.
QWidget* LaneDisplaysPanel::rowFor(const QString& tabletId)
{
    const LaneDisplayClientPtr client = m_inputs.registry->find(tabletId);
    QPointer<LaneDisplaysPanel> self(this);
    auto* row = new LaneDisplayRow(
        m_inputs.longPressMs,
        [self, tabletId] {
            if (self) {
                self->openDetails(tabletId);
            }
        },
        m_list);
    row->setObjectName(QStringLiteral("laneDisplayRow_") + tabletId);
    row->setProperty("lane", client->lane);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 8, 8);
    auto* badge = new QLabel(QString::number(client->lane), row);
    badge->setObjectName(QStringLiteral("laneDisplayBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(32, 32);
    // The number's ink is worked out from the badge colour, so changing the background means
    // changing the same colour in both places.
    badge->setStyleSheet(
        QStringLiteral("background: #E64A19; color: %1; border-radius: 16px; font-weight: bold;")
            .arg(shell::readableTextOn(QColor(0xE6, 0x4A, 0x19)).name()));
    line->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(laneDisplayName(*m_inputs.registry, *client), row);
    name->setObjectName(QStringLiteral("laneDisplayName"));
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(name);
    const LaneDisplayFreshness freshness
        = laneDisplayFreshness(wholeSecondsBetween(client->lastSeenMs, m_inputs.nowMs()));
    auto* fresh = new QLabel(row);
    fresh->setObjectName(QStringLiteral("laneDisplayFreshness"));
    fresh->setTextFormat(Qt::RichText);
    // Rich text lets the dot have its own colour within one label. The two properties below keep
    // the colour and the text apart, so they can be read without taking the markup to pieces.
    fresh->setText(
        QStringLiteral("<span style='color:%1'>●</span> %2").arg(freshness.colour.name(), freshness.text));
    fresh->setProperty("dotColour", freshness.colour.name());
    fresh->setProperty("plainText", freshness.text);
    texts->addWidget(fresh);
    if (m_inputs.biometrics) {
        if (const std::optional<LanePairingState> bio
            = m_inputs.biometrics->laneBiometricsStatus(client->lane)) {
            const QString device = bio->device.value_or(QString());
            auto* bioLine = new QLabel(row);
            bioLine->setObjectName(QStringLiteral("laneDisplayBiometrics"));
            // A device "Band 1" in state "connected" reads "Band 1 · connected"; without a device
            // name only the state is left, with no separator.
            const QString text = (device.isEmpty() ? QString() : device + QStringLiteral(" · ")) + bio->state;
            // Cut to 160 pixels so that a long device name does not squeeze the buttons beside it;
            // the whole text stays in the fullText property.
            bioLine->setText(bioLine->fontMetrics().elidedText(text, Qt::ElideRight, 160));
            bioLine->setProperty("fullText", text);
            // The state is compared as exact text: "connected" gets the bright ink and every other
            // state the grey one.
            const QColor bioInk
                = bio->state == u"connected" ? QColor(0x39, 0xC5, 0xCF) : QColor(0x8B, 0x94, 0x9E);
            bioLine->setStyleSheet(QStringLiteral("color: %1;").arg(bioInk.name()));
            // The kit's head before the band's line, in its ink.
            auto* bioSign = new QLabel(row);
            bioSign->setObjectName(QStringLiteral("laneDisplayBiometricsSign"));
            const int side = bioLine->fontMetrics().height();
            bioSign->setPixmap(shell::kitIcon(shell::KitIcon::psychology, bioInk, side).pixmap(side, side));
            auto* bioRow = new QHBoxLayout;
            bioRow->setSpacing(4);
            bioRow->addWidget(bioSign);
            bioRow->addWidget(bioLine, 1);
            texts->addLayout(bioRow);
        }
    }
    line->addLayout(texts, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    auto* reassignButton = new QPushButton(QStringLiteral("Reassign"), row);
    reassignButton->setObjectName(QStringLiteral("laneDisplayReassign"));
    reassignButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: transparent; border: 1px solid #8B949E; color: #E6EDF3;"
        " padding: 2px 8px; border-radius: 4px; }"));
    auto* kickButton = new QPushButton(QStringLiteral("Kick"), row);
    kickButton->setObjectName(QStringLiteral("laneDisplayKick"));
    kickButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: transparent; border: 1px solid #F85149; color: #F85149;"
        " padding: 2px 8px; border-radius: 4px; }"));
    buttons->addWidget(reassignButton);
    buttons->addWidget(kickButton);
    line->addLayout(buttons);
    connect(reassignButton, &QPushButton::clicked, this, [this, tabletId] { reassign(tabletId); });
    connect(kickButton, &QPushButton::clicked, this, [this, tabletId] { kick(tabletId); });
    return row;
}

// The id is taken by value because the coroutine outlives the click that started it, and the row
// with its button may be rebuilt while the dialog is open. A tablet that is already gone ends it
// without a question.
QCoro::Task<> LaneDisplaysPanel::kick(QString tabletId)
{
    QPointer<LaneDisplaysPanel> self(this);
    const LaneDisplayClientPtr client = m_inputs.registry ? m_inputs.registry->find(tabletId) : nullptr;
    if (!client) {
        co_return;
    }
    const QString name = laneDisplayName(*m_inputs.registry, *client);
    const bool confirmed = co_await askToConfirm(this, QStringLiteral("kickTabletDialog"),
        QStringLiteral("Kick tablet?"), kickQuestion(name), QStringLiteral("Kick"), true);
    // The panel or the registry may have gone during the wait. self has to be tested first, since
    // reading m_inputs on a destroyed panel is not allowed.
    if (!self || !confirmed || !m_inputs.registry) {
        co_return;
    }
    m_inputs.registry->kickLaneDisplay(tabletId);
}

// Takes two steps, choosing a lane and then confirming it, with the same checks after each wait.
// The name and the old lane are read before the first one, so the question tells of the tablet as
// it was when the button was pressed.
QCoro::Task<> LaneDisplaysPanel::reassign(QString tabletId)
{
    QPointer<LaneDisplaysPanel> self(this);
    const LaneDisplayClientPtr client = m_inputs.registry ? m_inputs.registry->find(tabletId) : nullptr;
    if (!client || m_inputs.laneManager == nullptr) {
        co_return;
    }
    const QString name = laneDisplayName(*m_inputs.registry, *client);
    const int oldLane = client->lane;
    const std::optional<int> chosen
        = co_await showMoveLaneDisplaySheet(this, oldLane, name, *m_inputs.laneManager);
    // Choosing the lane the tablet is already on counts as a cancel: from lane 4, picking 4 ends
    // here with no question and no call to the registry.
    if (!self || !chosen || *chosen == oldLane) {
        co_return;
    }
    const bool confirmed
        = co_await askToConfirm(this, QStringLiteral("reassignTabletDialog"), QStringLiteral("Reassign?"),
            reassignQuestion(name, oldLane, *chosen), QStringLiteral("Reassign"), false);
    if (!self || !confirmed || !m_inputs.registry) {
        co_return;
    }
    m_inputs.registry->reassignLaneDisplay(tabletId, *chosen);
}

// Shows one tablet's details as they were at the moment of the long press; the values are copied
// into labels and do not follow later changes.
void LaneDisplaysPanel::openDetails(const QString& tabletId)
{
    const LaneDisplayClientPtr client = m_inputs.registry ? m_inputs.registry->find(tabletId) : nullptr;
    if (!client) {
        return;
    }
    const qint64 now = m_inputs.nowMs();
    const QString name = laneDisplayName(*m_inputs.registry, *client);
    // The time since connecting is cut to whole minutes: 150000 ms reads "2m ago" and 59999 ms
    // reads "0m ago". The max keeps it from going negative when the clock was set back after the
    // tablet connected. A tablet with no acknowledged sequence shows "--", which keeps it apart
    // from a real 0.
    const QList<QPair<QString, QString>> rows {
        { QStringLiteral("Tablet ID"), client->tabletId },
        { QStringLiteral("Connected since"),
            QStringLiteral("%1m ago").arg(std::max<qint64>(0, (now - client->connectedAtMs) / 60000)) },
        { QStringLiteral("Last seen"),
            QStringLiteral("%1s ago").arg(wholeSecondsBetween(client->lastSeenMs, now)) },
        { QStringLiteral("Last received seq"),
            client->lastAckedSeq ? QString::number(*client->lastAckedSeq) : QStringLiteral("--") },
        { QStringLiteral("Signal"), QStringLiteral("unavailable") },
        { QStringLiteral("Last RTT"), QStringLiteral("unavailable") },
    };
    auto* overlay = new shell::ModalOverlay(window(), shell::ModalOverlay::Kind::bottomSheet);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tabletDetailsSheet"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(
        QStringLiteral("#tabletDetailsSheet { background: #161B22; } QLabel { color: #E6EDF3; }"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 24);
    auto* title = new QLabel(name, content);
    title->setObjectName(QStringLiteral("tabletDetailsName"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    column->addWidget(title);
    auto* form = new QFormLayout;
    for (const auto& [label, value] : rows) {
        auto* valueLabel = new QLabel(value, content);
        // The label is copied because remove changes the string it works on and the row's own text
        // is still shown below. "Last seen" gives the name "tabletDetail_Lastseen", so rewording a
        // label also renames its value's object.
        valueLabel->setObjectName(QStringLiteral("tabletDetail_") + QString(label).remove(u' '));
        auto* key = new QLabel(label, content);
        key->setStyleSheet(QStringLiteral("color: #8B949E;"));
        form->addRow(key, valueLabel);
    }
    column->addLayout(form);
    overlay->setContent(content);
    overlay->open();
}

} // namespace tarvex::range

#include "moc_lane_displays_panel.cpp"
