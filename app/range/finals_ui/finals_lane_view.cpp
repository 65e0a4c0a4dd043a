/*
 * Shows one finalist's lane in a dialog: the target face with a choice of shots, the series strip
 * and, where sending is possible, the hardware tools. The view works on the inputs it was given
 * and does not fetch newer ones. The free functions turn those inputs and a mode into shots, a
 * number offset and the current series. Changes of mode or zoom end in refreshFace(), which builds
 * a new painter from them. The tools act through callbacks in the inputs, and the sync callback is
 * awaited in a coroutine that may outlive the view.
 */
#include "range/finals_ui/finals_lane_view.h"

#include "shell/ui/readable_text.h"
#include "target/setup/hardware_commands.h"
#include "target/setup/ui/led_brightness_slider.h"

#include "range/competition_ui/competition_ui_support.h"
#include "range/finals_ui/lane_target_model.h"
#include "range/finals_ui/series_strip.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/target_face_view.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::range::finals_ui
{

namespace
{

const QColor kViewGreen(0x4c, 0xaf, 0x50);
const QColor kViewGrey(0x9e, 0x9e, 0x9e);
constexpr int kPaperTestSnackMs = 4000;
constexpr int kSyncSnackMs = 2000;

// Reads a number from a loosely typed row. A row that is no object, a missing key and a value of
// another type, such as a number written as text, all give nullopt instead of an exception. The
// object test comes first because find() and the iterator are only of use on an object.
std::optional<double> rowNumber(const Json& row, const char* key)
{
    const auto it = row.is_object() ? row.find(key) : row.end();
    if (!row.is_object() || it == row.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<double>();
}

// Keeps the face square and centred in whatever room the dialog leaves it.
class SquareBox : public QWidget
{
public:
    // The inner widget is placed by hand in resizeEvent() and is in no layout, so this box sets
    // its own minimum size and asks for all the room there is.
    SquareBox(QWidget* inner, QWidget* parent)
        : QWidget(parent)
        , m_inner(inner)
    {
        inner->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(160, 160);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The shorter side decides: in a box of 400 by 300 the face is 300 square at x 50, y 0.
        const int side = std::min(width(), height());
        m_inner->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    }

private:
    QWidget* m_inner;
};

} // namespace

// Picks the shots to draw for a mode. The modes read separate lists of the inputs, so a shot-off
// shot is not among those of "all shots" unless the inputs put it there too.
QList<training::Shot> laneViewShots(const FinalsLaneViewInputs& inputs, LaneViewMode mode)
{
    QList<training::Shot> shots;
    switch (mode) {
    case LaneViewMode::allShots:
        for (const finals::FinalsLaneShot& shot : inputs.finalist.shots) {
            shots.append(drawableShot(shot.s, shot.x, shot.y));
        }
        break;
    case LaneViewMode::currentSeries:
        for (const finals::FinalsLaneShot& shot : inputs.shownShots) {
            shots.append(drawableShot(shot.s, shot.x, shot.y));
        }
        break;
    case LaneViewMode::sighters:
        shots = inputs.sightingShots;
        break;
    case LaneViewMode::shootOff:
        // A shoot-off row needs both coordinates to be drawn and is left out otherwise. A missing
        // score alone does not drop it; the shot is then drawn with 0.0.
        for (const Json& row : inputs.laneShootOffRows) {
            const std::optional<double> x = rowNumber(row, "x");
            const std::optional<double> y = rowNumber(row, "y");
            if (x && y) {
                shots.append(drawableShot(rowNumber(row, "score").value_or(0.0), *x, *y));
            }
        }
        break;
    }
    return shots;
}

// The current series leaves out the earlier shots, so its numbering has to start after them: with
// 10 hidden, the offset is 10. The other modes start from the beginning of their list and need
// none.
int laneViewNumberOffset(const FinalsLaneViewInputs& inputs, LaneViewMode mode)
{
    return mode == LaneViewMode::currentSeries ? inputs.hiddenEarlier : 0;
}

// The index counts from zero in groups of five: with 10 shots hidden the result is 2, the third
// group. There is no current series while sighting, while no window runs or before the window's
// first shot is shown.
std::optional<int> laneViewCurrentSeries(const FinalsLaneViewInputs& inputs)
{
    if (inputs.isPreShooting || !inputs.windowRunning || inputs.shownShots.isEmpty()) {
        return std::nullopt;
    }
    return inputs.hiddenEarlier / 5;
}

// The mode and the zoom are read from m_inputs, as the parameter has been moved from by then. For
// that, m_inputs has to be declared before both of them in the class.
FinalsLaneView::FinalsLaneView(FinalsLaneViewInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_mode(m_inputs.isPreShooting ? LaneViewMode::sighters : LaneViewMode::allShots)
    , m_autoZoom(m_inputs.autoZoom)
{
    setObjectName(QStringLiteral("finalsLaneView"));
    setMaximumSize(kMaxWidth, kMaxHeight);
    const int lane = m_inputs.finalist.lane;
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("laneViewTitle"));
    const QString titleText = QStringLiteral("L%1 — ").arg(lane) + m_inputs.finalist.name;
    title->setToolTip(titleText);
    // A long name is cut with an ellipsis at 330 pixels and stays readable in full as the tooltip.
    // The ignored size policy keeps the title from widening the dialog.
    title->setText(title->fontMetrics().elidedText(titleText, Qt::ElideRight, 330));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title, 1);
    auto* total = new QLabel(QString::number(m_inputs.finalist.cumulative, 'f', 1), this);
    total->setObjectName(QStringLiteral("laneViewTotal"));
    total->setStyleSheet(QStringLiteral("color: #ff9800; font-weight: bold;"));
    head->addWidget(total);
    m_zoomButton = new QToolButton(this);
    m_zoomButton->setObjectName(QStringLiteral("laneViewZoom"));
    m_zoomButton->setAutoRaise(true);
    // The toggle changes this view's own copy of the setting; nothing is written back to whoever
    // opened it.
    connect(m_zoomButton, &QToolButton::clicked, this, [this] {
        m_autoZoom = !m_autoZoom;
        refreshZoomButton();
        refreshFace();
    });
    head->addWidget(m_zoomButton);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("laneViewClose"));
    close->setAutoRaise(true);
    close->setIcon(target::connectionIcon(target::ConnectionIcon::close, Qt::white));
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, this, [this] {
        // The view is not given its overlay, so it looks for one among its parents. Placed in some
        // other widget, it just hides.
        for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            if (auto* overlay = qobject_cast<shell::ModalOverlay*>(up)) {
                overlay->close(QVariant());
                return;
            }
        }
        hide();
    });
    head->addWidget(close);
    column->addLayout(head);

    // Before the match shots there are only sighters to show, so the mode stays as the constructor
    // set it and no chooser is built.
    if (!m_inputs.isPreShooting) {
        auto* chooser = new QHBoxLayout;
        chooser->setSpacing(0);
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        // The mode is stored on the button so that setMode() can find the one to check. The
        // connection is to clicked, which setChecked() does not emit, so setMode() cannot call
        // itself through the buttons.
        const auto segment = [&](const QString& text, const char* name, LaneViewMode mode) {
            auto* button = new QPushButton(text, this);
            button->setObjectName(QString::fromLatin1(name));
            button->setCheckable(true);
            button->setStyleSheet(QStringLiteral("QPushButton:checked { background: #1565c0; color: white; }"));
            button->setChecked(mode == m_mode);
            button->setProperty("laneViewMode", int(mode));
            group->addButton(button);
            chooser->addWidget(button);
            m_modeButtons.append(button);
            connect(button, &QPushButton::clicked, this, [this, mode] { setMode(mode); });
        };
        segment(QStringLiteral("ALL SHOTS"), "modeAllShots", LaneViewMode::allShots);
        segment(QStringLiteral("CURRENT SERIES"), "modeCurrentSeries", LaneViewMode::currentSeries);
        if (!m_inputs.sightingShots.isEmpty()) {
            segment(QStringLiteral("SIGHTERS"), "modeSighters", LaneViewMode::sighters);
        }
        if (!m_inputs.laneShootOffRows.isEmpty()) {
            segment(QStringLiteral("SHOOT-OFF"), "modeShootOff", LaneViewMode::shootOff);
        }
        column->addLayout(chooser);
    }

    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("laneViewShootOffBadge"));
    m_badge->setStyleSheet(QStringLiteral(
        "color: %1; background: #e53935; border-radius: 4px; padding: 2px 6px; font-weight: bold;")
                               .arg(shell::readableInkOn(Qt::white, QColor(0xE5, 0x39, 0x35)).name()));
    // The badge tells of the first shoot-off row only, and each part appears only if its number is
    // there. A row with afterShot 12 and score 10.3 gives "SHOOT-OFF (after shot 12) — R1 10.3".
    if (!m_inputs.laneShootOffRows.isEmpty()) {
        const Json& first = m_inputs.laneShootOffRows.first();
        QString text = QStringLiteral("SHOOT-OFF");
        if (const std::optional<double> after = rowNumber(first, "afterShot")) {
            text += QStringLiteral(" (after shot %1)").arg(static_cast<int>(*after));
        }
        if (const std::optional<double> score = rowNumber(first, "score")) {
            text += QStringLiteral(" — R1 ") + QString::number(*score, 'f', 1);
        }
        m_badge->setText(text);
    }
    m_badge->hide();
    column->addWidget(m_badge, 0, Qt::AlignLeft);

    m_face = new target::TargetFaceView;
    m_face->setObjectName(QStringLiteral("laneViewFace"));
    column->addWidget(new SquareBox(m_face, this), 1);

    const std::optional<int> current = laneViewCurrentSeries(m_inputs);
    column->addWidget(
        new SeriesStrip(m_inputs.sightingShots, m_inputs.finalist.shots, current, m_inputs.laneShootOffRows, this));

    if (m_inputs.sendToLane) {
        buildTools(column);
    }
    refreshZoomButton();
    // Comes last because it touches the mode buttons, the badge and the face, and it draws the
    // face for the first time.
    setMode(m_mode);
}

FinalsLaneView::~FinalsLaneView() = default;

QSize FinalsLaneView::sizeHint() const
{
    return { kMaxWidth, kMaxHeight };
}

shell::ModalOverlay* FinalsLaneView::open(QWidget* context, FinalsLaneViewInputs inputs)
{
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::dialog);
    overlay->setContent(new FinalsLaneView(std::move(inputs)));
    overlay->open();
    return overlay;
}

void FinalsLaneView::setMode(LaneViewMode mode)
{
    m_mode = mode;
    for (QAbstractButton* button : std::as_const(m_modeButtons)) {
        button->setChecked(button->property("laneViewMode").toInt() == int(mode));
    }
    m_badge->setVisible(mode == LaneViewMode::shootOff && !m_inputs.laneShootOffRows.isEmpty());
    refreshFace();
}

void FinalsLaneView::refreshZoomButton()
{
    m_zoomButton->setIcon(
        target::connectionIcon(target::ConnectionIcon::search, m_autoZoom ? kViewGreen : kViewGrey));
    m_zoomButton->setToolTip(
        m_autoZoom ? QStringLiteral("Auto Zoom (tap for 1.0x)") : QStringLiteral("Manual Zoom (1.0x)"));
}

// The automatic zoom is worked out from the shots of the current mode, so switching modes can
// change the scale. Manual zoom is a fixed 1.0.
void FinalsLaneView::refreshFace()
{
    const QList<training::Shot> shots = laneViewShots(m_inputs, m_mode);
    m_zoom = m_autoZoom ? target::autoZoomForShots(shots, m_inputs.eventType) : 1.0;
    target::BasicFaceOptions options;
    options.paperTint = !m_inputs.offline;
    options.sightingMark = m_mode == LaneViewMode::sighters;
    options.shotNumberOffset = laneViewNumberOffset(m_inputs, m_mode);
    m_face->setPainter(target::targetFaceFor(m_inputs.eventType, shots, m_zoom, options));
}

// Runs only when the inputs can send to the lane; without that, the motor and sync buttons are
// missing as well. An offline target keeps its tools visible but disabled, under a line that says
// why. The motor and sync buttons each need their own callback in addition.
void FinalsLaneView::buildTools(QLayout* column)
{
    const int lane = m_inputs.finalist.lane;
    const bool enabled = !m_inputs.offline;
    if (m_inputs.offline) {
        auto* line = new QLabel(QStringLiteral("Target OFFLINE — hardware tools disabled"), this);
        line->setObjectName(QStringLiteral("laneViewOffline"));
        // The theme's red: the deeper one read at 4.5 : 1 on the view's dark face, just under.
        line->setStyleSheet(QStringLiteral("color: %1;").arg(shell::palette::error.name()));
        column->addWidget(line);
    }
    auto* tools = new QHBoxLayout;
    const auto tool = [&](const QString& text, const char* name, std::optional<target::ConnectionIcon> icon) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolButtonStyle(icon ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
        if (icon) {
            button->setIcon(target::connectionIcon(*icon, enabled ? QColor(Qt::white) : kViewGrey, 18));
        }
        button->setEnabled(enabled);
        tools->addWidget(button);
        return button;
    };
    const auto send = m_inputs.sendToLane;
    QToolButton* paper = tool(QStringLiteral("PAPER TEST"), "laneViewPaperTest", std::nullopt);
    // The message appears as soon as the command is handed over and does not wait for an answer
    // from the lane.
    connect(paper, &QToolButton::clicked, this, [this, send, lane] {
        send(lane, Json { { "TEST", 6 } });
        range::contest::showSnack(this, QStringLiteral("Paper test sent to L%1").arg(lane),
            range::contest::snackColours::success, kPaperTestSnackMs);
    });
    if (m_inputs.motorAction) {
        QToolButton* motor = tool(QStringLiteral("MOTOR"), "laneViewMotor", target::ConnectionIcon::tools);
        connect(motor, &QToolButton::clicked, this, [this] { m_inputs.motorAction(this); });
    }
    if (m_inputs.syncAction) {
        QToolButton* sync = tool(QStringLiteral("SYNC"), "laneViewSync", target::ConnectionIcon::refresh);
        connect(sync, &QToolButton::clicked, this,
            [this, lane] { runSync(QPointer<FinalsLaneView>(this), m_inputs.syncAction, lane); });
    }
    auto* ledLabel = new QLabel(QStringLiteral("LED"), this);
    ledLabel->setEnabled(enabled);
    tools->addWidget(ledLabel);
    // 100 goes to the lane as 100: this slider does not make it 99.
    m_led = new target::LedBrightnessSlider(
        [send, lane](int level) { send(lane, target::ledBrightnessCommand(level)); }, enabled, this);
    m_led->slider()->setObjectName(QStringLiteral("laneViewLed"));
    m_led->valueLabel()->setObjectName(QStringLiteral("laneViewLedValue"));
    tools->addWidget(m_led, 1);
    // addLayout() belongs to QBoxLayout and not to QLayout, so the layout passed in has to be a
    // box layout, as the constructor's column is.
    static_cast<QBoxLayout*>(column)->addLayout(tools);
}

// The arguments are taken by value because they have to survive the wait in the coroutine's own
// frame. The view may be closed or destroyed before the sync ends, so it is held by a guarded
// pointer and checked again afterwards; the sync itself still runs to its end, just without a
// message.
QCoro::Task<> FinalsLaneView::runSync(
    QPointer<FinalsLaneView> view, std::function<QCoro::Task<int>()> sync, int lane)
{
    const int recovered = co_await sync();
    if (!view || !view->isVisible()) {
        co_return;
    }
    // The count decides the message: 0 means nothing was missing, while 3 reads "recovered 3
    // shots" in the notice colour.
    if (recovered == 0) {
        range::contest::showSnack(view, QStringLiteral("Lane %1 in sync").arg(lane),
            range::contest::snackColours::success, kSyncSnackMs);
    } else {
        range::contest::showSnack(view, QStringLiteral("Lane %1: recovered %2 shots").arg(lane).arg(recovered),
            range::contest::snackColours::notice, kSyncSnackMs);
    }
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_lane_view.cpp"
