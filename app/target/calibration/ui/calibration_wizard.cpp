/*
 * Leads the user through calibration in four steps: preparation, shooting, marking the holes and
 * results. CalibrationCapture holds the shots, marks and result, while the wizard keeps the step,
 * the marked index and the zoom. User actions and incoming shots change that state and then call
 * rebuild, which throws the page away and builds the one for the current step anew. Shots arrive
 * through a sink on the connection, which release hands back before the wizard goes. Dialogs are
 * coroutines, so after each wait they check that the wizard still exists before touching it.
 */
#include "target/calibration/ui/calibration_wizard.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/calibration/calibration_shot_plan.h"
#include "target/calibration/ui/calibration_face_view.h"
#include "target/connection_handler.h"
#include "target/console/ui/console_widgets.h"
#include "target/device_info.h"
#include "target/link_status.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::target::calibration
{

namespace
{

// Green marks what is in order, orange a warning, red the severest warnings and the factory reset;
// purple sets Doppler shots apart from sensor shots.
const QColor kWizardGreen(0x2E, 0x7D, 0x32);
const QColor kWizardRed(0xD3, 0x2F, 0x2F);
const QColor kWizardOrange(0xEF, 0x6C, 0x00);
const QColor kWizardPurple(0x7B, 0x1F, 0xA2);
// The light wizard's grey: deep enough to read at 4.5 : 1 on its face.
const QColor kWizardGrey(0x61, 0x61, 0x61);
constexpr int kWizardSign = 64;
constexpr int kLineSign = 16;

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Adds the plus sign that QString::number leaves out; a negative number brings its own sign. Zero
// counts as positive, so 0 with no decimals reads "+0".
QString signedText(double value, int decimals)
{
    const QString text = QString::number(value, 'f', decimals);
    return value >= 0 ? QStringLiteral("+") + text : text;
}

QLabel* addLabel(QVBoxLayout* column, QWidget* parent, const QString& text, const QString& name = {},
    const QColor& colour = {})
{
    // An empty name leaves the label unnamed, and the invalid default colour leaves it in the
    // theme's ink, because a style sheet is set just for a valid colour.
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    if (colour.isValid()) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    column->addWidget(label);
    return label;
}

QLabel* addBox(
    QVBoxLayout* column, QWidget* parent, const QString& text, const QString& name, const QColor& colour)
{
    // No colour is passed on: setStyleSheet replaces the whole sheet, so the one below has to
    // carry the text colour together with the border.
    auto* label = addLabel(column, parent, text, name);
    label->setStyleSheet(QStringLiteral("border: 1px solid %1; color: %1; padding: 6px;").arg(colour.name()));
    return label;
}

// A line led by the kit's painted sign in the line's colour (the wizard's ink when none): the range
// machine's fonts draw the tick and warning characters in colour or as empty boxes. Boxed, the line's
// colour borders both. The words' label is named name, its sign name + "Sign".
QLabel* addSignedLine(QVBoxLayout* column, QWidget* parent, shell::KitIcon sign, const QString& text,
    const QString& name, const QColor& colour = {}, bool boxed = false)
{
    auto* line = new QWidget(parent);
    // The name is more than a handle: the boxed case uses it as the selector of its style sheet,
    // so the border goes round the line and not round the sign and the text inside it.
    line->setObjectName(name + QStringLiteral("Line"));
    auto* row = new QHBoxLayout(line);
    const int margin = boxed ? 6 : 0;
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(6);
    const QColor ink = colour.isValid() ? colour : parent->palette().color(QPalette::WindowText);
    auto* drawn = new QLabel(line);
    drawn->setObjectName(name + QStringLiteral("Sign"));
    drawn->setPixmap(shell::kitIcon(sign, ink, kLineSign).pixmap(kLineSign, kLineSign));
    drawn->setFixedSize(kLineSign, kLineSign);
    row->addWidget(drawn, 0, Qt::AlignTop);
    auto* label = new QLabel(text, line);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (colour.isValid()) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    row->addWidget(label, 1);
    if (boxed) {
        // Asks the plain container widget to draw its style sheet background, border included.
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(
            QStringLiteral("#%1 { border: 1px solid %2; }").arg(line->objectName(), ink.name()));
    }
    column->addWidget(line);
    return label;
}

QPushButton* addButton(QBoxLayout* row, QWidget* parent, const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// "Shot n (label): e.mm mm", the result rows of one phase.
void addErrorRows(
    QVBoxLayout* column, QWidget* parent, const QList<CalibrationShot>& shots, CalibrationShotType type)
{
    // The list mixes both phases and is filtered by type, while the number shown stays the plan
    // number, so the Doppler rows start at Shot 6.
    for (const CalibrationShot& shot : shots) {
        if (shot.type == type) {
            addLabel(column, parent,
                QStringLiteral("Shot %1 (%2): %3 mm")
                    .arg(shot.number)
                    .arg(shot.label, twoDecimals(shot.errorMm())));
        }
    }
}

void addValueRow(QVBoxLayout* column, QWidget* parent, const QString& label, const QString& value, bool zero)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, parent));
    row->addStretch();
    auto* shown = new QLabel(value, parent);
    // The value can be found by its row's label, as in calibrationValue_CAL_X. Labels therefore
    // have to differ within a page, and changing a label changes the object name too.
    shown->setObjectName(QStringLiteral("calibrationValue_") + label);
    if (zero) {
        shown->setStyleSheet(QStringLiteral("color: %1;").arg(kWizardGrey.name()));
    }
    row->addWidget(shown);
    column->addLayout(row);
}

} // namespace

// m_capture is built from m_inputs, so m_inputs has to be declared before it in the class; members
// are initialised in declaration order. Commands from the capture go to the connection as
// settings, and without a connection they are dropped.
CalibrationWizard::CalibrationWizard(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_capture(m_inputs.eventType, m_inputs.targetConnected,
          [connection = m_inputs.connection](const Json& command) {
              if (connection) {
                  connection->sendSettings(command);
              }
          })
{
    setObjectName(QStringLiteral("calibrationWizard"));
    setAutoFillBackground(true);
    // The wizard keeps the application's light theme whatever the screen below it uses: its palette
    // and its style sheet, which the dark one of the application would otherwise override.
    shell::appThemeData(this);
    setAttribute(Qt::WA_StyledBackground, true);
    // Appended to the sheet that appThemeData has just put on the widget. Setting the background
    // rule alone would throw the theme's sheet away, and so would running the two steps the other
    // way round if the theme call replaces the sheet.
    setStyleSheet(styleSheet()
        + QStringLiteral("QWidget#calibrationWizard { background: %1; }")
              .arg(palette().color(QPalette::Window).name()));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = addButton(bar, this, QStringLiteral("\u2190"), QStringLiteral("calibrationBack"));
    connect(back, &QPushButton::clicked, this, &CalibrationWizard::closeWizard);
    auto* title = new QLabel(QStringLiteral("Target Calibration"), this);
    // The theme's size for a heading: a plain font's size is lost to the application's body size.
    title->setProperty("role", QStringLiteral("headlineSmall"));
    bar->addWidget(title, 1);
    m_stepLabel = new QLabel(this);
    m_stepLabel->setObjectName(QStringLiteral("calibrationStepLabel"));
    bar->addWidget(m_stepLabel);
    layout->addLayout(bar);
    // The bar and this body last as long as the wizard; rebuild swaps just the content widget
    // inside the body.
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);

    if (m_inputs.connection) {
        // From here on the connection hands its shots to onShot. The lambda holds this, so the
        // sink must be cleared before the wizard is destroyed, which release does.
        m_inputs.connection->setCalibrationSink(this, [this](const training::Shot& shot) { onShot(shot); });
        // Queued: the link also reports while the screens around the wizard are being torn down.
        connect(m_inputs.connection, &ConnectionHandler::linkStatusChanged, this,
            &CalibrationWizard::onLinkStatus, Qt::QueuedConnection);
        // A link that is dropped and made anew goes with its handler: that is a loss as well.
        connect(
            m_inputs.connection, &QObject::destroyed, this, [this] { onLinkStatus(LinkStatus {}); },
            Qt::QueuedConnection);
    }
    // Comes before the first rebuild, because the preparation page can show the current DOPPLER
    // value.
    m_capture.refreshCurrentDoppler(reportedDoppler());
    rebuild();
}

CalibrationWizard::~CalibrationWizard()
{
    // Covers a wizard that is destroyed without closeWizard, for example together with its parent.
    // After closeWizard the call finds m_released set and does nothing.
    release();
}

// Empty without a connection or before the target has sent its device info. The capture then falls
// back on a value for the event's distance, such as 55 at 10 m or 70 at 25 m.
std::optional<double> CalibrationWizard::reportedDoppler() const
{
    if (m_inputs.connection && m_inputs.connection->deviceInfo()) {
        return m_inputs.connection->deviceInfo()->doppler;
    }
    return std::nullopt;
}

void CalibrationWizard::release()
{
    if (m_released) {
        return;
    }
    // Set first, so that a second call returns early and onShot turns shots away from this point.
    // After that the wizard's slots are disconnected from the connection and the shot sink is
    // emptied.
    m_released = true;
    if (m_inputs.connection) {
        disconnect(m_inputs.connection, nullptr, this, nullptr);
        m_inputs.connection->setCalibrationSink(nullptr, {});
    }
}

void CalibrationWizard::closeWizard()
{
    // Release comes first, so no shot reaches a wizard that is closing, and a waiting disconnect
    // dialog finds m_released set and stops instead of going back to preparation.
    release();
    if (m_disconnectDialog) {
        m_disconnectDialog->dismiss();
    }
    Q_EMIT closed();
    // The wizard pops itself just when it is the top screen; otherwise pop would take away
    // whatever lies above it. This stays the last step, since the wizard may not outlive its place
    // on the stack.
    if (shell::Navigator* navigator = shell::Navigator::of(this);
        navigator != nullptr && navigator->top() == this) {
        navigator->pop();
    }
}

void CalibrationWizard::onShot(const training::Shot& shot)
{
    // Shots count during the shooting step alone. One fired while holes are being marked would
    // otherwise disturb the list the marks belong to.
    if (m_released || m_step != 1) {
        return;
    }
    // False means the shot was not taken, as when the plan is already full; the page then stays as
    // it is.
    if (m_capture.takeShot(shot.x, shot.y)) {
        rebuild();
    }
}

// Steps are 0 preparation, 1 shooting, 2 marking and 3 results. Whatever the new page shows has to
// be in place before the call, because it is built at once.
void CalibrationWizard::goToStep(int step)
{
    m_step = step;
    rebuild();
}

void CalibrationWizard::showSnack(const QString& text, const QColor& colour, int durationMs)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, colour, durationMs);
    }
}

// Builds the page for m_step from the current state. Nothing in the old page is updated in place,
// so callers change the state first and must not use widgets of the old page afterwards.
void CalibrationWizard::rebuild()
{
    m_stepLabel->setText(QStringLiteral("Step %1 of 4").arg(m_step + 1));
    if (m_content != nullptr) {
        // Taken out of the tree at once: the old step's buttons may be the sender right now.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
        // The face was a child of the old content and goes with it. The preparation page makes no
        // new one, and refreshFace relies on the null to notice that.
        m_face = nullptr;
    }
    m_content = new QWidget(m_body);
    m_bodyLayout->addWidget(m_content);
    auto* panel = new QWidget;
    // The panel is made the column's owner here, so the build functions can get the parent for
    // their widgets from column->parentWidget(). The scroll area then takes over the panel itself.
    auto* column = new QVBoxLayout(panel);
    auto* scroll = new QScrollArea(m_content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(panel);
    if (m_step == 0) {
        auto* only = new QVBoxLayout(m_content);
        only->addWidget(scroll);
        buildPreparation(column);
    } else {
        auto* split = new QHBoxLayout(m_content);
        auto* left = new QVBoxLayout;
        m_face = new CalibrationFaceView(m_inputs.eventType, m_inputs.targetConnected, m_content);
        connect(m_face, &CalibrationFaceView::tapped, this, &CalibrationWizard::markAt);
        left->addWidget(m_face, 1);
        auto* zoomRow = new QHBoxLayout;
        zoomRow->addStretch();
        auto* out
            = addButton(zoomRow, m_content, QStringLiteral("\u2212"), QStringLiteral("calibrationZoomOut"));
        auto* percent = new QLabel(QStringLiteral("%1%").arg(std::lround(m_zoom * 100.0)), m_content);
        percent->setObjectName(QStringLiteral("calibrationZoomLabel"));
        zoomRow->addWidget(percent);
        auto* in = addButton(zoomRow, m_content, QStringLiteral("+"), QStringLiteral("calibrationZoomIn"));
        zoomRow->addStretch();
        // Each button is switched off at its own limit. changeZoom rebuilds the page, so this
        // state and the percentage are worked out afresh after a press.
        out->setEnabled(m_zoom > kMinZoom);
        in->setEnabled(m_zoom < kMaxZoom);
        connect(out, &QPushButton::clicked, this, [this] { changeZoom(-kZoomStep); });
        connect(in, &QPushButton::clicked, this, [this] { changeZoom(kZoomStep); });
        left->addLayout(zoomRow);
        // The face and its zoom row get six parts of the width, the scrolling panel four.
        split->addLayout(left, 6);
        split->addWidget(scroll, 4);
        if (m_step == 1) {
            buildShooting(column);
        } else if (m_step == 2) {
            buildMarking(column);
        } else {
            buildResults(column);
        }
        // A new face has no overlay yet, so it has to be given the shots, the zoom and the tap
        // mode on every rebuild.
        refreshFace();
    }
    column->addStretch();
    m_content->show();
}

void CalibrationWizard::refreshFace()
{
    if (m_face == nullptr) {
        return;
    }
    CalibrationOverlayPainter::Inputs overlay;
    overlay.calibrationShots = m_capture.shots();
    overlay.zoom = m_zoom;
    if (m_step == 1) {
        overlay.showAimZone = !m_capture.allShotsIn();
        // The number of shots received is also the zero-based index of the next plan entry: after
        // three shots the zone is entry 3, the fourth. With the last shot in there is no such
        // entry, and showAimZone is off.
        overlay.aimZoneIndex = m_capture.shotsReceived();
    } else if (m_step == 2) {
        // The index counts from 0 and shot numbers from 1. On the results page neither this nor
        // the aim zone is set, so the face shows just the shots.
        overlay.selectedShotNumber = m_markingIndex + 1;
    }
    m_face->setTapMarks(m_step == 2);
    m_face->setOverlay(std::move(overlay));
}

void CalibrationWizard::changeZoom(double delta)
{
    // A step beyond a limit lands on the limit itself, which is the value rebuild compares with to
    // switch the button off.
    m_zoom = std::clamp(m_zoom + delta, kMinZoom, kMaxZoom);
    rebuild();
}

void CalibrationWizard::buildPreparation(QVBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    // The kit's painted gear, large, in the wizard's ink: a text glyph took the font's own weight.
    auto* icon = addLabel(column, parent, QString());
    icon->setObjectName(QStringLiteral("calibrationWizardIcon"));
    icon->setPixmap(shell::kitIcon(shell::KitIcon::gear, palette().color(QPalette::WindowText), kWizardSign)
                        .pixmap(kWizardSign, kWizardSign));
    icon->setAlignment(Qt::AlignCenter);
    addLabel(column, parent, QStringLiteral("Target Calibration Wizard"))->setAlignment(Qt::AlignCenter);

    column->addWidget(console::sectionHeading(QStringLiteral("Requirements"), parent));
    const QString open = QStringLiteral("\u25CB ");
    // Of the three requirements the program can tell just this one, so it alone gets a tick. The
    // paper and its alignment stay open circles for the user to check. Both forms of the line
    // carry the same object name.
    if (m_inputs.targetConnected) {
        addSignedLine(column, parent, shell::KitIcon::check, QStringLiteral("Target connected"),
            QStringLiteral("calibrationRequirementConnected"));
    } else {
        addLabel(column, parent, open + QStringLiteral("Target connected"),
            QStringLiteral("calibrationRequirementConnected"));
    }
    addLabel(column, parent, open + QStringLiteral("Place a paper target on the frame"));
    addLabel(column, parent, open + QStringLiteral("Paper center aligned with frame center"));

    column->addWidget(console::sectionHeading(QStringLiteral("Calibration Mode"), parent));
    auto* doppler = new QCheckBox(QStringLiteral("Include Doppler calibration"), parent);
    doppler->setObjectName(QStringLiteral("calibrationIncludeDoppler"));
    // Has to come before the toggled signal is connected below. Otherwise restoring a ticked box
    // would call rebuild, which makes another ticked box, and so on without end.
    doppler->setChecked(m_capture.includeDoppler());
    column->addWidget(doppler);
    addLabel(column, parent,
        m_capture.includeDoppler() ? QStringLiteral("9 shots (5 sensor + 4 white ring)")
                                   : QStringLiteral("5 shots (sensor offset only)"));
    if (m_capture.includeDoppler()) {
        addLabel(column, parent, QStringLiteral("Current DOPPLER: ") + oneDecimal(m_capture.currentDoppler()),
            QStringLiteral("calibrationCurrentDoppler"));
    }
    connect(doppler, &QCheckBox::toggled, this, [this](bool on) {
        m_capture.setIncludeDoppler(on);
        rebuild();
    });

    column->addWidget(console::sectionHeading(QStringLiteral("How it works"), parent));
    auto* how = new QWidget(parent);
    how->setObjectName(QStringLiteral("calibrationHowItWorks"));
    auto* howLines = new QVBoxLayout(how);
    howLines->setContentsMargins(0, 0, 0, 0);
    addLabel(howLines, how, QStringLiteral("1. Fire 5 shots inside the black ring (sensor calibration)"));
    // The numbering closes up when the Doppler line is missing: the three common lines are 3 to 5
    // with it and 2 to 4 without it. Their texts start with the full stop that follows the number.
    int next = 2;
    if (m_capture.includeDoppler()) {
        addLabel(
            howLines, how, QStringLiteral("2. Fire 4 shots in the white ring area (Doppler calibration)"));
        next = 3;
    }
    for (const char* text : { ". Walk to the target and inspect the actual hole positions",
             ". Return to the app and mark where each hole actually is",
             ". The app calculates and applies corrections automatically" }) {
        addLabel(howLines, how, QString::number(next++) + QLatin1String(text));
    }
    column->addWidget(how);

    auto* buttons = new QHBoxLayout;
    auto* start
        = addButton(buttons, parent, QStringLiteral("Start Calibration"), QStringLiteral("calibrationStart"));
    auto* reset = addButton(
        buttons, parent, QStringLiteral("Reset to Factory"), QStringLiteral("calibrationResetFactory"));
    // Outlined: red on the sheet's own light ground, not on a filled button.
    reset->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: transparent; border: 1px solid %1; padding: 4px 8px; }"
        "QPushButton:disabled { color: %2; border-color: %2; }")
                             .arg(kWizardRed.name(), kWizardGrey.name()));
    // Both actions send commands to the target, so they need one. The state is the one handed in
    // when the wizard was opened.
    start->setEnabled(m_inputs.targetConnected);
    reset->setEnabled(m_inputs.targetConnected);
    column->addLayout(buttons);
    connect(start, &QPushButton::clicked, this, [this] {
        // Reads the target's Doppler value again, as device info may have arrived since the wizard
        // was opened. The start sends the INIT command, which is why the message speaks of a
        // reset.
        m_capture.startCalibration(reportedDoppler());
        showSnack(QStringLiteral("Previous calibration reset. Fire shot 1 when ready."), kWizardGreen, 2000);
        goToStep(1);
    });
    connect(reset, &QPushButton::clicked, this, [this] { confirmReset(); });
}

QCoro::Task<> CalibrationWizard::confirmReset()
{
    // The user may take any time to answer, and the wizard can be destroyed meanwhile. The guard
    // lives in the coroutine and turns null in that case, whereas this would dangle.
    QPointer<CalibrationWizard> self(this);
    const bool reset = co_await console::askConfirmation(
        this, QStringLiteral("calibrationResetDialog"),
        [](QVBoxLayout* layout, QWidget* content) {
            layout->addWidget(console::sectionHeading(QStringLiteral("Reset Calibration"), content));
            layout->addWidget(new QLabel(
                QStringLiteral(
                    "This will reset all calibration offsets to zero and Doppler to default.\nAre you sure?"),
                content));
        },
        QStringLiteral("Reset"), true);
    // The guard is tested before any member is used. Declining leaves the target's settings as
    // they are.
    if (!self || !reset) {
        co_return;
    }
    m_capture.resetCalibrationToFactory();
    showSnack(QStringLiteral("Calibration reset to factory defaults"), kWizardGreen, 4000);
}

void CalibrationWizard::buildShooting(QVBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    const int planned = m_capture.plannedCount();
    const int received = m_capture.shotsReceived();
    const bool allIn = m_capture.allShotsIn();
    // The badge appears just when there are two phases to tell apart, and goes once the last shot
    // is in.
    if (!allIn && m_capture.includeDoppler()) {
        addLabel(column, parent,
            received < 5 ? QStringLiteral("Phase 1: Sensor Calibration")
                         : QStringLiteral("Phase 2: Doppler Calibration"),
            QStringLiteral("calibrationPhaseBadge"));
    }
    addLabel(column, parent,
        allIn ? QStringLiteral("All %1 shots received!").arg(planned)
              : QStringLiteral("Shot %1 of %2").arg(received + 1).arg(planned),
        QStringLiteral("calibrationShotHeading"));
    const auto plan = calibrationShotPlan();
    if (!allIn) {
        // Valid only inside this branch: with all nine shots in, the count would index one past
        // the end of the plan.
        const CalibrationPlanEntry& next = plan[static_cast<std::size_t>(received)];
        addLabel(column, parent, QStringLiteral("Aim at %1 area").arg(next.label.toUpper()),
            QStringLiteral("calibrationAimText"));
        addLabel(column, parent,
            received < 5 ? QStringLiteral("Fire one shot INSIDE THE BLACK RING at the highlighted zone.")
                         : QStringLiteral("Fire one shot in the WHITE RING area at the highlighted zone."));
    } else {
        addLabel(column, parent,
            QStringLiteral("Walk to the target and inspect the actual hole positions.\n\nWhen ready, tap "
                           "\"Next: Mark Holes\" to continue."));
    }
    addLabel(column, parent, QStringLiteral("Shots received:"));
    for (int index = 0; index < planned; ++index) {
        const CalibrationPlanEntry& entry = plan[static_cast<std::size_t>(index)];
        // Shots fill the plan from the front, so rows below the count show a captured shot and the
        // others the plan's label. After 3 of 5 shots, rows 1 to 3 are ticked and rows 4 and 5
        // wait. A row keeps its object name when it changes from waiting to received.
        if (index < m_capture.shots().size()) {
            const CalibrationShot& shot = m_capture.shots()[index];
            addSignedLine(column, parent, shell::KitIcon::check,
                QStringLiteral("%1. %2: (%3, %4)")
                    .arg(shot.number)
                    .arg(shot.label, oneDecimal(shot.x), oneDecimal(shot.y)),
                QStringLiteral("calibrationShotRow%1").arg(index + 1),
                shot.type == CalibrationShotType::sensorOffset ? kWizardGreen : kWizardPurple);
        } else {
            addLabel(column, parent,
                QStringLiteral("\u25CB %1. %2: Waiting...").arg(index + 1).arg(entry.label),
                QStringLiteral("calibrationShotRow%1").arg(index + 1), kWizardGrey);
        }
    }
    auto* buttons = new QHBoxLayout;
    auto* reset
        = addButton(buttons, parent, QStringLiteral("Reset All"), QStringLiteral("calibrationResetAll"));
    auto* next = addButton(
        buttons, parent, QStringLiteral("Next: Mark Holes"), QStringLiteral("calibrationNextMark"));
    next->setEnabled(allIn);
    column->addLayout(buttons);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Throws the shots away but stays on this step, so shooting starts over with shot 1.
        m_capture.clearShots();
        rebuild();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        // Marking starts at the first shot again, as the index may still point elsewhere from an
        // earlier round.
        m_markingIndex = 0;
        goToStep(2);
    });
}

void CalibrationWizard::markAt(QPointF millimetres)
{
    // The index is checked against the shots actually held, because the list may have been cleared
    // since the face was built.
    if (m_step != 2 || m_markingIndex < 0 || m_markingIndex >= m_capture.shots().size()) {
        return;
    }
    // A further tap on the same shot sets its mark anew, so a wrong tap is corrected by tapping
    // again. The index does not move on by itself; the user pages to the next shot.
    m_capture.setMark(m_markingIndex, millimetres.x(), millimetres.y());
    rebuild();
}

void CalibrationWizard::nudge(double dx, double dy)
{
    m_capture.nudgeMark(m_markingIndex, dx, dy);
    rebuild();
}

void CalibrationWizard::buildMarking(QVBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    const int planned = m_capture.plannedCount();
    const QList<CalibrationShot>& shots = m_capture.shots();
    // Without a shot at the index there is nothing to describe, and the reference below must not
    // be taken. The panel then stays empty beside the face.
    if (m_markingIndex < 0 || m_markingIndex >= shots.size()) {
        return;
    }
    const CalibrationShot& shot = shots[m_markingIndex];
    addLabel(column, parent, QStringLiteral("Marking Shot %1 of %2").arg(m_markingIndex + 1).arg(planned),
        QStringLiteral("calibrationMarkingHeading"));
    addLabel(column, parent,
        shot.type == CalibrationShotType::doppler ? shot.label + QStringLiteral("  [DOPPLER]") : shot.label);
    addLabel(
        column, parent, QStringLiteral("Electronic: X=%1  Y=%2").arg(oneDecimal(shot.x), oneDecimal(shot.y)));
    // markedX and markedY hold a value just for a marked shot, so they are read in this branch
    // alone.
    if (shot.isMarked()) {
        addLabel(column, parent,
            QStringLiteral("Marked: X=%1  Y=%2").arg(oneDecimal(*shot.markedX), oneDecimal(*shot.markedY)),
            QStringLiteral("calibrationMarkedText"));
        addLabel(column, parent, QStringLiteral("Error: %1 mm").arg(twoDecimals(shot.errorMm())),
            QStringLiteral("calibrationErrorText"));
    } else {
        addLabel(column, parent, QStringLiteral("Marked: Tap on target to mark"),
            QStringLiteral("calibrationMarkedText"), kWizardGrey);
    }
    addLabel(column, parent, QStringLiteral("Fine Adjust (0.1mm per press)"));
    auto* arrows = new QHBoxLayout;
    // Millimetre steps in the face's frame, where y grows downward: the up arrow takes away from y
    // and the down arrow adds to it.
    const struct {
        const char* text;
        const char* name;
        double dx;
        double dy;
    } directions[] = {
        { "\u2191", "calibrationNudgeUp", 0.0, -kNudgeMm },
        { "\u2190", "calibrationNudgeLeft", -kNudgeMm, 0.0 },
        { "\u2192", "calibrationNudgeRight", kNudgeMm, 0.0 },
        { "\u2193", "calibrationNudgeDown", 0.0, kNudgeMm },
    };
    for (const auto& direction : directions) {
        auto* button
            = addButton(arrows, parent, QString::fromUtf8(direction.text), QLatin1String(direction.name));
        // The arrows wait for a first tap, because nudging moves an existing mark and does not
        // create one.
        button->setEnabled(shot.isMarked());
        // Held, the arrow moves once when the hold is recognised and then every 100 ms.
        button->setAutoRepeat(true);
        button->setAutoRepeatInterval(kNudgeRepeatMs);
        // Copied into the handler, since the table is local and gone by the time the button is
        // pressed.
        const double dx = direction.dx;
        const double dy = direction.dy;
        connect(button, &QPushButton::clicked, this, [this, dx, dy] { nudge(dx, dy); });
    }
    column->addLayout(arrows);
    auto* paging = new QHBoxLayout;
    auto* previous = addButton(
        paging, parent, QStringLiteral("Previous Shot"), QStringLiteral("calibrationPreviousShot"));
    paging->addWidget(new QLabel(QStringLiteral("%1 / %2").arg(m_markingIndex + 1).arg(planned), parent));
    auto* next
        = addButton(paging, parent, QStringLiteral("Next Shot"), QStringLiteral("calibrationNextShot"));
    // Switching the paging buttons off at the ends is what keeps the index in range; their
    // handlers step it without a check of their own. With nine shots the index runs from 0 to 8.
    previous->setEnabled(m_markingIndex > 0);
    next->setEnabled(m_markingIndex < planned - 1);
    column->addLayout(paging);
    connect(previous, &QPushButton::clicked, this, [this] {
        --m_markingIndex;
        rebuild();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        ++m_markingIndex;
        rebuild();
    });
    auto* buttons = new QHBoxLayout;
    auto* redo
        = addButton(buttons, parent, QStringLiteral("Redo Shots"), QStringLiteral("calibrationRedoShots"));
    auto* confirm = addButton(
        buttons, parent, QStringLiteral("Confirm Markings"), QStringLiteral("calibrationConfirmMarkings"));
    confirm->setEnabled(m_capture.allMarked());
    column->addLayout(buttons);
    connect(redo, &QPushButton::clicked, this, [this] {
        // The marks belong to the shots and go with them, so a redo means firing and marking the
        // whole plan again.
        m_capture.clearShots();
        goToStep(1);
    });
    connect(confirm, &QPushButton::clicked, this, [this] { confirmMarkings(); });
}

QCoro::Task<> CalibrationWizard::confirmMarkings()
{
    // The button is already off until the last mark is set; this check keeps the rule for a call
    // that comes some other way and tells the user what is missing.
    if (!m_capture.allMarked()) {
        showSnack(QStringLiteral("Please mark all %1 shots first").arg(m_capture.plannedCount()),
            kWizardOrange, 4000);
        co_return;
    }
    QPointer<CalibrationWizard> self(this);
    const bool calculate = co_await console::askConfirmation(
        this, QStringLiteral("calibrationConfirmDialog"),
        [](QVBoxLayout* layout, QWidget* content) {
            layout->addWidget(console::sectionHeading(QStringLiteral("Confirm Markings"), content));
            layout->addWidget(
                new QLabel(QStringLiteral("Are you sure all holes are marked correctly?\nThis will "
                                          "calculate the calibration corrections."),
                    content));
        },
        QStringLiteral("Calculate"), false, QStringLiteral("Review Again"));
    // The step is checked as well, because a lost link can send the wizard back to preparation
    // while this dialog is open. The shots are cleared then, and there would be nothing to
    // calculate from.
    if (!self || !calculate || m_step != 2) {
        co_return;
    }
    // Has to run before the step changes: buildResults leaves the page empty when it finds no
    // result.
    m_capture.calculate();
    goToStep(3);
}

void CalibrationWizard::buildResults(QVBoxLayout* column)
{
    const std::optional<CalibrationResult>& result = m_capture.result();
    if (!result) {
        return;
    }
    QWidget* parent = column->parentWidget();
    const QList<CalibrationShot>& shots = m_capture.shots();
    column->addWidget(console::sectionHeading(QStringLiteral("Calibration Results"), parent));
    column->addWidget(console::sectionHeading(QStringLiteral("Sensor Offset"), parent));
    addErrorRows(column, parent, shots, CalibrationShotType::sensorOffset);
    addSignedLine(column, parent, result->sensorSpecific ? shell::KitIcon::warning : shell::KitIcon::check,
        result->sensorMessage, QStringLiteral("calibrationSensorMessage"),
        result->sensorSpecific ? kWizardOrange : kWizardGreen, true);
    column->addWidget(console::sectionHeading(QStringLiteral("Sensor Corrections"), parent));
    // CAL_X and CAL_Y count tenths of a millimetre: 10 is shown as "+10 (1.0 mm)" and -5 as "-5
    // (-0.5 mm)". The per-sensor values further down are whole millimetres and go without this
    // conversion.
    const auto tenths = [](int value) {
        return signedText(value, 0) + QStringLiteral(" (%1 mm)").arg(oneDecimal(value / 10.0));
    };
    addValueRow(column, parent, QStringLiteral("CAL_X"), tenths(result->calX), result->calX == 0);
    addValueRow(column, parent, QStringLiteral("CAL_Y"), tenths(result->calY), result->calY == 0);
    // The per-sensor values are listed just when they differ in kind from a shared correction. In
    // the global case the eight commands are still sent on applying, with the same pair for each
    // sensor.
    if (result->sensorSpecific) {
        const std::pair<const char*, int> values[]
            = { { "NORTH_X", result->northX }, { "NORTH_Y", result->northY }, { "EAST_X", result->eastX },
                  { "EAST_Y", result->eastY }, { "SOUTH_X", result->southX }, { "SOUTH_Y", result->southY },
                  { "WEST_X", result->westX }, { "WEST_Y", result->westY } };
        for (const auto& [key, value] : values) {
            addValueRow(
                column, parent, QLatin1String(key), signedText(value, 0) + QStringLiteral(" mm"), value == 0);
        }
    }
    // The stronger warning is asked for first, because a value that is too large is also a large
    // one: a correction of 6 meets both tests, and the other order would show the milder text.
    if (result->correctionTooLarge()) {
        addBox(column, parent,
            QStringLiteral(
                "Error too large for software correction. Check sensor mounting and rubber strip integrity."),
            QStringLiteral("calibrationCorrectionWarning"), kWizardRed);
    } else if (result->largeCorrection()) {
        addBox(column, parent,
            QStringLiteral("Large correction detected. This may indicate a hardware issue."),
            QStringLiteral("calibrationCorrectionWarning"), kWizardOrange);
    }
    if (result->dopplerCalibrated) {
        column->addWidget(console::sectionHeading(QStringLiteral("Doppler Calibration"), parent));
        addErrorRows(column, parent, shots, CalibrationShotType::doppler);
        // Matches what is sent: a change from 55.0 to 55.4 is a delta of 0.4, for which there is
        // no DOPPLER command, so it is shown in green with a greyed delta. A delta of 4.0 gets the
        // orange box.
        const bool adjusted = std::abs(result->dopplerDelta) >= 0.5;
        // An adjusted Doppler keeps its plain up-down arrows, which the fonts draw as text.
        if (adjusted) {
            addBox(column, parent, QStringLiteral("\u21C5 ") + result->dopplerMessage,
                QStringLiteral("calibrationDopplerMessage"), kWizardOrange);
        } else {
            addSignedLine(column, parent, shell::KitIcon::check, result->dopplerMessage,
                QStringLiteral("calibrationDopplerMessage"), kWizardGreen, true);
        }
        addValueRow(column, parent, QStringLiteral("Current"), oneDecimal(result->currentDoppler), false);
        addValueRow(column, parent, QStringLiteral("New"), oneDecimal(result->newDoppler), false);
        addValueRow(column, parent, QStringLiteral("Delta"), signedText(result->dopplerDelta, 1), !adjusted);
        // Again the stronger case first, so that at most one Doppler warning is shown.
        if (result->dopplerCorrectionTooLarge()) {
            addBox(column, parent,
                QStringLiteral(
                    "Doppler correction is very large. Check that white-ring shots were marked accurately."),
                QStringLiteral("calibrationDopplerWarning"), kWizardRed);
        } else if (result->largeDopplerCorrection()) {
            addBox(column, parent, QStringLiteral("Large Doppler correction. Review white-ring markings."),
                QStringLiteral("calibrationDopplerWarning"), kWizardOrange);
        }
    }
    auto* apply = new QPushButton(QStringLiteral("Apply Calibration"), parent);
    apply->setObjectName(QStringLiteral("calibrationApply"));
    column->addWidget(apply);
    auto* buttons = new QHBoxLayout;
    auto* redo = addButton(
        buttons, parent, QStringLiteral("Redo Marking"), QStringLiteral("calibrationRedoMarking"));
    auto* cancel = addButton(buttons, parent, QStringLiteral("Cancel"), QStringLiteral("calibrationCancel"));
    column->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, &CalibrationWizard::apply);
    connect(redo, &QPushButton::clicked, this, [this] {
        // Drops the result but not the shots, which the marking page needs in order to show
        // anything.
        m_capture.clearResult();
        goToStep(2);
    });
    // Leaves without applying: the corrections are sent from the apply button's path alone.
    connect(cancel, &QPushButton::clicked, this, &CalibrationWizard::closeWizard);
}

void CalibrationWizard::apply()
{
    // Sends the commands and returns the text for the user. An empty return means nothing was
    // applied, and the results page then stays open.
    const std::optional<QString> applied = m_capture.applyCalibration();
    if (!applied) {
        return;
    }
    // The snack bar belongs to the window, so it stays once the wizard has gone.
    showSnack(*applied, kWizardGreen, 4000);
    closeWizard();
}

void CalibrationWizard::onLinkStatus(const LinkStatus& status)
{
    // In preparation there is no run to lose, so a drop goes unannounced. The flag keeps one loss
    // from opening two dialogs, as a lost link can report its status and have its handler
    // destroyed as well.
    if (status.linkUp || m_step == 0 || m_disconnectDialogShown) {
        return;
    }
    m_disconnectDialogShown = true;
    showDisconnectDialog();
}

QCoro::Task<> CalibrationWizard::showDisconnectDialog()
{
    QPointer<CalibrationWizard> self(this);
    shell::ModalOverlay* overlay = shell::openAppDialog(
        this,
        [](shell::ModalOverlay* dialog) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("calibrationDisconnectDialog"));
            content->setMinimumWidth(460);
            auto* layout = new QVBoxLayout(content);
            layout->addWidget(console::sectionHeading(QStringLiteral("Target Disconnected"), content));
            auto* text
                = new QLabel(QStringLiteral("The target has lost connection during calibration.\n\nReconnect "
                                            "the target and restart calibration, or exit."),
                    content);
            text->setWordWrap(true);
            layout->addWidget(text);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch();
            auto* back = addButton(buttons, content, QStringLiteral("Back to Preparation"),
                QStringLiteral("calibrationBackToPreparation"));
            // Keeps the button as wide as its own text asks for, so the row cannot squeeze it.
            back->setMinimumWidth(back->sizeHint().width());
            auto* exit
                = addButton(buttons, content, QStringLiteral("Exit"), QStringLiteral("calibrationExit"));
            // The dark dialog's red, outlined on its own face: the wizard's red on the theme's orange
            // button read at 2:1, and on the dark face at 3.5:1.
            exit->setStyleSheet(QStringLiteral(
                "QPushButton { color: %1; background: transparent; border: 1px solid %1; padding: 4px 8px; }")
                                    .arg(shell::palette::error.name()));
            exit->setMinimumWidth(exit->sizeHint().width());
            layout->addLayout(buttons);
            // The handlers are tied to the dialog as context and go with it. The word given to
            // close is what the waiting coroutine receives as the result.
            QObject::connect(
                back, &QPushButton::clicked, dialog, [dialog] { dialog->close(QStringLiteral("back")); });
            QObject::connect(
                exit, &QPushButton::clicked, dialog, [dialog] { dialog->close(QStringLiteral("exit")); });
            return content;
        },
        false);
    if (overlay == nullptr) {
        co_return;
    }
    // Kept so that closeWizard can dismiss the dialog when the wizard is left in some other way.
    m_disconnectDialog = overlay;
    const std::optional<QVariant> choice = co_await overlay->result();
    // Besides a destroyed wizard this covers one that closeWizard has already released. Dismissing
    // the dialog ends the wait too, and going on would rebuild a page on a closing screen.
    if (!self || m_released) {
        co_return;
    }
    // Cleared once the dialog is answered, so that a loss during a later run is announced again.
    m_disconnectDialogShown = false;
    // Just the word "exit" leaves the wizard; any other end of the dialog, an empty result
    // included, falls through to preparation.
    if (choice && choice->toString() == QStringLiteral("exit")) {
        closeWizard();
        co_return;
    }
    // Shots and result are both dropped before the page changes, so a restart does not go on from
    // a half-finished run.
    m_capture.clearShots();
    m_capture.clearResult();
    goToStep(0);
}

} // namespace tarvex::target::calibration

#include "moc_calibration_wizard.cpp"
