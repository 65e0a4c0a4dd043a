/*
 * Lists the shooters that pass a search and a set of filter chips, and hands the chosen one back
 * to the coroutine that opened the sheet. Typing or pressing a chip goes through setFilter, which
 * stores the new filter and rebuilds what lies below the search field from m_inputs and m_filter.
 * Clicking a row runs pickShooter, which settles the event, stores the pick and then closes the
 * overlay. openShooterPicker copies the pick when the overlay finishes, so the pick has to be in
 * place before the close.
 */
#include "range/scheduling/ui/shooter_picker_sheet.h"

#include "competition/competition_labels.h"
#include "range/competition_ui/event_chip.h"
#include "range/scheduling/ui/relay_group_dialogs.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/search_sign.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::range::contest
{

using training::EventType;

namespace
{

// A click flips the checkable chip by itself; the redraw that follows puts a chip built from the
// filter in its place, so the filter stays the only record of what is selected.
QPushButton* pickerChip(const QString& text, bool selected, QWidget* parent)
{
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(QStringLiteral("filterChip"));
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setFlat(!selected);
    return chip;
}

// Whatever is not issf reads NR, so a further rule set would share that label until it gets a case
// here.
QString ruleChipLabel(competition::RuleSet rule)
{
    return rule == competition::RuleSet::issf ? QStringLiteral("ISSF") : QStringLiteral("NR");
}

} // namespace

ShooterPicker::ShooterPicker(ShooterPickerInputs inputs, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("shooterPicker"));
    m_layout = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("shooterSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Search by BIB number or name"));
    shell::addSearchSign(m_search);
    m_layout->addWidget(m_search);
    // textEdited fires for the user's typing only, so the setText in setFilter does not come back
    // here. Copying the current filter first keeps the chips' choices while the query changes.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        ShooterPickerFilter next = m_filter;
        next.query = text;
        setFilter(next);
    });
    // The focus waits for the event loop, after this constructor has returned. With the field as
    // context the call is dropped if the field is deleted first.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(); });
    redraw();
}

void ShooterPicker::setFilter(ShooterPickerFilter filter)
{
    m_filter = std::move(filter);
    // setText moves the cursor to the end, so text that already matches is left alone; otherwise
    // typing in the middle of a word would throw the cursor after each letter.
    if (m_search->text() != m_filter.query) {
        m_search->setText(m_filter.query);
    }
    redraw();
}

// Each chip reports its place in chips to choose. The connections keep their own copy of choose,
// as the callers pass a temporary that is gone once the row is built.
QWidget* ShooterPicker::chipRow(const QString& label, const QString& name,
    const QList<std::pair<QString, bool>>& chips, const std::function<void(int)>& choose)
{
    QList<QWidget*> widgets;
    for (qsizetype i = 0; i < chips.size(); ++i) {
        QPushButton* chip = pickerChip(chips[i].first, chips[i].second, m_body);
        // Index 0 is "All"; choosing a selected chip keeps it selected.
        connect(chip, &QPushButton::clicked, this, [choose, i] { choose(static_cast<int>(i)); });
        widgets.append(chip);
    }
    auto* row = new FilterChipRow(label, widgets, m_body);
    row->setObjectName(name);
    return row;
}

void ShooterPicker::redraw()
{
    // A redraw can start from the click of a chip inside the old body, so that body may not be
    // deleted on the spot. It is hidden and detached now, which also takes it out of the layout,
    // and deleted from the event loop.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);

    // A row appears only when there are two or more options, since a single one could not narrow
    // the list. An empty filter value equals no option, so "All" is then the one chip selected.
    const QList<EventType> weapons = shooterWeaponOptions(m_inputs);
    if (weapons.size() >= 2) {
        QList<std::pair<QString, bool>> chips { { QStringLiteral("All"), !m_filter.weapon } };
        for (const EventType weapon : weapons) {
            chips.append({ competition::eventTypeShortCode(weapon), m_filter.weapon == weapon });
        }
        // The options are captured by value, so an index still refers to the list the chips were
        // made from. "All" shifts them by one: with two weapons, chip 2 gives weapons[1] and chip
        // 0 clears the filter.
        column->addWidget(
            chipRow(QStringLiteral("Weapon"), QStringLiteral("weaponRow"), chips, [this, weapons](int i) {
                ShooterPickerFilter next = m_filter;
                next.weapon = i == 0 ? std::nullopt : std::optional<EventType>(weapons[i - 1]);
                setFilter(next);
            }));
    }
    const QList<competition::RuleSet> rules = shooterRuleOptions(m_inputs);
    if (rules.size() >= 2) {
        QList<std::pair<QString, bool>> chips { { QStringLiteral("All"), !m_filter.ruleSet } };
        for (const competition::RuleSet rule : rules) {
            chips.append({ ruleChipLabel(rule), m_filter.ruleSet == rule });
        }
        column->addWidget(
            chipRow(QStringLiteral("Rules"), QStringLiteral("rulesRow"), chips, [this, rules](int i) {
                ShooterPickerFilter next = m_filter;
                next.ruleSet = i == 0 ? std::nullopt : std::optional<competition::RuleSet>(rules[i - 1]);
                setFilter(next);
            }));
    }
    const QList<competition::ParticipantCategory> categories = shooterCategoryOptions(m_inputs);
    if (categories.size() >= 2) {
        QList<std::pair<QString, bool>> chips { { QStringLiteral("All"), !m_filter.category } };
        for (const competition::ParticipantCategory category : categories) {
            chips.append({ competition::categoryLabel(category), m_filter.category == category });
        }
        column->addWidget(chipRow(
            QStringLiteral("Category"), QStringLiteral("categoryRow"), chips, [this, categories](int i) {
                ShooterPickerFilter next = m_filter;
                next.category = i == 0 ? std::nullopt : std::optional<competition::ParticipantCategory>(categories[i - 1]);
                setFilter(next);
            }));
    }
    auto* elsewhereRow = new QHBoxLayout;
    elsewhereRow->addStretch(1);
    // The count is taken under the current filter, so it is worked out again at each redraw along
    // with the list.
    QPushButton* elsewhere = pickerChip(assignedElsewhereLabel(hiddenElsewhereCount(m_inputs, m_filter)),
        m_filter.showAssignedElsewhere, m_body);
    elsewhere->setObjectName(QStringLiteral("assignedElsewhereChip"));
    connect(elsewhere, &QPushButton::clicked, this, [this] {
        ShooterPickerFilter next = m_filter;
        next.showAssignedElsewhere = !next.showAssignedElsewhere;
        setFilter(next);
    });
    elsewhereRow->addWidget(elsewhere);
    column->addLayout(elsewhereRow);

    const QList<competition::MovableShooter> visible = visibleShooters(m_inputs, m_filter);
    if (visible.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No shooters match"), m_body);
        none->setObjectName(QStringLiteral("noShootersMatch"));
        // Quiet words that read on the sheet's face, light or dark: the plain grey read at 3.8 : 1 on the
        // light one.
        none->setStyleSheet(shell::quietLabelStyle());
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    } else {
        auto* scroll = new QScrollArea(m_body);
        scroll->setObjectName(QStringLiteral("shooterList"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The list takes at most four tenths of the window's height but its limit never drops
        // below 120: a height of 900 gives 360, while 250 would give 100 and is raised to 120. It
        // is read at each redraw, so a resize counts from the next one.
        const QWidget* top = window();
        const int height = top ? top->height() : 800;
        scroll->setMaximumHeight(std::max(120, height * 4 / 10));
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        for (const competition::MovableShooter& shooter : visible) {
            auto* row = new QPushButton(list);
            row->setObjectName(QStringLiteral("shooterRow"));
            row->setFlat(true);
            // A push button takes its size from its own text and icon, not from a layout placed
            // inside it, so the two lines of text need this height set.
            row->setMinimumHeight(48);
            auto* rowLayout = new QHBoxLayout(row);
            auto* texts = new QVBoxLayout;
            auto* name = new QLabel(shooter.player.name, row);
            name->setObjectName(QStringLiteral("shooterName"));
            name->setStyleSheet(QStringLiteral("font-weight: bold;"));
            texts->addWidget(name);
            auto* subtitle = new QLabel(shooterPickerSubtitle(shooter), row);
            subtitle->setObjectName(QStringLiteral("shooterSubtitle"));
            texts->addWidget(subtitle);
            rowLayout->addLayout(texts, 1);
            // A player without an entry yields an empty list and so a row without event chips.
            for (const EventType type : m_inputs.eventTypesByPlayer.value(shooter.player.id)) {
                rowLayout->addWidget(new EventChip(type, row));
            }
            // The shooter is captured by value because the visible list ends with this method,
            // while the row stays clickable.
            connect(row, &QPushButton::clicked, this, [this, shooter] { pickShooter(shooter); });
            rows->addWidget(row);
        }
        rows->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll);
    }
    m_layout->addWidget(m_body);
}

// Takes the shooter by value, so the coroutine keeps its own copy while it is suspended, even if a
// redraw deletes the row that was clicked.
QCoro::Task<> ShooterPicker::pickShooter(competition::MovableShooter shooter)
{
    // While the event question is open a second click is ignored, so two questions cannot stack
    // up.
    if (m_picking) {
        co_return;
    }
    QPointer<ShooterPicker> self(this);
    const QList<EventType> types = m_inputs.eventTypesByPlayer.value(shooter.player.id);
    std::optional<EventType> eventType;
    // Two or more events need an answer and a single one is taken as it is. With none, the pick
    // goes through with an empty event.
    if (types.size() >= 2) {
        m_picking = true;
        const QString name = shooter.player.name;
        eventType = co_await askWhichEvent(this, name, types);
        // The picker may have been deleted during the question, so no member may be touched before
        // this check.
        if (!self) {
            co_return;
        }
        // Cleared before the answer is looked at, or a dismissed question would leave each later
        // click ignored.
        m_picking = false;
        if (!eventType) {
            co_return;
        }
    } else if (types.size() == 1) {
        eventType = types.first();
    }
    // The sheet can close while the question is open; nothing is stored then.
    if (!m_overlay || m_overlay->isFinished()) {
        co_return;
    }
    m_pick = ShooterPick { shooter, eventType };
    m_overlay->close(true);
}

QCoro::Task<std::optional<ShooterPick>> openShooterPicker(QWidget* context, ShooterPickerInputs inputs)
{
    // Shared between this coroutine and the finished handler, so the result does not depend on how
    // long the picker lives.
    auto picked = std::make_shared<std::optional<ShooterPick>>();
    shell::ModalBuilder builder = [inputs, picked](shell::ModalOverlay* overlay) {
        auto* picker = new ShooterPicker(inputs, overlay);
        // A dismissal finishes without a value and leaves picked empty. The picker is the context
        // object, so the handler cannot run on a deleted one.
        QObject::connect(overlay, &shell::ModalOverlay::finished, picker,
            [picker, picked](const std::optional<QVariant>& value) {
                if (value) {
                    *picked = picker->pick();
                }
            });
        return picker;
    };
    const std::optional<QVariant> answer = co_await shell::showThemedBottomSheet(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return *picked;
}

} // namespace tarvex::range::contest

#include "moc_shooter_picker_sheet.cpp"
