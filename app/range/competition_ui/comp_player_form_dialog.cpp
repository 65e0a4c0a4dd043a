/*
 * Shows the form for adding or editing one athlete of a competition and turns it into a
 * PlayerFormResult. The constructor builds the widgets, load() then fetches events and
 * registrations, and the handlers change members and call refresh(), which writes them back to the
 * widgets. The date of birth decides the automatic age category, and that decides which category
 * chips are offered. For a stored athlete, toggling an event type, a category or the para and deaf
 * boxes writes registrations at once through syncRegistrations(), before the form is submitted;
 * the athlete's own fields go back to the caller of askForPlayer() on submit.
 */
#include "range/competition_ui/comp_player_form_dialog.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/flow_row_layout.h"
#include "shell/ui/readable_text.h"
#include "training/stored_names.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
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

// Ages here are differences of calendar years, with month and day left out: someone born in
// December 2010 counts as 15 through the whole of 2025.
int currentYear()
{
    return QDate::currentDate().year();
}

// Blank input counts as no value: a field holding only spaces gives none, not an empty string.
std::optional<QString> optionalText(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The age text as a whole number, none when it does not read as one.
std::optional<int> ageOf(const QString& text)
{
    bool ok = false;
    const int age = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(age) : std::nullopt;
}

// Both ends are included, so 1 and 119 pass while 0, 120 and negative numbers fail.
bool isPlausibleAge(std::optional<int> age)
{
    return age && *age >= 1 && *age <= 119;
}

} // namespace

// The listed cases start at the automatic category and end at open: subYouth gets four choices,
// while junior gets junior and open but not youth. A category without a case of its own is offered
// alone. No automatic category gives an empty list, on which refresh() hides the section.
QList<competition::ParticipantCategory> offeredCategories(std::optional<competition::ParticipantCategory> automatic)
{
    using C = competition::ParticipantCategory;
    if (!automatic) {
        return {};
    }
    switch (*automatic) {
    case C::open:
        return { C::open };
    case C::junior:
        return { C::junior, C::open };
    case C::youth:
        return { C::youth, C::junior, C::open };
    case C::subYouth:
        return { C::subYouth, C::youth, C::junior, C::open };
    case C::masters:
        return { C::masters, C::open };
    case C::seniorMasters:
        return { C::seniorMasters, C::masters, C::open };
    case C::superMasters:
        return { C::superMasters, C::seniorMasters, C::masters, C::open };
    default:
        return { *automatic };
    }
}

// Builds the widgets first and fills them from the state at the end: refresh() writes to most of
// them and finds the event and rule chips by object name, so it cannot run before they exist, and
// a changed name must be changed there too. A stored player's own fields go in here; events,
// registrations and a new player's bib number come through load().
CompPlayerFormDialog::CompPlayerFormDialog(CompetitionUiServices services, QString competitionId,
    std::optional<competition::CompPlayer> player, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_competitionId(std::move(competitionId))
    , m_player(std::move(player))
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("compPlayerFormDialog"));
    const competition::CompPlayer initial = m_player.value_or(competition::CompPlayer {});
    m_isMale = m_player ? initial.isMale : true;
    m_dob = initial.dob;

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(makeLabel(QStringLiteral("dialogTitle"),
        m_player ? QStringLiteral("Edit Player") : QStringLiteral("Add Player"), this, 18, true));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    m_name = field(QStringLiteral("nameField"), QStringLiteral("Name *"), initial.name, column);
    auto* ids = new QHBoxLayout;
    auto* idsLeft = new QVBoxLayout;
    auto* idsRight = new QVBoxLayout;
    m_bib = field(QStringLiteral("bibField"), QStringLiteral("BIB"),
        initial.bibNumber ? QString::number(*initial.bibNumber) : QString(), idsLeft);
    m_nrai = field(QStringLiteral("nraiField"), QStringLiteral("NRAI / Comp No"),
        initial.nraiId.value_or(QString()), idsRight);
    ids->addLayout(idsLeft, 1);
    ids->addLayout(idsRight, 1);
    column->addLayout(ids);

    auto* genderRow = new QHBoxLayout;
    genderRow->addWidget(makeLabel(QStringLiteral("genderLabel"), QStringLiteral("Gender *: "), content));
    m_male = makeButton(QStringLiteral("maleChip"), QStringLiteral("Male"), content);
    m_female = makeButton(QStringLiteral("femaleChip"), QStringLiteral("Female"), content);
    // The two chips form no button group. A click can switch a checkable chip off by itself, and
    // the refresh() in its handler then sets both from m_isMale, so exactly one is on.
    for (QPushButton* chip : { m_male, m_female }) {
        chip->setCheckable(true);
        genderRow->addWidget(chip);
    }
    genderRow->addStretch(1);
    connect(m_male, &QPushButton::clicked, this, [this] {
        m_isMale = true;
        refresh();
    });
    connect(m_female, &QPushButton::clicked, this, [this] {
        m_isMale = false;
        refresh();
    });
    column->addLayout(genderRow);

    auto* dobRow = new QHBoxLayout;
    m_dobBox = makeButton(QStringLiteral("dobBox"), QString(), content);
    connect(m_dobBox, &QPushButton::clicked, this, [this] { pickDateOfBirth(); });
    dobRow->addWidget(m_dobBox, 3);
    auto* ageColumn = new QVBoxLayout;
    m_age = field(QStringLiteral("ageField"), QStringLiteral("Age *"), QString(), ageColumn);
    m_age->setInputMethodHints(Qt::ImhDigitsOnly);
    dobRow->addLayout(ageColumn, 2);
    column->addLayout(dobRow);
    m_autoBox = makeLabel(QStringLiteral("autoCategoryBox"), QString(), content);
    m_autoBox->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,107,53,40); padding: 6px; }"));
    column->addWidget(m_autoBox);

    m_club = field(QStringLiteral("clubField"), QStringLiteral("Club / Academy"),
        initial.club.value_or(QString()), column);
    m_district = field(QStringLiteral("districtField"), QStringLiteral("District"),
        initial.district.value_or(QString()), column);
    m_state = field(
        QStringLiteral("stateField"), QStringLiteral("State"), initial.state.value_or(QString()), column);
    m_mobile = field(
        QStringLiteral("mobileField"), QStringLiteral("Mobile"), initial.mobile.value_or(QString()), column);
    m_email = field(
        QStringLiteral("emailField"), QStringLiteral("Email"), initial.email.value_or(QString()), column);

    auto* flags = new QHBoxLayout;
    m_para = new QCheckBox(QStringLiteral("Para"), content);
    m_para->setObjectName(QStringLiteral("paraBox"));
    m_para->setChecked(initial.isPara);
    m_deaf = new QCheckBox(QStringLiteral("Deaf"), content);
    m_deaf->setObjectName(QStringLiteral("deafBox"));
    m_deaf->setChecked(initial.isDeaf);
    // setChecked() does not raise clicked, so setPara() and setDeaf() can set their boxes without
    // being called again.
    connect(m_para, &QCheckBox::clicked, this, [this](bool on) { setPara(on); });
    connect(m_deaf, &QCheckBox::clicked, this, [this](bool on) { setDeaf(on); });
    flags->addWidget(m_para);
    flags->addWidget(m_deaf);
    flags->addStretch(1);
    column->addLayout(flags);

    column->addWidget(makeLabel(QStringLiteral("eventsHeading"), QStringLiteral("Events"), content, 0, true));
    for (const int distance : { 10, 25, 50 }) {
        auto* row = new QHBoxLayout;
        row->addWidget(
            makeLabel(QStringLiteral("distanceLabel"), QStringLiteral("%1m").arg(distance), content), 0,
            Qt::AlignTop);
        // The chips go on in a further line where the dialog's width ends: in one line the 10 m
        // ones made the form wider than the dialog, cutting its fields off at the right.
        auto* chipRow = new QWidget(content);
        chipRow->setObjectName(QStringLiteral("eventTypeChips"));
        auto* chips = new shell::FlowRowLayout(chipRow);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->setRowsFromStart(true);
        // Each event type lands in the row of its own distance; one whose distance is not 10, 25
        // or 50 would get no chip.
        for (const training::EventType type : training::allValues<training::EventType>()) {
            if (competition::eventDistance(type) != distance) {
                continue;
            }
            auto* chip = makeButton(QStringLiteral("eventType_") + training::valueName(type),
                competition::disciplineLabel(type), chipRow);
            chip->setCheckable(true);
            connect(chip, &QPushButton::clicked, this, [this, type] { toggleEventType(type); });
            chips->addWidget(chip);
        }
        row->addWidget(chipRow, 1);
        column->addLayout(row);
    }
    m_hint = makeLabel(QStringLiteral("categoryHint"), QString(), content);
    column->addWidget(m_hint, 0, Qt::AlignLeft);

    column->addWidget(makeLabel(QStringLiteral("ruleHeading"), QStringLiteral("Rule Set"), content, 0, true));
    auto* rules = new QHBoxLayout;
    for (const auto& [value, label] : { std::pair { "issf", "ISSF" }, std::pair { "nr", "NR" } }) {
        auto* chip = makeButton(
            QStringLiteral("rule_") + QString::fromLatin1(value), QString::fromLatin1(label), content);
        chip->setCheckable(true);
        connect(chip, &QPushButton::clicked, this, [this, v = QString::fromLatin1(value)] {
            m_ruleSet = v;
            refresh();
        });
        rules->addWidget(chip);
    }
    rules->addStretch(1);
    column->addLayout(rules);

    m_categorySection = new QWidget(content);
    m_categorySection->setObjectName(QStringLiteral("categoriesSection"));
    auto* categoryLayout = new QVBoxLayout(m_categorySection);
    auto* categoryHead = new QHBoxLayout;
    categoryHead->addWidget(makeLabel(QStringLiteral("categoriesHeading"), QStringLiteral("Categories"),
                                m_categorySection, 0, true),
        1);
    m_categoryCount = makeLabel(QStringLiteral("categoriesCount"), QString(), m_categorySection);
    categoryHead->addWidget(m_categoryCount);
    categoryLayout->addLayout(categoryHead);
    m_categoryChips = new QWidget(m_categorySection);
    auto* categoryFlow = new shell::FlowRowLayout(m_categoryChips);
    categoryFlow->setContentsMargins(0, 0, 0, 0);
    categoryFlow->setRowsFromStart(true);
    categoryLayout->addWidget(m_categoryChips);
    m_lockedLine = makeLabel(QStringLiteral("lockedLine"), QString(), m_categorySection);
    categoryLayout->addWidget(m_lockedLine);
    column->addWidget(m_categorySection);

    m_registrationSection = new QWidget(content);
    m_registrationSection->setObjectName(QStringLiteral("registrationsSection"));
    auto* registrationLayout = new QVBoxLayout(m_registrationSection);
    auto* registrationHead = new QHBoxLayout;
    registrationHead->addWidget(makeLabel(QStringLiteral("registrationsHeading"),
                                    QStringLiteral("Event Registrations"), m_registrationSection, 0, true),
        1);
    m_registrationCount = makeLabel(QStringLiteral("registrationsCount"), QString(), m_registrationSection);
    registrationHead->addWidget(m_registrationCount);
    registrationLayout->addLayout(registrationHead);
    m_registrationRows = new QVBoxLayout;
    registrationLayout->addLayout(m_registrationRows);
    column->addWidget(m_registrationSection);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = makeButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"), this);
    cancel->setFlat(true);
    auto* submit = makeButton(
        QStringLiteral("submitButton"), m_player ? QStringLiteral("Save") : QStringLiteral("Add"), this);
    buttons->addWidget(cancel);
    buttons->addWidget(submit);
    outer->addLayout(buttons);
    // The buttons act through the overlay, so without one they stay unconnected. A form that
    // submitPlayerForm() refuses leaves the dialog open with its entries; an accepted one travels
    // as a QVariant in the overlay's answer, which askForPlayer() unpacks.
    if (m_overlay != nullptr) {
        connect(cancel, &QPushButton::clicked, m_overlay, [this] { m_overlay->dismiss(); });
        connect(submit, &QPushButton::clicked, m_overlay, [this] {
            if (std::optional<PlayerFormResult> result = submitPlayerForm()) {
                m_overlay->close(QVariant::fromValue(*result));
            }
        });
    }

    // A known date of birth gives both the age text and the automatic category: born in 2008 and
    // opened in 2025, the field reads 17.
    if (m_dob) {
        m_age->setText(QString::number(currentYear() - m_dob->date().year()));
        recalculateCategory();
    }
    // textEdited is raised by typing and not by setText(), so an age written by the code does not
    // come back through applyAgeText().
    connect(m_age, &QLineEdit::textEdited, this, [this] { applyAgeText(); });
    refresh();
    load();
}

// The object name serves twice, nameField giving the label nameFieldLabel, and the label text is
// also the placeholder. Both widgets start as children of the dialog because the layout may not
// belong to a widget yet, as with the bib column; Qt gives them their final parent once the layout
// is placed.
QLineEdit* CompPlayerFormDialog::field(
    const QString& objectName, const QString& label, const QString& text, QVBoxLayout* into)
{
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(label);
    into->addWidget(makeLabel(objectName + QStringLiteral("Label"), label, this));
    into->addWidget(edit);
    return edit;
}

// Fetches what the form needs from the repository. The dialog can be closed during a wait, so self
// is tested after each one before a member is touched. Events and registrations stay in locals
// until the last wait is over, so refresh() does not see one without the other.
QCoro::Task<> CompPlayerFormDialog::load()
{
    QPointer<CompPlayerFormDialog> self(this);
    competition::CompetitionRepository& repository = *m_services.repository;
    if (!m_player) {
        const int bib = co_await repository.getNextBibNumber(m_competitionId);
        if (!self) {
            co_return;
        }
        m_bib->setText(QString::number(bib));
    }
    QList<competition::CompEvent> events = co_await repository.getCompEvents(m_competitionId);
    if (!self) {
        co_return;
    }
    QSet<QString> registered;
    if (m_player) {
        const QList<competition::CompRegistration> registrations = co_await repository.getRegistrations(m_competitionId);
        if (!self) {
            co_return;
        }
        for (const competition::CompRegistration& registration : registrations) {
            if (registration.playerId == m_player->id) {
                registered.insert(registration.compEventId);
            }
        }
        // The form's ticks are worked back from the events the athlete is registered for. Two
        // events of one type in different categories give one type and two categories, as neither
        // list takes duplicates.
        for (const competition::CompEvent& event : events) {
            if (!registered.contains(event.id)) {
                continue;
            }
            if (!m_eventTypes.contains(event.eventType)) {
                m_eventTypes.append(event.eventType);
            }
            const competition::ParticipantCategory c = event.participantCategory;
            if (c != competition::ParticipantCategory::para && c != competition::ParticipantCategory::deaf
                && c != competition::ParticipantCategory::services && !m_categories.contains(c)) {
                m_categories.append(c);
            }
        }
    }
    // A new athlete starts on the rule set that every event of the competition uses: a default
    // that no event has would leave the athlete registered to nothing.
    if (!m_player && !events.isEmpty()
        && std::all_of(events.cbegin(), events.cend(),
            [&](const competition::CompEvent& event) { return event.ruleSet == events.first().ruleSet; })) {
        m_ruleSet = training::valueName(events.first().ruleSet);
    }
    // Both lists must be in place before m_loading goes false, since that is what lets refresh()
    // show the registrations. The signal comes last, when the widgets already show the loaded
    // state.
    m_events = std::move(events);
    m_registered = std::move(registered);
    m_loading = false;
    refresh();
    Q_EMIT loaded();
}

// Turns a typed age into a date of birth, from which the category is then worked out. Text that is
// no number from 1 to 119 drops the automatic category, which hides its box and the category
// chips.
void CompPlayerFormDialog::applyAgeText()
{
    const std::optional<int> age = ageOf(m_age->text());
    if (!isPlausibleAge(age)) {
        m_automatic.reset();
        refresh();
        return;
    }
    const int year = currentYear() - *age;
    // A known date survives when its year already fits: in 2025, with 14 May 2010 set, typing 15
    // keeps the day, while typing 16 puts 1 January 2009 in its place.
    if (!m_dob || m_dob->date().year() != year) {
        m_dob = QDateTime(QDate(year, 1, 1), QTime(0, 0));
    }
    recalculateCategory();
}

// Sets m_automatic from the year of birth and makes sure that category is ticked; toggleCategory()
// then keeps it from being taken away. Both ways out call refresh(), so callers need not.
void CompPlayerFormDialog::recalculateCategory()
{
    if (!m_dob) {
        m_automatic.reset();
        refresh();
        return;
    }
    m_automatic = competition::categoryForAge(currentYear() - m_dob->date().year());
    if (!m_categories.contains(*m_automatic)) {
        m_categories.append(*m_automatic);
    }
    refresh();
}

QString CompPlayerFormDialog::autoCategoryHintText() const
{
    if (!m_dob) {
        return QStringLiteral("Add DOB for automatic category");
    }
    const int age = currentYear() - m_dob->date().year();
    return QStringLiteral("%1 (age %2)").arg(competition::categoryLabel(competition::categoryForAge(age))).arg(age);
}

// Nothing in here waits with co_await, so it runs through within the click. Writing the age text
// does not start applyAgeText(), which is why the category is recalculated here by hand.
QCoro::Task<> CompPlayerFormDialog::pickDateOfBirth()
{
    const QDate initial = m_dob ? m_dob->date() : QDate(2005, 1, 1);
    const std::optional<QDate> picked = m_services.actions->pickDate(
        QStringLiteral("Date of Birth"), QDate(1940, 1, 1), QDate::currentDate(), initial);
    if (!picked) {
        co_return;
    }
    m_dob = QDateTime(*picked, QTime(0, 0));
    m_age->setText(QString::number(currentYear() - picked->year()));
    recalculateCategory();
}

// m_eventTypes keeps each type once, in the order of ticking. The list changes first, refresh()
// sets the chip from it, and syncRegistrations() then writes the outcome for a stored athlete.
void CompPlayerFormDialog::toggleEventType(training::EventType type)
{
    if (m_eventTypes.contains(type)) {
        m_eventTypes.removeAll(type);
    } else {
        m_eventTypes.append(type);
    }
    refresh();
    syncRegistrations();
}

void CompPlayerFormDialog::toggleCategory(competition::ParticipantCategory category)
{
    // The click has already switched the checkable chip off, so refresh() must run to show it
    // ticked again although the list is unchanged.
    if (m_automatic && category == *m_automatic) {
        refresh();
        return;
    }
    if (m_categories.contains(category)) {
        m_categories.removeAll(category);
    } else {
        m_categories.append(category);
    }
    refresh();
    syncRegistrations();
}

// While the box is on, refresh() hides the category chips but m_categories keeps its entries, so
// the ticks are back once para and deaf are both off. After a click the box is already in the
// given state; setChecked() matters for a direct call.
void CompPlayerFormDialog::setPara(bool on)
{
    m_para->setChecked(on);
    refresh();
    syncRegistrations();
}

void CompPlayerFormDialog::setDeaf(bool on)
{
    m_deaf->setChecked(on);
    refresh();
    syncRegistrations();
}

// Brings the stored registrations in line with the ticks. A new athlete is left out, having no
// stored id to register yet. m_syncing lets one run through at a time, as two at once would both
// start from the same m_registered and could write the same change twice.
QCoro::Task<> CompPlayerFormDialog::syncRegistrations()
{
    if (!m_player || m_syncing) {
        co_return;
    }
    QPointer<CompPlayerFormDialog> self(this);
    m_syncing = true;
    const competition::Gender gender = m_isMale ? competition::Gender::men : competition::Gender::women;
    QStringList wanted;
    // An event is wanted when its type, category and gender all match. Two types with one category
    // and the para box ticked make four pairs to look up; a pair that no event has adds nothing.
    const auto want = [&](training::EventType type, competition::ParticipantCategory category) {
        for (const competition::CompEvent& event : m_events) {
            if (event.eventType == type && event.participantCategory == category && event.gender == gender
                && !wanted.contains(event.id)) {
                wanted.append(event.id);
            }
        }
    };
    for (const training::EventType type : m_eventTypes) {
        for (const competition::ParticipantCategory category : m_categories) {
            want(type, category);
        }
        if (m_para->isChecked()) {
            want(type, competition::ParticipantCategory::para);
        }
        if (m_deaf->isChecked()) {
            want(type, competition::ParticipantCategory::deaf);
        }
    }
    // These copies are taken before the first wait. The dialog may be gone by the time a write
    // finishes, and the loops below then carry on with locals alone, so closing the dialog does
    // not cut the run short.
    const QSet<QString> previous = m_registered;
    const QString playerId = m_player->id;
    const QString competitionId = m_competitionId;
    const auto repository = m_services.repository;
    // Only differences are written. With A and B registered and B and C wanted, C is added, then A
    // is removed, and B is left as it is.
    for (const QString& eventId : wanted) {
        if (!previous.contains(eventId)) {
            const competition::CompRegistration registration { std::nullopt, competitionId, eventId, playerId,
                QDateTime::currentDateTime() };
            co_await repository->registerPlayer(registration);
        }
    }
    for (const QString& eventId : previous) {
        if (!wanted.contains(eventId)) {
            co_await repository->unregisterPlayer(eventId, playerId);
        }
    }
    if (!self) {
        co_return;
    }
    m_registered = QSet<QString>(wanted.begin(), wanted.end());
    m_syncing = false;
    refresh();
}

// Checks the fields and builds the record without storing or closing anything; none means the form
// was refused. A missing name is refused without a message, the other cases with a snack. A stored
// athlete may be saved with no event type ticked, a new one may not.
std::optional<PlayerFormResult> CompPlayerFormDialog::submitPlayerForm()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    if (!m_player && m_eventTypes.isEmpty()) {
        showSnack(this, QStringLiteral("Please select at least one event"), snackColours::failure);
        return std::nullopt;
    }
    std::optional<QDateTime> dob = m_dob;
    if (!dob) {
        const std::optional<int> age = ageOf(m_age->text());
        if (!isPlausibleAge(age)) {
            showSnack(this, QStringLiteral("Please set Date of Birth or enter Age"), snackColours::failure);
            return std::nullopt;
        }
        // Typing a valid age sets m_dob already, so this serves an age put in by setText(). Age 15
        // in 2025 becomes 1 January 2010.
        dob = QDateTime(QDate(currentYear() - *age, 1, 1), QTime(0, 0));
    }
    // Built from the form, so a field emptied here is stored as none.
    competition::CompPlayer player = m_player ? *m_player : competition::newCompPlayer(m_competitionId, name);
    player.name = name;
    player.dob = dob;
    player.isMale = m_isMale;
    player.isPara = m_para->isChecked();
    player.isDeaf = m_deaf->isChecked();
    player.club = optionalText(m_club);
    player.district = optionalText(m_district);
    player.state = optionalText(m_state);
    player.nraiId = optionalText(m_nrai);
    player.mobile = optionalText(m_mobile);
    player.email = optionalText(m_email);
    // A bib that is empty or no whole number, such as 12a, is stored as none and does not stop the
    // form.
    bool ok = false;
    const int bib = m_bib->text().trimmed().toInt(&ok);
    player.bibNumber = ok ? std::optional<int>(bib) : std::nullopt;
    return PlayerFormResult { player, m_eventTypes, m_ruleSet };
}

// Writes the state into the widgets, so handlers change members and leave the display to this.
// Para and deaf are the exception: their boxes hold the state and are read here. It also runs
// before load() has finished, when m_loading keeps the registrations hidden. Setting a chip here
// raises no clicked, so no handler is started in turn.
void CompPlayerFormDialog::refresh()
{
    m_male->setChecked(m_isMale);
    m_female->setChecked(!m_isMale);
    m_dobBox->setText(
        m_dob ? QStringLiteral("DOB: ") + formatDayMonthYear(*m_dob) : QStringLiteral("Tap to set DOB *"));
    m_autoBox->setVisible(m_automatic.has_value());
    if (m_automatic) {
        m_autoBox->setText(QStringLiteral("NRAI Category: ") + competition::categoryLabel(*m_automatic));
    }
    for (const training::EventType type : training::allValues<training::EventType>()) {
        if (auto* chip = findChild<QPushButton*>(QStringLiteral("eventType_") + training::valueName(type))) {
            chip->setChecked(m_eventTypes.contains(type));
        }
    }
    m_hint->setText(autoCategoryHintText());
    // With a date of birth the hint is a chip ringed in orange; without one, quiet words.
    m_hint->setStyleSheet(m_dob
            ? QStringLiteral("QLabel { border: 1px solid %1; border-radius: 10px; padding: 2px 8px; }")
                  .arg(shell::palette::primary.name())
            : shell::quietLabelStyle());
    for (const char* value : { "issf", "nr" }) {
        if (auto* chip = findChild<QPushButton*>(QStringLiteral("rule_") + QString::fromLatin1(value))) {
            chip->setChecked(m_ruleSet == QLatin1String(value));
        }
    }
    // Para or deaf sets the age categories aside: the empty list hides the section and makes no
    // chips.
    const QList<competition::ParticipantCategory> offered = m_para->isChecked() || m_deaf->isChecked()
        ? QList<competition::ParticipantCategory> {}
        : offeredCategories(m_automatic);
    m_categorySection->setVisible(!offered.isEmpty());
    m_categoryCount->setText(
        m_categories.isEmpty() ? QString() : QStringLiteral("%1 selected").arg(m_categories.size()));
    QLayout* chips = m_categoryChips->layout();
    // A chip may be the sender of the click that got here.
    while (QLayoutItem* item = chips->takeAt(0)) {
        retire(item->widget());
        // takeAt() hands the item to the caller, and deleting the item leaves its widget alone, so
        // the two are dealt with separately.
        delete item;
    }
    for (const competition::ParticipantCategory category : offered) {
        auto* chip = makeButton(QStringLiteral("category_") + training::valueName(category),
            competition::categoryLabel(category), m_categoryChips);
        chip->setCheckable(true);
        chip->setChecked(m_categories.contains(category));
        const bool locked = m_automatic && category == *m_automatic;
        // The locked chip can still be clicked; toggleCategory() is what turns the change down.
        if (locked) {
            // Bold on the orange itself, in the words that read there: orange words on the checked
            // chip's own fill could not be read.
            chip->setStyleSheet(shell::filledButtonStyle(shell::palette::primary)
                + QStringLiteral(" QPushButton { font-weight: bold; }"));
            chip->setProperty("locked", true);
        }
        connect(chip, &QPushButton::clicked, this, [this, category] { toggleCategory(category); });
        chips->addWidget(chip);
    }
    m_lockedLine->setText(m_automatic
            ? competition::categoryLabel(*m_automatic) + QStringLiteral(" is your age category (locked)")
            : QString());
    m_registrationSection->setVisible(m_player.has_value() && !m_loading);
    if (m_player && !m_loading) {
        rebuildRegistrations();
    }
}

void CompPlayerFormDialog::rebuildRegistrations()
{
    // Counts the registered events alone, while the rows below list all events of the competition.
    m_registrationCount->setText(QStringLiteral("%1 events").arg(m_registered.size()));
    while (QLayoutItem* item = m_registrationRows->takeAt(0)) {
        // Deleted at once, unlike the category chips: this form connects no click to these rows,
        // so none can be the sender of one still being handled.
        delete item->widget();
        delete item;
    }
    if (m_events.isEmpty()) {
        m_registrationRows->addWidget(makeLabel(QStringLiteral("noEvents"),
            QStringLiteral("No events in this competition"), m_registrationSection));
        return;
    }
    for (const competition::CompEvent& event : m_events) {
        const bool registered = m_registered.contains(event.id);
        // One arg() call with all five texts fills them in a single pass, so a match number that
        // itself holds %2 is not filled in again. An event without a match number shows a dash.
        const QString text
            = QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(event.matchNumber.value_or(QStringLiteral("—")), competition::eventTypeShortCode(event.eventType),
                      event.gender == competition::Gender::men ? QStringLiteral("M") : QStringLiteral("W"),
                      competition::categoryShortLabel(event.participantCategory), competition::ruleSetLabel(event.ruleSet));
        const QColor ink = registered ? QColor(0x4C, 0xAF, 0x50) : QColor(0x8B, 0x94, 0x9E);
        auto* row = new QWidget(m_registrationSection);
        row->setObjectName(QStringLiteral("registrationRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // A registered event leads with the kit's painted check: the range machine's fonts draw the
        // check character in colour or as an empty box. An open one keeps its plain ring.
        line->addWidget(registered
                ? makeSignLabel(QStringLiteral("registrationMark"), shell::KitIcon::check, row, 16, ink)
                : makeLabel(
                    QStringLiteral("registrationMark"), QStringLiteral("\u25CB"), row, 0, false, ink));
        auto* words = makeLabel(QStringLiteral("registration_") + event.id, text, row, 0, false, ink);
        words->setProperty("registered", registered);
        line->addWidget(words, 1);
        m_registrationRows->addWidget(row);
    }
}

// The arguments are taken by value, as the coroutine goes on after the caller's own variables may
// have ended. The builder copies them again for the same reason.
QCoro::Task<std::optional<PlayerFormResult>> askForPlayer(
    QWidget* context, CompetitionUiServices services, QString competitionId, std::optional<competition::CompPlayer> player)
{
    shell::ModalBuilder builder = [services, competitionId, player](shell::ModalOverlay* overlay) {
        return new CompPlayerFormDialog(services, competitionId, player, overlay);
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Covers both a dismissed dialog and an answer of some other type. The test has to come before
    // value(), which would return a default-made result for a type it cannot convert.
    if (!answer || !answer->canConvert<PlayerFormResult>()) {
        co_return std::nullopt;
    }
    co_return answer->value<PlayerFormResult>();
}

} // namespace tarvex::range::contest

#include "moc_comp_player_form_dialog.cpp"
