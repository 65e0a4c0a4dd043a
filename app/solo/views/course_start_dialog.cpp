/*
 * Asks the shooter to confirm a sighting or series and returns the choice as a coroutine result.
 * courseStartInfo() copies what is needed from the course, askCourseStart() opens the dialog in a
 * modal overlay and waits, and the dialog edits its own draft. START closes the overlay with that
 * draft packed in a QVariantMap, which askCourseStart() unpacks; other results become nullopt.
 * Nothing here writes to the course, so applying the choice is left to the caller.
 */
#include "solo/views/course_start_dialog.h"

#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "solo/views/panel_style.h"
#include "solo/views/solo_dialog.h"
#include "target/course_25m.h"
#include "target/course_25m_commands.h"
#include "training/stored_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace tarvex::solo
{

using target::StageType25m;

namespace
{

// The green times offered for custom timing, shown six to a row. A draft with another value, such
// as 25, marks no chip but is still shown in the texts and returned by START.
constexpr std::array<int, 12> kCustomSeconds { 5, 10, 15, 20, 30, 45, 60, 90, 120, 150, 180, 240 };

const QString kCourseOption = QStringLiteral(
    "QPushButton { background: #21262D; color: white; border: 1px solid #30363D; border-radius: 8px; "
    "padding: 8px 12px; text-align: left; }"
    "QPushButton:checked { border: 2px solid #58A6FF; background: #1F2A3A; }");

// 30 seconds and 5 shots give "30s x5"; used on both the custom option and the START button.
QString customText(const Course25mStartChoice& draft)
{
    return QStringLiteral("%1s x%2").arg(draft.seconds).arg(draft.shots);
}

// Makes one checkable choice. The buttons are not in an exclusive group: a click toggles only the
// pressed one, and it is the following rebuild() that sets every mark from the draft again.
QPushButton* optionButton(const QString& text, const QString& objectName, bool checked, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(kCourseOption + shell::disabledButtonStyle());
    return button;
}

} // namespace

// A small mark in the stage's colour after its kind: the stage's icon.
QIcon stageIcon25m(StageType25m stage)
{
    QPixmap pixmap(18, 18);
    // A new QPixmap has undefined content, so it must be cleared before the mark is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(target::stageColour25m(stage));
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    switch (target::stageKind25m(stage)) {
    case target::StageKind25m::precision:
        // Radius 7 plus half of the 2 px pen reaches 8 px from the centre at 9, which stays inside
        // the 18 px square.
        painter.drawEllipse(QPointF(9, 9), 7, 7);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(9, 9), 2.5, 2.5);
        break;
    case target::StageKind25m::timer:
        // A ring with one hand and a short bar above it. The centre sits 1 px lower than in the
        // other ring to leave room for the bar at y = 2.
        painter.drawEllipse(QPointF(9, 10), 6.5, 6.5);
        painter.drawLine(QPointF(9, 10), QPointF(9, 6));
        painter.drawLine(QPointF(7, 2), QPointF(11, 2));
        break;
    case target::StageKind25m::rapid:
        // The bolt is filled without a pen, since an outline would thicken its narrow tips.
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygonF({ QPointF(10, 1), QPointF(3, 10), QPointF(8, 10), QPointF(7, 17),
            QPointF(15, 7), QPointF(10, 7) }));
        break;
    }
    return QIcon(pixmap);
}

// Takes a snapshot: changes of the course after this call do not reach an open dialog.
CourseStartInfo courseStartInfo(const Course25mFlow& flow, bool sighting)
{
    const target::Course25mState& course = flow.course();
    CourseStartInfo info;
    info.sighting = sighting;
    info.offersTiming = flow.offersTiming();
    info.rapidFire = flow.key().event == training::EventType::rapidFire25m;
    info.seriesNumber = course.seriesNumber;
    info.totalSeries = flow.totalSeries();
    info.courseStage = course.stage;
    info.stages = flow.issfStages();
    info.draft.stage = course.stage;
    // These three words are the keys that the dialog compares and returns, so they must match the
    // literals used there. freeFire is tested first and wins if customTiming is set as well.
    info.draft.timing = course.freeFire ? QStringLiteral("free")
        : course.customTiming           ? QStringLiteral("custom")
                                        : QStringLiteral("timed");
    // Copied whatever the timing is, so that switching to custom starts from the course's own
    // values.
    info.draft.seconds = course.customGreenTime;
    info.draft.shots = course.customShotCount;
    return info;
}

// m_draft is copied from m_info and not from the parameter, which has been moved from by then.
// This relies on m_info being declared before m_draft, because members are initialised in the
// order of their declaration.
CourseStartDialog::CourseStartDialog(shell::ModalOverlay* overlay, CourseStartInfo info, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_info(std::move(info))
    , m_draft(m_info.draft)
{
    setObjectName(QStringLiteral("courseStartContent"));
    // This outer layout lives as long as the dialog and only its content is swapped. It must exist
    // before rebuild(), which fetches it through layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// The sighting is tested first, so its title is used even where timing is offered.
QString CourseStartDialog::titleText() const
{
    if (m_info.sighting) {
        return QStringLiteral("Start Sighting");
    }
    if (m_info.offersTiming) {
        return QStringLiteral("Start Practice Series");
    }
    return QStringLiteral("Start Series %1").arg(m_info.seriesNumber);
}

// Reads the live draft, so the button names what START would begin: a custom draft of 30 seconds
// and 5 shots gives "START 30s x5". Without a choice of timing the series number is used.
QString CourseStartDialog::startText() const
{
    if (m_info.sighting) {
        return QStringLiteral("START SIGHT");
    }
    if (m_info.offersTiming) {
        if (m_draft.timing == QLatin1String("free")) {
            return QStringLiteral("START FREE");
        }
        if (m_draft.timing == QLatin1String("custom")) {
            return QStringLiteral("START ") + customText(m_draft);
        }
        return QStringLiteral("START ") + target::stageShortLabel25m(m_draft.stage);
    }
    return QStringLiteral("START S%1").arg(m_info.seriesNumber);
}

// Replaces the body with one drawn from m_info and m_draft. Since marks, enabled states and texts
// are all set here, a handler has only to change the draft and have this run.
void CourseStartDialog::rebuild()
{
    // Built again whole on every change: the dialog has no state beyond its drafts.
    if (m_body) {
        // deleteLater() waits for the event loop, so the old body is hidden at once; otherwise
        // both would take up room in the layout until then.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    // The cast holds because the constructor installs a QVBoxLayout; another layout type there
    // would break it.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(m_body);
    icon->setObjectName(QStringLiteral("courseStartSign"));
    icon->setPixmap(
        shell::kitIcon(m_info.sighting ? shell::KitIcon::eye : shell::KitIcon::play, Qt::white, 20)
            .pixmap(20, 20));
    titleRow->addWidget(icon);
    titleRow->addWidget(
        styledLabel(titleText(), 18, 700, Qt::white, m_body, QStringLiteral("courseStartTitle")), 1);
    column->addLayout(titleRow);

    // With timing on offer the shooter gets choices; otherwise a card that only states what comes.
    if (m_info.offersTiming) {
        addTimingChoices(column);
    } else {
        addSeriesCard(column);
    }

    auto* info = styledLabel(m_info.sighting ? QStringLiteral("Get ready. Press START when prepared.")
                                             : QStringLiteral("Get ready. 7 second RED phase will begin."),
        13, 400, soloColours::muted, m_body, QStringLiteral("courseStartInfo"));
    info->setWordWrap(true);
    column->addWidget(info);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = dialogAction(QStringLiteral("CANCEL"), QStringLiteral("courseStartCancel"), false, m_body);
    auto* start = dialogAction(startText(), QStringLiteral("courseStartConfirm"), true, m_body);
    start->setIcon(shell::kitIcon(shell::KitIcon::play, Qt::white));
    actions->addWidget(cancel);
    actions->addWidget(start);
    column->addLayout(actions);

    // The handlers hold a QPointer, which turns null if the overlay is destroyed, so a late click
    // then does nothing.
    QPointer<shell::ModalOverlay> open(m_overlay);
    // The false is a bool and not a map, which is how askCourseStart() tells CANCEL from START.
    connect(cancel, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(false);
        }
    });
    // The draft is read at the click, through this. The four keys must match those read in
    // askCourseStart(); the stage travels as an int and is cast back there.
    connect(start, &QPushButton::clicked, this, [this, open] {
        if (open) {
            open->close(QVariantMap { { QStringLiteral("timing"), m_draft.timing },
                { QStringLiteral("stage"), static_cast<int>(m_draft.stage) },
                { QStringLiteral("seconds"), m_draft.seconds }, { QStringLiteral("shots"), m_draft.shots } });
        }
    });
}

// Lists the timings that can be chosen and marks the drafted one. Each handler changes m_draft
// alone, so leaving the dialog without START discards everything.
void CourseStartDialog::addTimingChoices(QVBoxLayout* column)
{
    column->addWidget(styledLabel(QStringLiteral("Select timing:"), 14, 600, Qt::white, m_body));
    // Wraps an edit of the draft into a click handler that also queues the redraw. The edit is
    // captured by value because the handler runs long after this function has returned.
    const auto change = [this](auto apply) {
        return [this, apply] {
            apply(m_draft);
            // The button that was pressed goes with the old body: rebuild once it returns.
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        };
    };
    // Rapid fire gets neither free nor custom timing, only the list of stages.
    if (!m_info.rapidFire) {
        auto* free = optionButton(QStringLiteral("Free Practice    No timer"),
            QStringLiteral("courseTimingFree"), m_draft.timing == QLatin1String("free"), m_body);
        connect(free, &QPushButton::clicked, this,
            change([](Course25mStartChoice& d) { d.timing = QStringLiteral("free"); }));
        column->addWidget(free);
        const bool customMarked = m_draft.timing == QLatin1String("custom");
        auto* custom = optionButton(QStringLiteral("Custom    ") + customText(m_draft),
            QStringLiteral("courseTimingCustom"), customMarked, m_body);
        connect(custom, &QPushButton::clicked, this,
            change([](Course25mStartChoice& d) { d.timing = QStringLiteral("custom"); }));
        column->addWidget(custom);
        // The time chips and the shot counter exist only while custom is marked; choosing another
        // timing drops them at the next rebuild.
        if (customMarked) {
            column->addWidget(styledLabel(QStringLiteral("Time:"), 13, 600, soloColours::muted, m_body));
            auto* times = new QGridLayout;
            times->setSpacing(4);
            for (int i = 0; i < static_cast<int>(kCustomSeconds.size()); ++i) {
                const int seconds = kCustomSeconds[static_cast<std::size_t>(i)];
                auto* chip = optionButton(QStringLiteral("%1s").arg(seconds),
                    QStringLiteral("courseTime%1").arg(seconds), seconds == m_draft.seconds, m_body);
                connect(chip, &QPushButton::clicked, this,
                    change([seconds](Course25mStartChoice& d) { d.seconds = seconds; }));
                // Six chips to a row: index 7, the 90 s chip, lands in row 1, column 1, counted
                // from zero.
                times->addWidget(chip, i / 6, i % 6);
            }
            column->addLayout(times);
            auto* shots = new QHBoxLayout;
            shots->addWidget(styledLabel(QStringLiteral("Shots:"), 13, 600, soloColours::muted, m_body));
            auto* minus = dialogAction(QStringLiteral("−"), QStringLiteral("courseShotsMinus"), true, m_body);
            // The range of 1 to 5 shots is expressed by these enabled states; the handlers just
            // add or take one. At 5 shots the rebuilt plus button is disabled and minus stays
            // usable.
            minus->setEnabled(m_draft.shots > 1);
            auto* plus = dialogAction(QStringLiteral("+"), QStringLiteral("courseShotsPlus"), true, m_body);
            plus->setEnabled(m_draft.shots < 5);
            connect(
                minus, &QPushButton::clicked, this, change([](Course25mStartChoice& d) { d.shots -= 1; }));
            connect(plus, &QPushButton::clicked, this, change([](Course25mStartChoice& d) { d.shots += 1; }));
            shots->addWidget(minus);
            shots->addWidget(styledLabel(QString::number(m_draft.shots), 15, 700, Qt::white, m_body,
                QStringLiteral("courseShotsValue")));
            shots->addWidget(plus);
            shots->addStretch();
            column->addLayout(shots);
        }
        column->addWidget(styledLabel(QStringLiteral("ISSF Stages:"), 13, 600, soloColours::muted, m_body));
    }
    // as_const keeps the range loop from detaching the implicitly shared list.
    for (const StageType25m stage : std::as_const(m_info.stages)) {
        // The object name ends in the part of the stored name after its last dot, so "a.b" would
        // give "courseStage_b"; a name without a dot is used whole.
        auto* option = optionButton(
            target::stageLabel25m(stage) + QStringLiteral("    %1s").arg(target::stageTime25m(stage)),
            QStringLiteral("courseStage_") + training::toStoredName(stage).section(QLatin1Char('.'), -1),
            stage == m_draft.stage, m_body);
        option->setIcon(stageIcon25m(stage));
        // Picking a stage also sets the timing to "timed", which takes the draft out of free or
        // custom. The drafted seconds and shots stay, and show again if custom is chosen later.
        connect(option, &QPushButton::clicked, this, change([stage](Course25mStartChoice& d) {
            d.stage = stage;
            d.timing = QStringLiteral("timed");
        }));
        column->addWidget(option);
    }
}

// Shows the coming stage for reading only. It draws from m_info and not from the draft, as there
// is nothing to choose here.
void CourseStartDialog::addSeriesCard(QVBoxLayout* column)
{
    auto* card = new QWidget(m_body);
    // The name ties the style rule to this widget; a sheet without a selector would reach the
    // labels inside as well.
    card->setObjectName(QStringLiteral("courseSeriesCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral("#courseSeriesCard { background: #21262D; border-radius: 8px; }"));
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 10, 12, 10);
    // A sighting is not a numbered series, so its card starts with the stage.
    if (!m_info.sighting) {
        lines->addWidget(
            styledLabel(QStringLiteral("Series %1 of %2").arg(m_info.seriesNumber).arg(m_info.totalSeries),
                14, 700, Qt::white, card, QStringLiteral("courseCardSeries")));
    }
    auto* stageRow = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(stageIcon25m(m_info.courseStage).pixmap(18, 18));
    stageRow->addWidget(icon);
    stageRow->addWidget(styledLabel(target::stageLabel25m(m_info.courseStage), 14, 600,
                            QColor::fromRgba(target::stageColour25m(m_info.courseStage)), card,
                            QStringLiteral("courseCardStage")),
        1);
    lines->addLayout(stageRow);
    // Only the GREEN time follows the stage; the 5 shots and 7 s RED are fixed text.
    lines->addWidget(styledLabel(
        QStringLiteral("5 shots • 7s RED → %1s GREEN").arg(target::stageTime25m(m_info.courseStage)), 13, 400,
        soloColours::muted, card, QStringLiteral("courseCardTiming")));
    column->addWidget(card);
}

// Suspends until the overlay has a result and gives the choice only if START was pressed. The raw
// context pointer is used only before the wait, so it need not stay valid during it.
QCoro::Task<std::optional<Course25mStartChoice>> askCourseStart(QWidget* context, CourseStartInfo info)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    QPointer<shell::ModalOverlay> overlay = openSoloDialog(
        context, [info](shell::ModalOverlay* open) { return new CourseStartDialog(open, info); },
        QStringLiteral("courseStartDialog"), true);
    const std::optional<QVariant> value = co_await overlay->result();
    // No value at all and CANCEL's bool both end here; only the map sent by START passes.
    if (!value || value->typeId() != QMetaType::QVariantMap) {
        co_return std::nullopt;
    }
    const QVariantMap map = value->toMap();
    Course25mStartChoice choice;
    choice.timing = map.value(QStringLiteral("timing")).toString();
    // The number was made from the same enum in rebuild(), so the cast restores the drafted stage.
    choice.stage = static_cast<StageType25m>(map.value(QStringLiteral("stage")).toInt());
    choice.seconds = map.value(QStringLiteral("seconds")).toInt();
    choice.shots = map.value(QStringLiteral("shots")).toInt();
    co_return choice;
}

} // namespace tarvex::solo

#include "moc_course_start_dialog.cpp"
