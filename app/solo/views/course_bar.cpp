/*
 * Shows the state of a 25 m course in two rows and turns its two buttons into requests to the
 * course flow. The constructor builds and names the widgets once. After that refresh() rewrites
 * their texts, colours and visibility from the flow's course, so a click changes nothing here
 * until refresh() is called again. The bar holds the flow by reference, so the flow must outlive
 * it.
 */
#include "solo/views/course_bar.h"

#include "shell/ui/readable_text.h"

#include "shell/ui/icon_kit.h"
#include "solo/screen/course_25m_flow.h"
#include "solo/views/course_25m_dialogs.h"
#include "solo/views/course_status_chip.h"
#include "target/course_25m.h"
#include "target/course_25m_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

using target::CompetitionPhase25m;

namespace
{

// Gives the clock's face for a phase; idle, ready and load fall to the grey default. The string
// goes both into a style sheet and into QColor, so it has to stay a form that both can parse. The
// status chip has its own table, which differs for matchComplete and stopped.
QString courseClockBackground(CompetitionPhase25m phase)
{
    switch (phase) {
    case CompetitionPhase25m::red:
        return QStringLiteral("#F85149");
    case CompetitionPhase25m::green:
        return QStringLiteral("#3FB950");
    case CompetitionPhase25m::seriesComplete:
    case CompetitionPhase25m::stageComplete:
        return QStringLiteral("#58A6FF");
    case CompetitionPhase25m::matchComplete:
        return QStringLiteral("#A371F7");
    case CompetitionPhase25m::stopped:
        return QStringLiteral("#FF9800");
    default:
        return QStringLiteral("#30363D");
    }
}

// Markers: %1 background, %2 vertical padding, %3 horizontal padding. Each arg() fills the lowest
// marker left, so callers must pass the values in that order.
const QString kCourseBarButton = QStringLiteral(
    "QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: %2px %3px; "
    "font-weight: 700; }");

// Shared by the button's style and the choice of ink for its icon, so the two cannot drift apart.
const QString kCourseStopFace = QStringLiteral("#DA3633");

} // namespace

QString format25mCountdown(int seconds)
{
    // A negative count shows as "00s".
    const int s = std::max(0, seconds);
    if (s < 60) {
        return QStringLiteral("%1s").arg(s, 2, 10, QLatin1Char('0'));
    }
    // The width of 2 is a minimum: 60 gives "01:00", and 6000 gives "100:00" uncut.
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

CourseBar::CourseBar(Course25mFlow& flow, QWidget* parent)
    : QWidget(parent)
    , m_flow(flow)
    , m_chip(new CourseStatusChip(this))
    , m_clockIcon(new QLabel(this))
    , m_clock(new QLabel(this))
    , m_series(new QLabel(this))
    , m_shots(new QLabel(this))
    , m_start(new QPushButton(this))
    , m_stop(new QPushButton(QStringLiteral("STOP"), this))
{
    setObjectName(QStringLiteral("courseBar"));
    m_clock->setObjectName(QStringLiteral("courseClock"));
    m_series->setObjectName(QStringLiteral("courseSeries"));
    m_shots->setObjectName(QStringLiteral("courseShots"));
    m_start->setObjectName(QStringLiteral("courseStartButton"));
    m_stop->setObjectName(QStringLiteral("courseStopButton"));
    // The kit's painted stop in the ink that reads on the button's red: the style's stock drawing is
    // dark and all but vanishes there.
    m_stop->setIcon(shell::kitIcon(shell::KitIcon::stop, shell::readableTextOn(QColor(kCourseStopFace))));
    // A QIcon does not tell which kit drawing it was made from; the property keeps that number
    // readable on the widget.
    m_stop->setProperty("sign", static_cast<int>(shell::KitIcon::stop));
    // The kit's painted stopwatch: the range machine's fonts draw a watch character in colour or as
    // an empty box.
    m_clockIcon->setObjectName(QStringLiteral("courseClockSign"));
    m_clockIcon->setPixmap(shell::kitIcon(shell::KitIcon::timer, Qt::white, 20).pixmap(20, 20));

    // Two lines: the status and the series' actions do not fit side by side in the side column.
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_chip);
    row->addWidget(m_clockIcon);
    row->addWidget(m_clock);
    row->addWidget(m_series);
    row->addWidget(m_shots);
    row->addStretch();
    lines->addLayout(row);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addWidget(m_start);
    actions->addWidget(m_stop);
    lines->addLayout(actions);

    // The buttons only ask. Neither handler touches the bar's own widgets.
    connect(m_start, &QPushButton::clicked, this, [this] { m_flow.requestStart(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_flow.stop25mSeries(); });
    new Course25mDialogs(m_flow, this);
    // Comes last because it writes to the widgets made above; until it runs, the start button has
    // no text and both buttons count as visible.
    refresh();
}

// Reads back what the label shows, which may lag behind the course until the next refresh().
QString CourseBar::clockText() const
{
    return m_clock->text();
}

QString CourseBar::seriesText() const
{
    return m_series->text();
}

QString CourseBar::shotsText() const
{
    return m_shots->text();
}

// Rewrites the whole bar from the course; compact only picks smaller fonts and paddings. Calling
// it again with nothing changed gives the same picture.
void CourseBar::refresh(bool compact)
{
    const target::Course25mState& course = m_flow.course();
    const CompetitionPhase25m phase = course.coursePhase;
    m_chip->setPhase(phase, compact);

    m_clock->setText(format25mCountdown(course.countdownSeconds));
    const int fontSize = compact ? 14 : 20;
    // The arg() calls run from %1 to %5, though %5 stands second in the text. Compact gives
    // "padding: 3px 6px" and a 14 px font. The ink is derived from the face, so a new phase colour
    // needs no matching text colour.
    m_clock->setStyleSheet(
        QStringLiteral("background: %1; color: %5; border-radius: 8px; padding: %2px %3px; "
                       "font-family: monospace; font-weight: bold; font-size: %4px;")
            .arg(courseClockBackground(phase))
            .arg(compact ? 3 : 6)
            .arg(compact ? 6 : 10)
            .arg(fontSize)
            .arg(shell::readableTextOn(QColor(courseClockBackground(phase))).name()));
    m_clock->setProperty("phaseColour", courseClockBackground(phase));

    // The + binds tighter than the ?:, so the stage label joins only the series text: series 3
    // reads "S3 • " and the label, a sighting just "SIGHT".
    m_series->setText(course.sightingActive
            ? QStringLiteral("SIGHT")
            : QStringLiteral("S%1 • ").arg(course.seriesNumber) + target::stageShortLabel25m(course.stage));
    m_series->setStyleSheet(
        QStringLiteral("color: white; font-weight: 700; font-size: %1px;").arg(compact ? 13 : 16));
    // With a limit of 5, three shots read "3/5"; with a limit of zero or less only "3" is shown.
    const int limit = m_flow.seriesShotLimit();
    m_shots->setText(limit > 0 ? QStringLiteral("%1/%2").arg(course.seriesShots).arg(limit)
                               : QString::number(course.seriesShots));
    m_shots->setStyleSheet(QStringLiteral("color: #C9D1D9; font-size: %1px;").arg(compact ? 13 : 16));

    // The two sets of phases do not overlap, so start and STOP are never shown together. In ready,
    // load and matchComplete both are hidden.
    const bool canStart = phase == CompetitionPhase25m::idle || phase == CompetitionPhase25m::seriesComplete
        || phase == CompetitionPhase25m::stageComplete || phase == CompetitionPhase25m::stopped;
    const bool canStop = phase == CompetitionPhase25m::red || phase == CompetitionPhase25m::green;
    const int padY = compact ? 4 : 8;
    const int padX = compact ? 8 : 14;
    // The start button's face is renewed only while it can be used; when hidden it keeps its last
    // text and icon.
    if (canStart) {
        const bool sighting = m_flow.startButtonStartsSighting();
        m_start->setText(sighting ? QStringLiteral("SIGHT") : QStringLiteral("S%1").arg(course.seriesNumber));
        // An eye for a sighting, a play sign for a series, drawn by the program: the desktop style
        // has no eye and gave a file list.
        m_start->setIcon(shell::kitIcon(sighting ? shell::KitIcon::eye : shell::KitIcon::play, Qt::white));
        m_start->setStyleSheet(kCourseBarButton.arg(QStringLiteral("#238636")).arg(padY).arg(padX));
    }
    m_stop->setStyleSheet(kCourseBarButton.arg(kCourseStopFace).arg(padY).arg(padX));
    m_start->setVisible(canStart);
    m_stop->setVisible(canStop);
}

} // namespace tarvex::solo

#include "moc_course_bar.cpp"
