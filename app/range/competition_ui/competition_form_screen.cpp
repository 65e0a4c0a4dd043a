/*
 * Builds the form that creates or edits a competition, and the row-per-name editor it uses for
 * officials. The stored record, or a default one, fills the widgets once; from then on dates, logo
 * and official names live in members that handlers update, while the other values stay in their
 * widgets. Saving checks the input, gathers both sources into one record, awaits the repository
 * and only then publishes. A new competition goes on to the event wizard before the form finishes,
 * whereas an edit finishes at once. Handlers that change a date or the logo must call the matching
 * refresh, since nothing else redraws those buttons.
 */
#include "range/competition_ui/competition_form_screen.h"

#include "competition/competition_labels.h"
#include "competition/competition_publishing.h"
#include "competition/competition_repository.h"
#include "platform/paths.h"
#include "range/competition_ui/event_setup_wizard.h"
#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include "platform/debug_log.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

// Optional text is stored without outer spaces, and a field left blank is stored as absent and not
// as an empty string: "  Delhi " gives "Delhi", "   " gives no value.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString decimalLineText(bool on)
{
    return on ? QStringLiteral("ON — National/International level (0.0-10.9)")
              : QStringLiteral("OFF — State level (integer 0-10)");
}

// The format the competition's events are made with. Below national level they are NR matches of
// 40 shots whatever the switch says; it then decides only for ISSF events added by hand.
QString issf40LineText(competition::CompetitionLevel level, bool on)
{
    // The switch wins over the level: once it is on, the level no longer affects the text. The two
    // returns below are reached only with the switch off.
    if (on) {
        return QStringLiteral("M40 — 40 shots, 4 series (state level)");
    }
    if (competition::ruleSetForLevel(level) == competition::RuleSet::nr) {
        return QStringLiteral(
            "M40 — 40 shots, 4 series (%1 level, NR) · ISSF events: M60 — 60 shots, 6 series")
            .arg(competition::competitionLevelLabel(level));
    }
    return QStringLiteral("M60 — 60 shots, 6 series (default)");
}

QLineEdit* formField(const QString& objectName, const QString& hint, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    return field;
}

} // namespace

// The prefix builds the object names, so "jury" gives "juryEditor", "juryAdd" and "juryField", and
// two editors on one form stay apart. Stored names are all given a row, even beyond kMaxFields;
// the limit applies only to adding more.
OfficialNamesEditor::OfficialNamesEditor(const QString& prefix, const QString& title, const QString& help,
    const QString& hint, const QString& addLabel, const QStringList& names, QWidget* parent)
    : QWidget(parent)
    , m_prefix(prefix)
    , m_hint(hint)
    , m_rows(new QVBoxLayout)
    , m_add(makeButton(prefix + QStringLiteral("Add"), addLabel, this))
{
    setObjectName(prefix + QStringLiteral("Editor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeLabel(prefix + QStringLiteral("Title"), title, this, 0, true));
    auto* helpLabel = makeLabel(prefix + QStringLiteral("Help"), help, this);
    helpLabel->setWordWrap(true);
    layout->addWidget(helpLabel);
    // The row layout is created without an owner and belongs to this widget from here on. Its
    // place above the button keeps later rows above it too.
    layout->addLayout(m_rows);
    layout->addWidget(m_add, 0, Qt::AlignLeft);
    for (const QString& name : names) {
        addField(name);
    }
    // The editor keeps at least one row, so there is a place to type when the list is empty.
    // names() skips blank rows, so this one never reaches the record.
    if (m_fields.isEmpty()) {
        addField(QString());
    }
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_fields.size() < kMaxFields) {
            addField(QString());
            refresh();
        }
    });
    refresh();
}

// Reads the rows in display order, trimmed and without blanks: "A. Rao ", "" and "B. Sen" give two
// names. Duplicates are kept.
QStringList OfficialNamesEditor::names() const
{
    QStringList names;
    for (const QLineEdit* field : m_fields) {
        const QString name = field->text().trimmed();
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

// Adds one row and does not announce it: the text is set before the signal is connected. A caller
// that changes the number of rows must call refresh() itself.
void OfficialNamesEditor::addField(const QString& text)
{
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* field = formField(m_prefix + QStringLiteral("Field"), m_hint, text, row);
    field->setMaxLength(kMaxLength);
    auto* remove = makeButton(m_prefix + QStringLiteral("Remove"), QStringLiteral("Remove"), row);
    rowLayout->addWidget(field, 1);
    rowLayout->addWidget(remove);
    m_rows->addWidget(row);
    m_fields.append(field);
    connect(field, &QLineEdit::textChanged, this, [this] { Q_EMIT namesChanged(names()); });
    // The position is looked up at the click and not captured, because removing an earlier row
    // shifts the later ones. With three rows, removing the first moves the third from index 2 to
    // 1.
    connect(
        remove, &QPushButton::clicked, this, [this, field] { removeField(int(m_fields.indexOf(field))); });
}

void OfficialNamesEditor::removeField(int index)
{
    if (index < 0 || index >= m_fields.size()) {
        return;
    }
    // The field leaves the list first, so names() no longer counts it while its row still exists.
    QLineEdit* field = m_fields.takeAt(index);
    QWidget* row = field->parentWidget();
    m_rows->removeWidget(row);
    // The click that leads here comes from a button inside this row, so the row must outlive the
    // handler; deleteLater() destroys it once control is back in the event loop.
    row->deleteLater();
    if (m_fields.isEmpty()) {
        addField(QString());
    }
    refresh();
    // Removing a row triggers no textChanged, so the owner has to be told here or it would keep
    // the removed name.
    Q_EMIT namesChanged(names());
}

// Must run after each change in the number of rows: it hides the button at kMaxFields and brings
// it back when a removal drops below that.
void OfficialNamesEditor::refresh()
{
    m_add->setVisible(m_fields.size() < kMaxFields);
}

// Lower bound for both date pickers. It must not be later than lastPickableDate(), since
// std::clamp needs its bounds in order.
QDate CompetitionFormScreen::firstPickableDate()
{
    return QDate(2024, 1, 1);
}

QDate CompetitionFormScreen::lastPickableDate()
{
    return QDate(2030, 1, 1);
}

// Whether m_editing holds a value decides between edit and create, here and again when saving. The
// title reads the member because the parameter has already been moved from, which requires
// m_editing to be declared before m_bar.
CompetitionFormScreen::CompetitionFormScreen(
    CompetitionUiServices services, std::optional<competition::Competition> editing, QWidget* parent)
    : CompetitionResultScreen(parent)
    , m_services(std::move(services))
    , m_editing(std::move(editing))
    , m_bar(new CompetitionTitleBar(
          m_editing ? QStringLiteral("Edit Competition") : QStringLiteral("Create Competition"), this))
{
    setObjectName(QStringLiteral("competitionFormScreen"));
    const competition::Competition initial = m_editing.value_or(competition::Competition {});
    // A new competition starts at the current moment, time of day included; a date chosen in the
    // picker is set to midnight instead.
    m_start = m_editing ? initial.startDate : QDateTime::currentDateTime();
    m_end = m_editing ? initial.endDate : std::nullopt;
    m_logo = m_editing ? initial.logoPath : std::nullopt;
    m_rangeOfficers = initial.rangeOfficers;
    m_jury = initial.juryMembers;

    auto* layout = layOutScreen(this, m_bar);
    m_save = makeButton(QStringLiteral("saveButton"), QStringLiteral("SAVE"), m_bar);
    m_save->setFlat(true);
    m_bar->addWidget(m_save);
    m_savingIndicator = new QProgressBar;
    m_savingIndicator->setObjectName(QStringLiteral("savingIndicator"));
    // Equal bounds turn the bar into a busy indicator with no percentage.
    m_savingIndicator->setRange(0, 0);
    m_savingIndicator->setMaximumWidth(40);
    m_bar->addWidget(m_savingIndicator);
    m_savingIndicator->hide();
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle,
    // which is why saveCompetition() guards against the form being destroyed meanwhile.
    connect(m_save, &QPushButton::clicked, this, [this] { saveCompetition(); });

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    scroll->setWidget(form);
    layout->addWidget(scroll, 1);

    m_logoBox = makeButton(QStringLiteral("logoBox"), QString(), form);
    m_logoBox->setFixedSize(100, 100);
    // The buttons' usual side padding leaves "Add Logo" too little of the 100 px square.
    m_logoBox->setStyleSheet(QStringLiteral("QPushButton { padding: 4px; }"));
    m_logoBox->setToolTip(QStringLiteral("Add Logo"));
    // The kit's painted camera over the words, in their ink on the button's orange: the range
    // machine's fonts draw the camera character in colour or as an empty box, and beside the words
    // it leaves them too little of the square.
    m_addLogoFace = new QWidget(m_logoBox);
    m_addLogoFace->setObjectName(QStringLiteral("addLogoFace"));
    // The face covers the button, so clicks have to pass through it to reach the button beneath.
    m_addLogoFace->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On the button's face: the theme gives every widget the page's dark ground.
    m_addLogoFace->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* face = new QVBoxLayout(m_addLogoFace);
    face->setContentsMargins(0, 0, 0, 0);
    face->setSpacing(2);
    const QColor ink = shell::readableTextOn(shell::palette::primary);
    face->addStretch(1);
    face->addWidget(
        makeSignLabel(QStringLiteral("addLogoSign"), shell::KitIcon::camera, m_addLogoFace, 24, ink), 0,
        Qt::AlignCenter);
    face->addWidget(
        makeLabel(QStringLiteral("addLogoText"), QStringLiteral("Add Logo"), m_addLogoFace, 16, true, ink), 0,
        Qt::AlignCenter);
    face->addStretch(1);
    auto* over = new QVBoxLayout(m_logoBox);
    over->setContentsMargins(4, 4, 4, 4);
    over->addWidget(m_addLogoFace);
    connect(m_logoBox, &QPushButton::clicked, this, [this] { pickCompetitionLogo(); });
    column->addWidget(m_logoBox, 0, Qt::AlignCenter);
    m_removeLogo = makeButton(QStringLiteral("removeLogo"), QStringLiteral("Remove Logo"), form);
    m_removeLogo->setFlat(true);
    // Clears only the path held by the form. The picture file stays on disk, and the stored record
    // changes only on saving.
    connect(m_removeLogo, &QPushButton::clicked, this, [this] {
        m_logo.reset();
        refreshLogo();
    });
    column->addWidget(m_removeLogo, 0, Qt::AlignCenter);

    column->addWidget(makeLabel(QStringLiteral("nameLabel"), QStringLiteral("Competition Name *"), form));
    m_name = formField(QStringLiteral("nameField"), QStringLiteral("e.g., Delhi State Championship 2026"),
        initial.name, form);
    column->addWidget(m_name);
    m_nameError = makeLabel(QStringLiteral("nameError"), QStringLiteral("Name is required"), form, 0, false,
        QColor(0xF8, 0x51, 0x49));
    m_nameError->hide();
    column->addWidget(m_nameError);
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_nameError->hide(); });

    column->addWidget(makeLabel(QStringLiteral("venueLabel"), QStringLiteral("Venue"), form));
    m_venue = formField(QStringLiteral("venueField"), QStringLiteral("e.g., Dr. Karni Singh Shooting Range"),
        initial.venue.value_or(QString()), form);
    column->addWidget(m_venue);

    column->addWidget(makeLabel(QStringLiteral("startLabel"), QStringLiteral("Start Date *"), form));
    m_startBox = makeButton(QStringLiteral("startDateBox"), QString(), form);
    m_startBox->setIconSize(QSize(18, 18));
    connect(m_startBox, &QPushButton::clicked, this, [this] { pickCompetitionDate(true); });
    column->addWidget(m_startBox);
    column->addWidget(makeLabel(QStringLiteral("endLabel"), QStringLiteral("End Date (Optional)"), form));
    m_endBox = makeButton(QStringLiteral("endDateBox"), QString(), form);
    m_endBox->setIconSize(QSize(18, 18));
    connect(m_endBox, &QPushButton::clicked, this, [this] { pickCompetitionDate(false); });
    column->addWidget(m_endBox);

    column->addWidget(makeLabel(QStringLiteral("levelLabel"), QStringLiteral("Competition Level"), form));
    m_level = new QComboBox(form);
    m_level->setObjectName(QStringLiteral("levelBox"));
    // The index is cast straight to and from CompetitionLevel, so the order of these names must
    // follow the values of that enum.
    for (const char* name : { "Club", "District", "State", "National", "International" }) {
        m_level->addItem(QString::fromLatin1(name));
    }
    m_level->setCurrentIndex(static_cast<int>(initial.level));
    column->addWidget(m_level);

    m_decimal = new QCheckBox(QStringLiteral("Decimal Scoring for Air Rifle (ISSF)"), form);
    m_decimal->setObjectName(QStringLiteral("decimalSwitch"));
    m_decimal->setChecked(initial.useDecimalScoringForAR);
    m_decimalLine
        = makeLabel(QStringLiteral("decimalLine"), decimalLineText(initial.useDecimalScoringForAR), form);
    connect(m_decimal, &QCheckBox::toggled, this,
        [this](bool on) { m_decimalLine->setText(decimalLineText(on)); });
    column->addWidget(m_decimal);
    column->addWidget(m_decimalLine);
    m_issf40 = new QCheckBox(QStringLiteral("ISSF Match Format"), form);
    m_issf40->setObjectName(QStringLiteral("issf40Switch"));
    m_issf40->setChecked(initial.useIssf40Shot);
    m_issf40Line
        = makeLabel(QStringLiteral("issf40Line"), issf40LineText(initial.level, initial.useIssf40Shot), form);
    m_issf40Line->setWordWrap(true);
    const auto refreshIssf40Line = [this] {
        m_issf40Line->setText(issf40LineText(
            static_cast<competition::CompetitionLevel>(m_level->currentIndex()), m_issf40->isChecked()));
    };
    connect(m_issf40, &QCheckBox::toggled, this, refreshIssf40Line);
    // The line depends on both the level and the switch, so either change rebuilds it. The level
    // is connected only now because the handler also reads m_issf40, which did not exist when the
    // level was first set.
    connect(m_level, &QComboBox::currentIndexChanged, this, refreshIssf40Line);
    column->addWidget(m_issf40);
    column->addWidget(m_issf40Line);

    column->addWidget(
        makeLabel(QStringLiteral("organizerLabel"), QStringLiteral("Organizer (Optional)"), form));
    m_organizerName = formField(QStringLiteral("organizerNameField"), QStringLiteral("Organizer name"),
        initial.organizerName.value_or(QString()), form);
    m_organizerPhone = formField(QStringLiteral("organizerPhoneField"), QStringLiteral("Organizer phone"),
        initial.organizerPhone.value_or(QString()), form);
    column->addWidget(m_organizerName);
    column->addWidget(m_organizerPhone);

    column->addWidget(
        makeLabel(QStringLiteral("officialsHeader"), QStringLiteral("OFFICIALS"), form, 0, true));
    m_rangeOfficersEditor
        = new OfficialNamesEditor(QStringLiteral("rangeOfficer"), QStringLiteral("Range Officers"),
            QStringLiteral("Names printed on PDF footer and signature blocks. Add one per person."),
            QStringLiteral("Range Officer name"), QStringLiteral("Add Range Officer"), m_rangeOfficers, form);
    // The editor signals only on changes, so m_rangeOfficers keeps the stored list until a name is
    // edited or removed. The same holds for m_jury below.
    connect(m_rangeOfficersEditor, &OfficialNamesEditor::namesChanged, this,
        [this](const QStringList& names) { m_rangeOfficers = names; });
    column->addWidget(m_rangeOfficersEditor);
    m_juryEditor = new OfficialNamesEditor(QStringLiteral("jury"), QStringLiteral("Jury Members"),
        QStringLiteral("ISSF events typically require at least 3 jury members."),
        QStringLiteral("Jury Member name"), QStringLiteral("Add Jury Member"), m_jury, form);
    connect(m_juryEditor, &OfficialNamesEditor::namesChanged, this,
        [this](const QStringList& names) { m_jury = names; });
    column->addWidget(m_juryEditor);

    column->addWidget(makeLabel(QStringLiteral("notesLabel"), QStringLiteral("Notes (Optional)"), form));
    m_notes = new QPlainTextEdit(initial.notes.value_or(QString()), form);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setPlaceholderText(QStringLiteral("Any additional details..."));
    // Room for about three lines plus 16 px for the frame and margins: a line spacing of 17 px
    // gives 67 px.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(m_notes);
    column->addStretch(1);

    refreshDates();
    refreshLogo();
}

// Sets the start or the end date; cancelling leaves both as they were. An end before the start is
// accepted here and refused on saving.
QCoro::Task<> CompetitionFormScreen::pickCompetitionDate(bool start)
{
    // With no end date yet, the end picker opens at the start date.
    const QDateTime& shown = (start || !m_end) ? m_start : *m_end;
    // A stored date outside the offered years opens at the nearest bound and stays unless another is picked.
    const QDate initial = std::clamp(shown.date(), firstPickableDate(), lastPickableDate());
    const std::optional<QDate> picked
        = m_services.actions->pickDate(start ? QStringLiteral("Start Date") : QStringLiteral("End Date"),
            firstPickableDate(), lastPickableDate(), initial);
    if (!picked) {
        co_return;
    }
    const QDateTime midnight(*picked, QTime(0, 0));
    if (start) {
        m_start = midnight;
    } else {
        m_end = midnight;
    }
    refreshDates();
}

// Copies the chosen picture into the logo folder and keeps the path of the copy, so the record
// does not depend on the original staying in place. Each early return leaves the previous logo
// untouched.
void CompetitionFormScreen::pickCompetitionLogo()
{
    const std::optional<QString> picked = m_services.actions->pickImage(QStringLiteral("Competition logo"));
    if (!picked) {
        return;
    }
    // A logo travels inside every competition file and publication: a picked file of any size is not
    // taken in whole.
    constexpr qint64 kLogoMaxBytes = qint64(16) << 20;
    // The limit is 16,777,216 bytes, and a file of exactly that size is still accepted.
    if (QFileInfo(*picked).size() > kLogoMaxBytes) {
        debugPrint(QStringLiteral("[CompetitionForm] Logo refused: larger than 16 MB"));
        return;
    }
    const QString folder = competition::competitionLogoFolder();
    if (!QDir().mkpath(folder)) {
        return;
    }
    const QString suffix = QFileInfo(*picked).suffix();
    // QFile::copy() does not overwrite, so the time in milliseconds gives each copy its own name:
    // "club.png" picked at 1767225600000 becomes "logo_1767225600000.png". A file without a suffix
    // gets no trailing dot.
    const QString copy = folder + QStringLiteral("/logo_")
        + QString::number(QDateTime::currentMSecsSinceEpoch())
        + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    if (!QFile::copy(*picked, copy)) {
        return;
    }
    m_logo = copy;
    refreshLogo();
}

// An edit starts from the stored record, so values the form does not show survive. Nothing is
// validated here; saveCompetition() checks the name and dates first.
competition::Competition CompetitionFormScreen::formCompetition() const
{
    competition::Competition competition
        = m_editing ? *m_editing : competition::newCompetition(m_name->text().trimmed(), m_start);
    competition.name = m_name->text().trimmed();
    competition.venue = trimmedOrNone(m_venue->text());
    competition.organizerName = trimmedOrNone(m_organizerName->text());
    competition.organizerPhone = trimmedOrNone(m_organizerPhone->text());
    competition.notes = trimmedOrNone(m_notes->toPlainText());
    competition.startDate = m_start;
    competition.endDate = m_end;
    competition.level = static_cast<competition::CompetitionLevel>(m_level->currentIndex());
    competition.useDecimalScoringForAR = m_decimal->isChecked();
    competition.useIssf40Shot = m_issf40->isChecked();
    competition.logoPath = m_logo;
    competition.rangeOfficers = m_rangeOfficers;
    competition.juryMembers = m_jury;
    competition.updatedAt = QDateTime::currentDateTime();
    return competition;
}

QCoro::Task<> CompetitionFormScreen::saveCompetition()
{
    // The event loop runs while the repository is awaited, so a second call could arrive; the flag
    // keeps it from storing the competition twice.
    if (m_saving) {
        co_return;
    }
    if (m_name->text().trimmed().isEmpty()) {
        m_nameError->show();
        co_return;
    }
    // Only the days are compared. A start of 5 March 14:30 with an end of 5 March 00:00 passes as
    // a one-day competition.
    if (m_end && m_end->date() < m_start.date()) {
        showSnack(this, QStringLiteral("End date cannot be before start date"), snackColours::failure);
        co_return;
    }
    QPointer<CompetitionFormScreen> self(this);
    setSaving(true);
    // Taken once before waiting, so the record published below is the one stored, even if a field
    // changes meanwhile.
    const competition::Competition competition = formCompetition();
    bool stored = false;
    if (m_editing) {
        stored = co_await m_services.repository->updateCompetition(competition);
    } else {
        stored = co_await m_services.repository->insertCompetition(competition);
    }
    // The form may have been destroyed during the wait, so this check must come before any member
    // is touched.
    if (!self) {
        co_return;
    }
    if (!stored) {
        // The repository logged the cause; the form keeps its values for another try.
        const QString error = QStringLiteral("the competition could not be stored");
        debugPrint(QStringLiteral("[CreateCompetition] Error: ") + error);
        showSnack(this, QStringLiteral("Error: ") + error, snackColours::failure);
        setSaving(false);
        co_return;
    }
    m_services.publisher->pushCompetitionConfig(competition);
    if (m_editing) {
        // The saved record becomes the new base, so a further save would build on it and not on
        // the values first loaded.
        m_editing = competition;
        setSaving(false);
        finish();
        co_return;
    }
    m_services.publisher->hideSchedule(competition.id);
    // The form stays underneath the wizard and closes with it.
    auto* wizard = new EventSetupWizard(m_services, competition, QList<competition::CompEvent>());
    // The saving state stays on while the wizard is open, so the form beneath cannot insert the
    // same competition again.
    co_await pushAndWait(this, wizard);
    if (!self) {
        co_return;
    }
    setSaving(false);
    finish();
}

// Flag and widgets change together; each path out of a started save that still has a form must
// switch them back.
void CompetitionFormScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setVisible(!saving);
    m_savingIndicator->setVisible(saving);
}

void CompetitionFormScreen::refreshDates()
{
    // A set date leads with the kit's painted calendar in the words' ink on the button's orange: the
    // range machine's fonts draw the calendar character in colour or as an empty box.
    const QIcon calendar
        = shell::kitIcon(shell::KitIcon::calendar, shell::readableTextOn(shell::palette::primary), 18);
    m_startBox->setText(formatDayMonthYear(m_start));
    m_startBox->setIcon(calendar);
    m_endBox->setText(m_end ? formatDayMonthYear(*m_end) : QStringLiteral("Same day (tap to set end date)"));
    m_endBox->setIcon(m_end ? calendar : QIcon());
}

// A path whose file is missing shows the "Add Logo" face but keeps the remove button, because the
// record still holds a path that can be cleared.
void CompetitionFormScreen::refreshLogo()
{
    const bool shown = m_logo && QFileInfo::exists(*m_logo);
    if (shown) {
        m_logoBox->setIcon(QIcon(QPixmap(*m_logo)));
        m_logoBox->setIconSize(QSize(96, 96));
    } else {
        m_logoBox->setIcon(QIcon());
    }
    m_addLogoFace->setVisible(!shown);
    m_removeLogo->setVisible(m_logo.has_value());
}

} // namespace tarvex::range::contest

#include "moc_competition_form_screen.cpp"
