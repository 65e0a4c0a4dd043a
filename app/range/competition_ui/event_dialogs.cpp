/*
 * Builds the forms for adding events and editing one, and turns their answers into records. The
 * choices live in member fields, not in the chips: a tap calls a select or toggle method, which
 * changes a field and then runs refresh() to mark the chips from the fields. The two askFor
 * functions show a form on an overlay and wait; Add or Save closes the overlay with the drafts in
 * a QVariant, which is unpacked there. Saving the result is left to the caller.
 */
#include "range/competition_ui/event_dialogs.h"

#include "competition/competition_labels.h"
#include "range/competition_ui/competition_ui_support.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/button_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/flow_row_layout.h"
#include "shell/ui/readable_text.h"
#include "training/stored_names.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

// A flow of chips, one per value; the chip's object name is prefix + the value's stored name.
template <typename E>
QWidget* chipRow(const QString& prefix, const QList<E>& values, const std::function<QString(E)>& label,
    const std::function<void(E)>& onTap, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // The chips go on in a further line where the dialog's width ends: a grid of five a line made
    // the content wider than the dialog, cutting the last chips of every row off at its edge.
    auto* layout = new shell::FlowRowLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setRowsFromStart(true);
    for (const E value : values) {
        // The object name is the link back to the value: markChips() rebuilds the same prefix plus
        // stored name to find the chip, so both must use one prefix, and prefixes must differ
        // between the rows of a dialog.
        auto* chip = makeButton(prefix + training::valueName(value), label(value), row);
        chip->setCheckable(true);
        // onTap is copied into the connection because the dialogs pass temporaries that are gone
        // once the row is built. Qt has already flipped a checkable chip when clicked arrives, so
        // a handler must end by setting the marks afresh.
        QObject::connect(chip, &QPushButton::clicked, row, [onTap, value] { onTap(value); });
        layout->addWidget(chip);
    }
    return row;
}

// Sets the checked state of a row's chips from the dialog's own choice. It walks the values of the
// type, and one the row offers no chip for is skipped by the null check. setChecked() does not
// emit clicked, so this cannot call back into the tap handlers.
template <typename E>
void markChips(QWidget* root, const QString& prefix, const std::function<bool(E)>& selected)
{
    for (const E value : training::allValues<E>()) {
        if (auto* chip = root->findChild<QPushButton*>(prefix + training::valueName(value))) {
            chip->setChecked(selected(value));
        }
    }
}

// A row where more than one chip may be chosen: a chosen chip also carries the kit's painted check,
// in the words' ink on the chosen chip's orange, so that it reads as ticked and not as the one choice
// of the row (the range machine's fonts draw the check character in colour or as an empty box).
template <typename E>
void markTickedChips(QWidget* root, const QString& prefix, const std::function<QString(E)>& label,
    const std::function<bool(E)>& selected)
{
    markChips<E>(root, prefix, selected);
    for (const E value : training::allValues<E>()) {
        if (auto* chip = root->findChild<QPushButton*>(prefix + training::valueName(value))) {
            chip->setText(shell::literalButtonText(label(value)));
            chip->setIconSize(QSize(16, 16));
            chip->setIcon(selected(value) ? shell::kitIcon(
                              shell::KitIcon::check, shell::readableTextOn(shell::palette::primary), 16)
                                          : QIcon());
        }
    }
}

// The "Rule Set" and "Match Type" rows both event dialogs show.
void addRuleAndMatchRows(QVBoxLayout* layout, QWidget* content,
    const std::function<void(competition::RuleSet)>& onRule,
    const std::function<void(training::MatchMode)>& onMatch)
{
    layout->addWidget(makeLabel(QStringLiteral("ruleHeading"), QStringLiteral("Rule Set"), content, 0, true));
    layout->addWidget(chipRow<competition::RuleSet>(QStringLiteral("rule_"),
        training::allValues<competition::RuleSet>(), competition::ruleSetLabel, onRule, content));
    layout->addWidget(
        makeLabel(QStringLiteral("matchHeading"), QStringLiteral("Match Type"), content, 0, true));
    layout->addWidget(chipRow<training::MatchMode>(QStringLiteral("match_"),
        { training::MatchMode::match40, training::MatchMode::match60 }, competition::matchTypeLabel, onMatch,
        content));
}

QPushButton* closingButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = makeButton(objectName, text, parent);
    button->setFlat(true);
    return button;
}

// A multi-choice group keeps at least one value.
template <typename E> void toggleKeepingOne(QList<E>& chosen, E value)
{
    // With [A] chosen, a tap on B gives [A, B] and a second tap on B takes it out; a tap on A
    // while it stands alone changes nothing. Values are appended only when absent, so the list
    // holds no duplicates, which the size comparison behind "Select All" relies on.
    if (!chosen.contains(value)) {
        chosen.append(value);
    } else if (chosen.size() > 1) {
        chosen.removeAll(value);
    }
}

} // namespace

competition::CompEvent compEventFromDraft(const QString& competitionId, const EventDraft& draft, int index)
{
    competition::CompEvent event = competition::newCompEvent(
        competitionId, draft.eventType, draft.matchType, draft.gender, draft.category, draft.ruleSet);
    // The index keeps ids apart when several drafts become events within the same millisecond:
    // drafts 0 and 1 then end in _0 and _1. Give each draft of a batch its own index.
    event.id
        = QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_') + QString::number(index);
    event.matchNumber = draft.matchNumber;
    event.finalsEnabled = draft.finalsEnabled;
    event.status = competition::CompEventStatus::pending;
    event.createdAt = QDateTime::currentDateTime();
    return event;
}

// The existing events are a snapshot: duplicates are judged against it for as long as the dialog
// is open. The dialog opens with the ISSF rule set, and its match type starts at 40 shots when the
// 40-shot setting is on and at 60 otherwise.
AddEventsDialog::AddEventsDialog(
    QList<competition::CompEvent> existing, bool useIssf40Shot, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_existing(std::move(existing))
    , m_useIssf40Shot(useIssf40Shot)
    , m_matchType(useIssf40Shot ? training::MatchMode::match40 : training::MatchMode::match60)
{
    setObjectName(QStringLiteral("addEventsDialog"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(makeLabel(QStringLiteral("dialogTitle"), QStringLiteral("Add Events"), this, 18, true));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    layout->addWidget(
        makeLabel(QStringLiteral("typeHeading"), QStringLiteral("Event Type"), content, 0, true));
    layout->addWidget(chipRow<training::EventType>(
        QStringLiteral("type_"), training::allValues<training::EventType>(), competition::eventTypeShortCode,
        [this](training::EventType t) { selectEventType(t); }, content));
    addRuleAndMatchRows(
        layout, content, [this](competition::RuleSet r) { selectRuleSet(r); },
        [this](training::MatchMode m) { selectMatchType(m); });
    layout->addWidget(makeLabel(
        QStringLiteral("genderHeading"), QStringLiteral("Gender (select one or both)"), content, 0, true));
    layout->addWidget(chipRow<competition::Gender>(
        QStringLiteral("gender_"), training::allValues<competition::Gender>(), competition::genderLabel,
        [this](competition::Gender g) { toggleGender(g); }, content));
    auto* categoriesHead = new QHBoxLayout;
    categoriesHead->addWidget(
        makeLabel(QStringLiteral("categoryHeading"), QStringLiteral("Categories"), content, 0, true), 1);
    m_allCategories = closingButton(QStringLiteral("allCategories"), QString(), content);
    connect(m_allCategories, &QPushButton::clicked, this, [this] { toggleAllCategories(); });
    categoriesHead->addWidget(m_allCategories);
    layout->addLayout(categoriesHead);
    layout->addWidget(chipRow<competition::ParticipantCategory>(
        QStringLiteral("category_"), training::allValues<competition::ParticipantCategory>(),
        competition::categoryLabel, [this](competition::ParticipantCategory c) { toggleCategory(c); },
        content));
    // No signal is connected: drafts() reads the box when it runs, and neither the count nor the
    // preview lines depend on it.
    m_finals = new QCheckBox(QStringLiteral("Enable Finals"), content);
    m_finals->setObjectName(QStringLiteral("finalsSwitch"));
    layout->addWidget(m_finals);
    m_preview = new QWidget(content);
    m_preview->setObjectName(QStringLiteral("preview"));
    auto* previewLayout = new QVBoxLayout(m_preview);
    m_previewTitle = makeLabel(QStringLiteral("previewTitle"), QString(), m_preview, 0, true);
    m_previewText = makeLabel(QStringLiteral("previewText"), QString(), m_preview);
    previewLayout->addWidget(m_previewTitle);
    previewLayout->addWidget(m_previewText);
    layout->addWidget(m_preview);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = closingButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"), this);
    m_add = makeButton(QStringLiteral("addButton"), QStringLiteral("Add"), this);
    buttons->addWidget(cancel);
    buttons->addWidget(m_add);
    outer->addLayout(buttons);
    if (overlay != nullptr) {
        connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        connect(m_add, &QPushButton::clicked, overlay, [this, overlay] {
            // An empty list is not handed back; the overlay stays open instead. The variant holds
            // a list of EventDraft, the type askForNewEvents() looks for.
            if (newEventCount() > 0) {
                overlay->close(QVariant::fromValue(QList<EventDraft>(drafts())));
            }
        });
    }
    // Has to come last: refresh() uses m_finals, m_allCategories, the preview widgets and m_add,
    // which have no value until they are built above.
    refresh();
}

bool AddEventsDialog::isDuplicateEvent(
    competition::Gender gender, competition::ParticipantCategory category) const
{
    // The match type is left out of the comparison, so an existing 40-shot event also blocks a
    // 60-shot one with the same event type, gender, category and rule set.
    return std::any_of(m_existing.begin(), m_existing.end(), [&](const competition::CompEvent& e) {
        return e.eventType == m_eventType && e.gender == gender && e.participantCategory == category
            && e.ruleSet == m_ruleSet;
    });
}

// Worked out on each call from the current choices, in the order the two lists hold them. Two
// genders and three categories make 6 combinations; if the competition already has one of them, 5
// drafts come back, and if it has all of them the list is empty. The match number starts unset.
QList<EventDraft> AddEventsDialog::drafts() const
{
    QList<EventDraft> drafts;
    for (const competition::Gender gender : m_genders) {
        for (const competition::ParticipantCategory category : m_categories) {
            if (!isDuplicateEvent(gender, category)) {
                drafts.append(EventDraft { m_eventType, m_matchType, gender, category, m_ruleSet,
                    std::nullopt, m_finals->isChecked() });
            }
        }
    }
    return drafts;
}

QStringList AddEventsDialog::previewLines() const
{
    QStringList lines;
    for (const EventDraft& d : drafts()) {
        // Each arg() call fills the lowest-numbered places still open, so the shot count, a number
        // with its own call, must stay between the two pairs of texts.
        lines.append(
            QStringLiteral("  %1 %2 %3 %4 (%5)")
                .arg(competition::genderLabel(d.gender), competition::eventTypeShortCode(d.eventType))
                .arg(competition::shotCountForMatch(d.matchType))
                .arg(competition::categoryLabel(d.category), competition::ruleSetLabel(d.ruleSet)));
    }
    return lines;
}

void AddEventsDialog::selectEventType(training::EventType type)
{
    m_eventType = type;
    refresh();
}

void AddEventsDialog::selectRuleSet(competition::RuleSet ruleSet)
{
    m_ruleSet = ruleSet;
    // Picking a rule set discards the match type chosen before and takes the default for that rule
    // set, even when the same rule set is tapped again. So a caller that sets both must set the
    // rule set first.
    m_matchType = competition::defaultMatchType(ruleSet, m_useIssf40Shot);
    refresh();
}

void AddEventsDialog::selectMatchType(training::MatchMode matchType)
{
    // With RuleSet::nr a 60-shot match is refused. refresh() still runs, because a tap flips the
    // chip before this is called and the marks must fall back to the match type in force.
    if (m_ruleSet == competition::RuleSet::nr && matchType == training::MatchMode::match60) {
        refresh();
        return;
    }
    m_matchType = matchType;
    refresh();
}

void AddEventsDialog::toggleGender(competition::Gender gender)
{
    toggleKeepingOne(m_genders, gender);
    refresh();
}

void AddEventsDialog::toggleCategory(competition::ParticipantCategory category)
{
    toggleKeepingOne(m_categories, category);
    refresh();
}

void AddEventsDialog::toggleAllCategories()
{
    const QList<competition::ParticipantCategory> all
        = training::allValues<competition::ParticipantCategory>();
    // When all are chosen, the choice falls back to open alone, because the group may not become
    // empty. Otherwise the missing ones are appended: with 2 of 5 chosen, 3 are added and the
    // first 2 keep their places in front.
    if (m_categories.size() == all.size()) {
        m_categories = { competition::ParticipantCategory::open };
    } else {
        for (const competition::ParticipantCategory category : all) {
            if (!m_categories.contains(category)) {
                m_categories.append(category);
            }
        }
    }
    refresh();
}

// Brings the chips, the preview and the Add button in line with the fields. The select and toggle
// methods end here even when no field changed, because the tap itself has flipped a chip: tapping
// the only chosen gender unchecks it, and this checks it again.
void AddEventsDialog::refresh()
{
    markChips<training::EventType>(
        this, QStringLiteral("type_"), [this](training::EventType t) { return t == m_eventType; });
    markChips<competition::RuleSet>(
        this, QStringLiteral("rule_"), [this](competition::RuleSet r) { return r == m_ruleSet; });
    markChips<training::MatchMode>(
        this, QStringLiteral("match_"), [this](training::MatchMode m) { return m == m_matchType; });
    markTickedChips<competition::Gender>(this, QStringLiteral("gender_"), competition::genderLabel,
        [this](competition::Gender g) { return m_genders.contains(g); });
    markTickedChips<competition::ParticipantCategory>(this, QStringLiteral("category_"),
        competition::categoryLabel,
        [this](competition::ParticipantCategory c) { return m_categories.contains(c); });
    if (auto* sixty = findChild<QPushButton*>(QStringLiteral("match_match60"))) {
        const bool locked = m_ruleSet == competition::RuleSet::nr;
        sixty->setEnabled(!locked);
        sixty->setStyleSheet(
            locked ? QStringLiteral("QPushButton { color: rgba(128,128,128,77); }") : QString());
    }
    m_allCategories->setText(
        m_categories.size() == int(training::valueCount<competition::ParticipantCategory>())
            ? QStringLiteral("Deselect All")
            : QStringLiteral("Select All"));
    // The count, the preview lines and the answer given on Add all come from drafts(), so the
    // number on the button is the number of drafts handed back. At zero the preview is hidden and
    // Add is disabled and shows no number.
    const int count = newEventCount();
    m_preview->setVisible(count > 0);
    m_previewTitle->setText(QStringLiteral("Will create %1 event%2:").arg(count).arg(count == 1 ? "" : "s"));
    m_previewText->setText(previewLines().join(QLatin1Char('\n')));
    m_add->setEnabled(count > 0);
    m_add->setText(count > 0 ? QStringLiteral("Add %1").arg(count) : QStringLiteral("Add"));
}

// m_event is declared first and so initialised first; the other fields read it and not the
// parameter, which has been moved from. They take the edits while m_event keeps the event as it
// was opened.
EditEventDialog::EditEventDialog(competition::CompEvent event, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
    , m_ruleSet(m_event.ruleSet)
    , m_matchType(m_event.matchType)
    , m_gender(m_event.gender)
    , m_category(m_event.participantCategory)
{
    setObjectName(QStringLiteral("editEventDialog"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(makeLabel(QStringLiteral("dialogTitle"),
        QStringLiteral("Edit ") + competition::eventTypeShortCode(m_event.eventType), this, 18, true));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    layout->addWidget(makeLabel(
        QStringLiteral("matchNumberLabel"), QStringLiteral("Match Number (e.g., OC116, S-19)"), content));
    m_matchNumber = new QLineEdit(m_event.matchNumber.value_or(QString()), content);
    m_matchNumber->setObjectName(QStringLiteral("matchNumberField"));
    layout->addWidget(m_matchNumber);
    addRuleAndMatchRows(
        layout, content, [this](competition::RuleSet r) { selectRuleSet(r); },
        [this](training::MatchMode m) { selectMatchType(m); });
    layout->addWidget(makeLabel(QStringLiteral("genderHeading"), QStringLiteral("Gender"), content, 0, true));
    layout->addWidget(chipRow<competition::Gender>(
        QStringLiteral("gender_"), training::allValues<competition::Gender>(), competition::genderLabel,
        [this](competition::Gender g) { selectGender(g); }, content));
    layout->addWidget(
        makeLabel(QStringLiteral("categoryHeading"), QStringLiteral("Category"), content, 0, true));
    layout->addWidget(chipRow<competition::ParticipantCategory>(
        QStringLiteral("category_"), training::allValues<competition::ParticipantCategory>(),
        competition::categoryLabel, [this](competition::ParticipantCategory c) { selectCategory(c); },
        content));
    m_finals = new QCheckBox(QStringLiteral("Enable Finals"), content);
    m_finals->setObjectName(QStringLiteral("finalsSwitch"));
    m_finals->setChecked(m_event.finalsEnabled);
    layout->addWidget(m_finals);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = closingButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"), this);
    auto* save = makeButton(QStringLiteral("saveButton"), QStringLiteral("Save"), this);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    outer->addLayout(buttons);
    if (overlay != nullptr) {
        connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->dismiss(); });
        connect(save, &QPushButton::clicked, overlay,
            [this, overlay] { overlay->close(QVariant::fromValue(draft())); });
    }
    refresh();
}

EventDraft EditEventDialog::draft() const
{
    // Spaces around the number are dropped and a blank field means none: " S-19 " becomes "S-19",
    // two spaces become no match number. The event type comes from the opened event, as this
    // dialog offers no row for it.
    const QString number = m_matchNumber->text().trimmed();
    return EventDraft { m_event.eventType, m_matchType, m_gender, m_category, m_ruleSet,
        number.isEmpty() ? std::nullopt : std::optional<QString>(number), m_finals->isChecked() };
}

void EditEventDialog::selectRuleSet(competition::RuleSet ruleSet)
{
    m_ruleSet = ruleSet;
    refresh();
}

void EditEventDialog::selectMatchType(training::MatchMode matchType)
{
    m_matchType = matchType;
    refresh();
}

void EditEventDialog::selectGender(competition::Gender gender)
{
    m_gender = gender;
    refresh();
}

void EditEventDialog::selectCategory(competition::ParticipantCategory category)
{
    m_category = category;
    refresh();
}

// Single-choice rows need marking after each tap too: tapping the chosen gender would otherwise
// leave its row with no chip checked. The match number and the finals box are not touched, as they
// keep their own state until draft() reads them.
void EditEventDialog::refresh()
{
    markChips<competition::RuleSet>(
        this, QStringLiteral("rule_"), [this](competition::RuleSet r) { return r == m_ruleSet; });
    markChips<training::MatchMode>(
        this, QStringLiteral("match_"), [this](training::MatchMode m) { return m == m_matchType; });
    markChips<competition::Gender>(
        this, QStringLiteral("gender_"), [this](competition::Gender g) { return g == m_gender; });
    markChips<competition::ParticipantCategory>(this, QStringLiteral("category_"),
        [this](competition::ParticipantCategory c) { return c == m_category; });
}

QCoro::Task<std::optional<QList<EventDraft>>> askForNewEvents(
    QWidget* context, QList<competition::CompEvent> existing, bool useIssf40Shot)
{
    shell::ModalBuilder builder = [existing, useIssf40Shot](shell::ModalOverlay* overlay) {
        return new AddEventsDialog(existing, useIssf40Shot, overlay);
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // No answer and an answer of another type both end as none. A list that does come back from
    // the dialog has at least one draft, because Add closes only with a count above zero.
    if (!answer || !answer->canConvert<QList<EventDraft>>()) {
        co_return std::nullopt;
    }
    co_return answer->value<QList<EventDraft>>();
}

QCoro::Task<std::optional<EventDraft>> askForEventChanges(QWidget* context, competition::CompEvent event)
{
    shell::ModalBuilder builder
        = [event](shell::ModalOverlay* overlay) { return new EditEventDialog(event, overlay); };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Save closes with the draft whether or not anything was changed, so a result does not mean
    // that the event differs.
    if (!answer || !answer->canConvert<EventDraft>()) {
        co_return std::nullopt;
    }
    co_return answer->value<EventDraft>();
}

} // namespace tarvex::range::contest

#include "moc_event_dialogs.cpp"
