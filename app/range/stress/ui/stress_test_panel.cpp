/*
 * Shows one modal dialog whose body is torn down and built afresh from the service's state:
 * running test first, then a finished result, otherwise the setup form. The user's choices live in
 * members of the panel, not in the widgets, so they outlast each redraw. Clicks change those
 * members or call the service, and the service's changed signal leads back to the redraw. Settings
 * reach the service only when a test is started, and the service may still refuse to start. The
 * test itself belongs to the shared service, so the dialog can be closed and opened again while it
 * runs.
 */
#include "range/stress/ui/stress_test_panel.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/setup/ui/lane_multi_select.h"
#include "range/stress/stress_report.h"
#include "range/stress/stress_test_service.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::stress
{

namespace
{

// Orange marks the idle state in the title and the lane picker, green a running test or a clean
// result, amber a result with flagged lanes, and red errors, flagged lanes and the stop buttons.
const QColor kOrange { 0xF0, 0x88, 0x3E };
const QColor kGreen { 0x3F, 0xB9, 0x50 };
const QColor kAmber { 0xD2, 0x99, 0x22 };
const QColor kRed { 0xF8, 0x51, 0x49 };

// The object name is optional because the lanes' rows and cards build theirs at run time, such as
// "stressLane_4", and set it after the label is made.
QLabel* wrappedLabel(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (name != nullptr) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

// The result ends with a semicolon in both forms, so callers can append further declarations: kRed
// gives "color: #f85149;" and, with bold, "color: #f85149; font-weight: bold;".
QString colourStyle(const QColor& colour, bool bold = false)
{
    return QStringLiteral("color: %1;%2")
        .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString());
}

// "Elapsed   00:12:04": a name and its value on one row.
void addRow(QVBoxLayout* column, QWidget* parent, const QString& name, const QString& value,
    const QString& objectName)
{
    auto* row = new QHBoxLayout;
    auto* key = new QLabel(name, parent);
    auto* shown = wrappedLabel(value, parent);
    shown->setObjectName(objectName);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(key);
    // The stretch hands the value the width the name leaves over, so a long value wraps there and
    // stays against the right edge.
    row->addWidget(shown, 1);
    column->addLayout(row);
}

// Being checkable, the button flips its own state on a click, but that state is never read: the
// click handlers store the choice in a member and redraw, and the new chips take their checked
// state from there.
QPushButton* chip(const QString& text, bool chosen, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setChecked(chosen);
    // The theme draws a checked button as any other: a chosen chip is filled, the others outlined,
    // each with the words that read on what it shows (the theme's button words are for the orange).
    const QColor fill(0x1F, 0x6F, 0xEB);
    button->setStyleSheet(chosen
            ? QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #58A6FF; }")
                  .arg(fill.name(), shell::readableTextOn(fill).name())
            : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid #30363D; }")
                  .arg(shell::readableTextOn(Qt::transparent).name()));
    return button;
}

} // namespace

StressTestPanel::StressTestPanel(std::shared_ptr<StressTestService> service,
    std::shared_ptr<LaneManager> lanes, std::shared_ptr<ControllerService> controller, QWidget* parent)
    : QDialog(parent)
    , m_service(std::move(service))
    , m_lanes(std::move(lanes))
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("stressTestPanel"));
    setWindowTitle(QStringLiteral("Stress Test"));
    setModal(true);
    setMaximumWidth(720);
    setMinimumWidth(480);
    // A panel opened during a test takes over the settings of that test, so its members agree with
    // what is running. Otherwise it starts with every lane connected at this moment, and with the
    // default interval and limit from the class.
    if (m_service->isRunning()) {
        m_selection = QSet<int>(m_service->lanes().cbegin(), m_service->lanes().cend());
        m_intervalSeconds = static_cast<int>(m_service->interval().count());
        // The cast cuts to whole hours, the unit the duration chips compare with: 43,200,000 ms
        // becomes 12 h. An absent limit stays absent and means a manual stop.
        const auto limit = m_service->maxDuration();
        m_maxDuration
            = limit ? std::optional(std::chrono::duration_cast<std::chrono::hours>(*limit)) : std::nullopt;
    } else {
        for (const LaneState& lane : m_lanes->getConnectedLanes()) {
            m_selection.insert(lane.lane);
        }
    }
    // The layout has to exist before the first rebuild(), which fetches it through layout() and
    // casts it to QVBoxLayout. It stays for the dialog's lifetime while the bodies inside it are
    // swapped.
    new QVBoxLayout(this);
    connect(m_service.get(), &StressTestService::changed, this, &StressTestPanel::rebuild);
    // Sessions and connections decide whether a test may start; a running test redraws on its own.
    connect(m_lanes.get(), &LaneManager::changed, this, [this] {
        if (!m_service->isRunning() && !m_service->result()) {
            rebuild();
        }
    });
    rebuild();
}

StressTestPanel::~StressTestPanel() = default;

void StressTestPanel::setSelection(QSet<int> selection)
{
    m_selection = std::move(selection);
    rebuild();
}

// The start button's enabled state is taken from here once per redraw. At least one lane must be
// chosen, no competition may be active and no lane may have an active session.
bool StressTestPanel::canStart() const
{
    return !m_selection.isEmpty() && !m_controller->competitionContext().active
        && m_lanes->getActiveLanes().isEmpty();
}

// When no messenger is found for this panel, the text is dropped and nothing else happens.
void StressTestPanel::showError(const QString& text)
{
    if (shell::SnackBarMessenger* snack = shell::SnackBarMessenger::of(this)) {
        snack->showSnackBar(text, kRed, 4000);
    }
}

// Hands the panel's choices to the service and then asks it to start. canStart() is not consulted
// here, so a direct call relies on the service's own refusal, which comes back as text for the
// snack bar; an empty optional means that the start was not refused.
void StressTestPanel::startTest()
{
    QList<int> lanes(m_selection.cbegin(), m_selection.cend());
    // A QSet yields its values in no fixed order, so the lanes are sorted to give the service the
    // same list for the same choice: a set of 7, 2 and 5 is passed as 2, 5, 7.
    std::sort(lanes.begin(), lanes.end());
    m_service->setInterval(std::chrono::seconds(m_intervalSeconds));
    // Hours convert to milliseconds without loss, 6 h being 21,600,000 ms. The optional type is
    // spelled out because the two branches of the conditional need a common type.
    m_service->setMaxDuration(
        m_maxDuration ? std::optional<std::chrono::milliseconds>(*m_maxDuration) : std::nullopt);
    m_service->setLanes(lanes);
    if (const std::optional<QString> refused = m_service->start(*m_controller)) {
        showError(*refused);
    }
}

// Opens the question without blocking: open() returns at once and the answer arrives through the
// dialog's accepted signal. Rejecting it, by "Keep running" or by closing it, leaves the test
// alone.
void StressTestPanel::askStop()
{
    // One question at a time. The QPointer turns null by itself once the answered dialog has been
    // deleted, which lets the next call open a new one.
    if (m_stopQuestion) {
        return;
    }
    // The parent is the panel and not m_body, so redraws caused by the running test leave an open
    // question in place.
    auto* question = new QDialog(this);
    question->setObjectName(QStringLiteral("stressStopQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(question);
    auto* title = wrappedLabel(QStringLiteral("Stop stress test?"), question, "stressStopTitle");
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    column->addWidget(title);
    column->addWidget(wrappedLabel(
        QStringLiteral("A final CSV report will be saved. Continue?"), question, "stressStopBody"));
    auto* buttons = new QHBoxLayout;
    auto* keep = new QPushButton(QStringLiteral("Keep running"), question);
    keep->setObjectName(QStringLiteral("stressKeepRunning"));
    auto* stop = new QPushButton(QStringLiteral("Stop"), question);
    stop->setObjectName(QStringLiteral("stressStopConfirm"));
    stop->setStyleSheet(shell::filledButtonStyle(kRed));
    buttons->addStretch(1);
    buttons->addWidget(keep);
    buttons->addWidget(stop);
    column->addLayout(buttons);
    connect(keep, &QPushButton::clicked, question, &QDialog::reject);
    connect(stop, &QPushButton::clicked, question, &QDialog::accept);
    QPointer<StressTestPanel> self(this);
    connect(question, &QDialog::accepted, this, [self] {
        if (self) {
            self->m_service->stop();
        }
    });
    m_stopQuestion = question;
    question->open();
}

// Every change of state ends up here. The new body must be in m_body before any of the build
// methods run, since they use it as the parent of their widgets.
void StressTestPanel::rebuild()
{
    // A click inside the old body may be what asked for the redraw: it goes once the click is over.
    if (m_body != nullptr) {
        m_body->hide();
        // Losing its parent takes the old body out of the layout straight away, so its size no
        // longer counts, although the object itself lives on until the event loop deletes it.
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    buildHeader(column);
    // The running state is asked first, so a stored result could not hide a test in progress. Only
    // with neither of them does the setup form appear.
    if (m_service->isRunning()) {
        buildRunning(column);
    } else if (m_service->result()) {
        buildComplete(column);
    } else {
        buildSetup(column);
    }
    // The dialog took its size from the body it first showed; a body that needs more room (the
    // lanes' chips that came in as their targets connected) gets it at once, up to the dialog's
    // widest, instead of squeezing its chips until their words are cut away.
    if (isVisible()) {
        // A child added to a dialog that is already visible stays hidden until it is shown, and a
        // layout leaves hidden widgets out of its size hint. Showing the body and activating the
        // layout therefore has to come before sizeHint() is read.
        m_body->show();
        layout()->activate();
        // The dialog only ever grows here: a size of 500x400 with a hint of 800x450 becomes
        // 720x450, the width being held by the maximum set in the constructor. A smaller hint
        // leaves the size as it is.
        const QSize wanted = size().expandedTo(sizeHint()).boundedTo(maximumSize());
        if (wanted != size()) {
            resize(wanted);
        }
    }
}

void StressTestPanel::buildHeader(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(m_body);
    icon->setObjectName(QStringLiteral("stressSign"));
    auto* title = new QLabel(m_body);
    title->setObjectName(QStringLiteral("stressTitle"));
    QColor colour = kOrange;
    if (m_service->isRunning()) {
        title->setText(QStringLiteral("Stress Test Running"));
        colour = kGreen;
    } else if (const auto& result = m_service->result()) {
        title->setText(QStringLiteral("Stress Test Complete"));
        // A single flagged lane is enough to turn the title of a finished test from green to
        // amber.
        const bool flagged = std::any_of(result->stats.cbegin(), result->stats.cend(),
            [](const StressLaneStats& s) { return isFlagged(s); });
        colour = flagged ? kAmber : kGreen;
    } else {
        title->setText(QStringLiteral("Stress Test"));
    }
    title->setStyleSheet(colourStyle(colour, true) + QStringLiteral(" font-size: 16pt;"));
    // The kit's painted table of the lanes' counts in the title's colour, and its cross in the theme's
    // words, as they read on the dialog's dark face: the style's stock drawings are dark there.
    const int side = 22;
    icon->setPixmap(
        shell::kitIcon(shell::KitIcon::table, shell::readableInkOn(colour, shell::palette::background), side)
            .pixmap(side, side));
    auto* close = new QToolButton(m_body);
    close->setObjectName(QStringLiteral("stressClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(shell::kitIcon(
        shell::KitIcon::close, shell::readableInkOn(shell::palette::text, shell::palette::background), side));
    close->setIconSize(QSize(side, side));
    // This only closes the dialog. Unlike the "Close" button below a finished test, it leaves the
    // result in the service, so a panel opened later shows that result again.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(icon);
    row->addWidget(title, 1);
    row->addWidget(close);
    column->addLayout(row);
}

// Each choice made here redraws the whole form, which refreshes the filled chips, the lane count
// and the start button together.
void StressTestPanel::buildSetup(QVBoxLayout* column)
{
    column->addWidget(wrappedLabel(
        QStringLiteral("Fires TEST:6 (paper advance) on every selected lane at the chosen interval. "
                       "Tracks phantom shots, sensor rejects, disconnects, and RSSI per lane. "
                       "Writes a CSV report every 30 min to ~/Documents/stress_tests/."),
        m_body, "stressDescription"));

    column->addWidget(new QLabel(QStringLiteral("Interval"), m_body));
    auto* intervals = new QHBoxLayout;
    for (int seconds : { 15, 30, 60 }) {
        QPushButton* button = chip(QStringLiteral("%1s").arg(seconds), m_intervalSeconds == seconds,
            QStringLiteral("stressInterval_%1").arg(seconds), m_body);
        connect(button, &QPushButton::clicked, this, [this, seconds] {
            m_intervalSeconds = seconds;
            rebuild();
        });
        intervals->addWidget(button);
    }
    intervals->addStretch(1);
    column->addLayout(intervals);

    column->addWidget(new QLabel(QStringLiteral("Max duration"), m_body));
    auto* limits = new QHBoxLayout;
    const std::pair<std::optional<std::chrono::hours>, QString> choices[] = {
        { std::chrono::hours(1), QStringLiteral("1h") },
        { std::chrono::hours(6), QStringLiteral("6h") },
        { std::chrono::hours(12), QStringLiteral("12h") },
        { std::nullopt, QStringLiteral("∞ (manual stop)") },
    };
    // Two empty optionals compare equal, so the manual stop chip is filled when no limit is set.
    // The object names follow the limit: "stressMax_6" for 6 h and "stressMax_none" for no limit.
    for (const auto& [limit, text] : choices) {
        QPushButton* button = chip(text, m_maxDuration == limit,
            QStringLiteral("stressMax_%1")
                .arg(limit ? QString::number(limit->count()) : QStringLiteral("none")),
            m_body);
        // The copy is written as limit = limit because a structured binding can't be captured by
        // its plain name before C++20.
        connect(button, &QPushButton::clicked, this, [this, limit = limit] {
            m_maxDuration = limit;
            rebuild();
        });
        limits->addWidget(button);
    }
    limits->addStretch(1);
    column->addLayout(limits);

    const int connected = static_cast<int>(m_lanes->getConnectedLanes().size());
    column->addWidget(wrappedLabel(
        QStringLiteral("Target lanes  (%1 of %2 connected)").arg(m_selection.size()).arg(connected), m_body,
        "stressLanesHeader"));
    // The picker takes a plain callback with no receiver object that would end it along with the
    // panel, so the callback checks a QPointer before it uses the panel. Calling setSelection()
    // replaces the picker itself; the delayed deletion in rebuild() lets the callback finish
    // first.
    QPointer<StressTestPanel> self(this);
    auto* picker = new LaneMultiSelect(
        *m_lanes, m_selection,
        [self](const QSet<int>& chosen) {
            if (self) {
                self->setSelection(chosen);
            }
        },
        QStringLiteral("No lanes available."), kOrange, m_body);
    column->addWidget(picker);

    auto* info = wrappedLabel(
        QStringLiteral("Cannot run during competition mode or while any lane has an active session. "
                       "Stop all sessions before starting."),
        m_body, "stressInfo");
    info->setStyleSheet(QStringLiteral("border: 1px solid #30363D; border-radius: 6px; padding: 8px;"));
    column->addWidget(info);

    auto* actions = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), m_body);
    cancel->setObjectName(QStringLiteral("stressCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* start = new QPushButton(QStringLiteral("Start Test"), m_body);
    start->setObjectName(QStringLiteral("stressStart"));
    // Set once for this body. A session that starts or ends reaches the button through
    // LaneManager::changed, which redraws the form while it is showing.
    start->setEnabled(canStart());
    connect(start, &QPushButton::clicked, this, &StressTestPanel::startTest);
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(start);
    column->addLayout(actions);
}

// A snapshot of the service at the time of the redraw: the labels don't update themselves, and new
// figures appear when the service's changed signal builds the next body.
void StressTestPanel::buildRunning(QVBoxLayout* column)
{
    const StressTestService& service = *m_service;
    addRow(column, m_body, QStringLiteral("Elapsed"), formatElapsedHms(service.elapsed()),
        QStringLiteral("stressElapsed"));
    addRow(column, m_body, QStringLiteral("Total cycles"), QString::number(service.totalCycles()),
        QStringLiteral("stressTotalCycles"));
    addRow(column, m_body, QStringLiteral("Target lanes"), QString::number(service.lanes().size()),
        QStringLiteral("stressTargetLanes"));
    addRow(column, m_body, QStringLiteral("Interval"), QStringLiteral("%1s").arg(service.interval().count()),
        QStringLiteral("stressInterval"));
    addRow(column, m_body, QStringLiteral("Reports saved"), QString::number(service.reportsSaved()),
        QStringLiteral("stressReportsSaved"));
    // The last saved path and the last error are independent, so both lines can show at once.
    if (service.lastReportPath()) {
        column->addWidget(
            wrappedLabel(QStringLiteral("Last: ") + *service.lastReportPath(), m_body, "stressLastReport"));
    }
    if (!service.lastReportError().isEmpty()) {
        auto* failed = wrappedLabel(
            QStringLiteral("Report failed: ") + service.lastReportError(), m_body, "stressReportError");
        failed->setStyleSheet(colourStyle(kRed));
        column->addWidget(failed);
    }

    // A lane is listed as soon as it has events, while red is kept for flagged ones. Three such
    // lanes with one flagged read "3 lanes with events (1 flagged)".
    QList<int> eventful;
    for (auto it = service.stats().cbegin(); it != service.stats().cend(); ++it) {
        if (hasEvents(it.value())) {
            eventful << it.key();
        }
    }
    auto* summary = wrappedLabel(eventful.isEmpty() ? QStringLiteral("No issues detected")
                                                    : QStringLiteral("%1 lanes with events (%2 flagged)")
                                                          .arg(eventful.size())
                                                          .arg(service.flaggedCount()),
        m_body, "stressEventSummary");
    column->addWidget(summary);
    if (eventful.isEmpty()) {
        column->addWidget(
            wrappedLabel(QStringLiteral("All lanes quiet. Good burn-in so far."), m_body, "stressQuiet"));
    } else {
        auto* scroll = new QScrollArea(m_body);
        // The list follows the width of the scroll area, which lets the labels wrap instead of
        // running off to the side. The height limit below makes a long list scroll rather than
        // push Pause and Stop down.
        scroll->setWidgetResizable(true);
        scroll->setMaximumHeight(260);
        auto* list = new QWidget(scroll);
        auto* rows = new QVBoxLayout(list);
        for (int lane : std::as_const(eventful)) {
            const StressLaneStats& stats = service.stats()[lane];
            auto* row = wrappedLabel(QStringLiteral("L%1  %2").arg(lane).arg(stressDetailsLine(stats)), list);
            row->setObjectName(QStringLiteral("stressLane_%1").arg(lane));
            if (isFlagged(stats)) {
                row->setStyleSheet(colourStyle(kRed));
            }
            rows->addWidget(row);
        }
        rows->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll);
    }

    auto* actions = new QHBoxLayout;
    auto* pause
        = new QPushButton(service.isPaused() ? QStringLiteral("Resume") : QStringLiteral("Pause"), m_body);
    pause->setObjectName(QStringLiteral("stressPause"));
    // The state is asked again at the click, so the action fits what the service is doing then,
    // even if the button's words were set earlier.
    connect(pause, &QPushButton::clicked, this, [this] {
        if (m_service->isPaused()) {
            m_service->resume();
        } else {
            m_service->pause();
        }
    });
    auto* stop = new QPushButton(QStringLiteral("Stop"), m_body);
    stop->setObjectName(QStringLiteral("stressStop"));
    // Filled: red words on the dark button read as a disabled one.
    stop->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold; }")
                            .arg(kRed.name(), shell::readableTextOn(kRed).name()));
    connect(stop, &QPushButton::clicked, this, &StressTestPanel::askStop);
    actions->addStretch(1);
    actions->addWidget(pause);
    actions->addWidget(stop);
    column->addLayout(actions);
}

// Must be called only while the service holds a result, which rebuild() checks before it
// dereferences the optional. The button handlers don't keep the reference, because they clear that
// result.
void StressTestPanel::buildComplete(QVBoxLayout* column)
{
    const StressTestResult& result = *m_service->result();
    int flagged = 0;
    for (const StressLaneStats& stats : result.stats) {
        flagged += isFlagged(stats) ? 1 : 0;
    }
    // Healthy means every lane that isn't flagged, including those without any activity: 10 lanes
    // with 2 flagged read "8 healthy · 2 flagged".
    const int healthy = static_cast<int>(result.stats.size()) - flagged;
    auto* summary
        = wrappedLabel(flagged == 0 ? QStringLiteral("All %1 lanes healthy").arg(result.stats.size())
                                    : QStringLiteral("%1 healthy · %2 flagged").arg(healthy).arg(flagged),
            m_body, "stressResultSummary");
    // The border names no colour, so it takes the label's text colour and turns green or amber
    // with it.
    summary->setStyleSheet(colourStyle(flagged == 0 ? kGreen : kAmber, true)
        + QStringLiteral(" border: 1px solid; border-radius: 6px; padding: 8px;"));
    column->addWidget(summary);
    addRow(column, m_body, QStringLiteral("Duration"),
        formatElapsedHms(std::chrono::milliseconds(result.startedAt.msecsTo(result.endedAt))),
        QStringLiteral("stressDuration"));
    addRow(column, m_body, QStringLiteral("Total cycles"), QString::number(result.totalCycles),
        QStringLiteral("stressTotalCycles"));
    addRow(column, m_body, QStringLiteral("Target lanes"), QString::number(result.stats.size()),
        QStringLiteral("stressTargetLanes"));
    addRow(column, m_body, QStringLiteral("Interval"), QStringLiteral("%1s").arg(result.interval.count()),
        QStringLiteral("stressInterval"));
    addRow(column, m_body, QStringLiteral("Reports saved"), QString::number(result.reportsSaved),
        QStringLiteral("stressReportsSaved"));
    if (result.lastReportPath) {
        column->addWidget(wrappedLabel(
            QStringLiteral("Last report: ") + *result.lastReportPath, m_body, "stressLastReport"));
    }

    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* cards = new QVBoxLayout(list);
    if (flagged > 0) {
        auto* heading = new QLabel(QStringLiteral("Flagged lanes"), list);
        heading->setStyleSheet(colourStyle(kRed, true));
        cards->addWidget(heading);
        for (auto it = result.stats.cbegin(); it != result.stats.cend(); ++it) {
            if (isFlagged(it.value())) {
                auto* card = wrappedLabel(QStringLiteral("L%1  %2\n%3")
                                              .arg(it.key())
                                              .arg(stressVerdict(it.value()), stressDetailsLine(it.value())),
                    list);
                card->setObjectName(QStringLiteral("stressFlagged_%1").arg(it.key()));
                cards->addWidget(card);
            }
        }
    }
    // Flagged lanes already have their cards above, so a lane is shown at most once. Lanes without
    // activity get no card and appear only in the totals.
    bool anyActive = false;
    for (auto it = result.stats.cbegin(); it != result.stats.cend(); ++it) {
        if (!hasActivity(it.value()) || isFlagged(it.value())) {
            continue;
        }
        // The heading waits for the first lane that qualifies, so it never stands over an empty
        // list.
        if (!anyActive) {
            cards->addWidget(new QLabel(QStringLiteral("Lanes with activity (OK)"), list));
            anyActive = true;
        }
        auto* card
            = wrappedLabel(QStringLiteral("L%1  %2").arg(it.key()).arg(stressDetailsLine(it.value())), list);
        card->setObjectName(QStringLiteral("stressActive_%1").arg(it.key()));
        cards->addWidget(card);
    }
    cards->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("Close"), m_body);
    close->setObjectName(QStringLiteral("stressResultClose"));
    connect(close, &QPushButton::clicked, this, [this] {
        // Clearing the result before closing means that the next panel opens on the setup form,
        // unless a test is running by then.
        m_service->clearResult();
        reject();
    });
    auto* again = new QPushButton(QStringLiteral("New Test"), m_body);
    again->setObjectName(QStringLiteral("stressNewTest"));
    connect(again, &QPushButton::clicked, this, [this] {
        // The result has to go before the redraw, or rebuild() would choose the finished view
        // again. Interval, limit and lanes keep the panel's last values for the new test.
        m_service->clearResult();
        rebuild();
    });
    actions->addStretch(1);
    actions->addWidget(close);
    actions->addWidget(again);
    column->addLayout(actions);
}

} // namespace tarvex::range::stress

#include "moc_stress_test_panel.cpp"
