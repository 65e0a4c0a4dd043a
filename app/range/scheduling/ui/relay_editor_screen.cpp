/*
 * Edits the shooters of one relay, new or existing, as cards with target numbers, and saves them.
 * The RelayEditor holds the entries and the loading and saving state; its changed signal makes
 * rebuild() create the column again, and its stored signal calls finish(). Adding a shooter passes
 * through the picker, the choice of event type and the target number dialog before the editor is
 * asked to take the entry. The editor's methods answer with a text, which showEditorMessage()
 * shows unless it is empty. As the dialogs and the save are awaited, the screen may be gone
 * afterwards, so a QPointer is tested first.
 */
#include "range/scheduling/ui/relay_editor_screen.h"

#include "range/competition_ui/event_chip.h"
#include "range/scheduling/ui/schedule_dialogs.h"
#include "range/scheduling/ui/shooter_picker_sheet.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::range::contest
{

namespace
{

// Ink of the save button while it can be pressed.
const QColor kEditorGreen { 0x3F, 0xB9, 0x50 };

// Square button that shows a target number above a small caption. The two texts are labels laid
// over the button, because a push button has one font for its whole text; the labels let clicks
// through to the button.
class TargetTile : public QPushButton
{
public:
    TargetTile(int number, QWidget* parent)
        : QPushButton(parent)
    {
        setObjectName(QStringLiteral("targetTile"));
        setFixedSize(44, 44);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The words take the ink that reads on the tile's orange: the labels' own light ink read
        // there at 2.6 : 1, the small "TGT" hardly at all.
        const QString ink = shell::readableTextOn(shell::palette::primary).name();
        auto* figure = new QLabel(QString::number(number), this);
        figure->setObjectName(QStringLiteral("targetNumber"));
        figure->setAlignment(Qt::AlignCenter);
        figure->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px; color: %1;").arg(ink));
        auto* caption = new QLabel(QStringLiteral("TGT"), this);
        caption->setObjectName(QStringLiteral("targetCaption"));
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(QStringLiteral("font-size: 9px; color: %1;").arg(ink));
        layout->addWidget(figure);
        layout->addWidget(caption);
    }
};

} // namespace

// Gives the typed number, or nothing if the dialog is cancelled, dismissed or left with text that
// is not a whole number. The range is not checked here: 0 and -3 come back as they are, and both
// callers drop values below 1.
QCoro::Task<std::optional<int>> askTargetNumber(QWidget* context, int proposed)
{
    // Carries the text out of the dialog. It is shared between the handlers and this coroutine, so
    // it can be read after the dialog and its field are gone.
    auto typed = std::make_shared<QString>();
    shell::ModalBuilder builder = [proposed, typed](shell::ModalOverlay* overlay) {
        QVBoxLayout* layout = nullptr;
        QWidget* content = scheduleDialogContent(
            QStringLiteral("targetNumberDialog"), QStringLiteral("Lane / target number"), layout);
        auto* field = new QLineEdit(QString::number(proposed), content);
        field->setObjectName(QStringLiteral("targetNumberField"));
        // A hint for on-screen keyboards only; a hardware keyboard can still enter letters, which
        // is why the text is checked after the dialog.
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        field->setPlaceholderText(QStringLiteral("e.g. 7  (skip a number to leave a lane free)"));
        layout->addWidget(field);
        const ScheduleDialogButtons buttons = scheduleDialogButtons(layout, QStringLiteral("Cancel"),
            QStringLiteral("cancelButton"), QStringLiteral("Set"), QStringLiteral("setButton"));
        QObject::connect(buttons.first, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        // Serves both the button and the Return key. The text is copied before close(), since the
        // waiting coroutine reads it once the dialog has ended.
        const auto set = [overlay, field, typed] {
            *typed = field->text();
            overlay->close(true);
        };
        QObject::connect(buttons.second, &QPushButton::clicked, overlay, set);
        QObject::connect(field, &QLineEdit::returnPressed, overlay, set);
        // Waits for the event loop, because the content has not been handed to the dialog yet and
        // could not take the focus now. With everything selected, typing replaces the proposed
        // number. The field as context cancels the call if it is deleted first.
        QTimer::singleShot(0, field, [field] {
            field->setFocus();
            field->selectAll();
        });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    if (!answer || !answer->toBool()) {
        co_return std::nullopt;
    }
    bool ok = false;
    // For example " 7 " gives 7, while "7a", an empty field or a number too large for int sets ok
    // to false.
    const int number = typed->trimmed().toInt(&ok);
    if (!ok) {
        co_return std::nullopt;
    }
    co_return number;
}

// The editor is built from m_services because the parameter has been moved from, so m_services
// must be declared before m_editor in the class, and its repository must not be null. The relay is
// copied, not moved, as the title and the save button still depend on it: with relay number 3 the
// title is "Edit Relay 3", without a relay "Add Relay".
RelayEditorScreen::RelayEditorScreen(CompetitionUiServices services, competition::Competition competition,
    competition::RelayGroup group, std::optional<competition::Relay> relay, QWidget* parent)
    : CompetitionResultScreen(parent)
    , m_services(std::move(services))
    , m_editor(new RelayEditor(*m_services.repository, std::move(competition), std::move(group), relay, this))
{
    setObjectName(QStringLiteral("relayEditorScreen"));
    const QString title
        = relay ? QStringLiteral("Edit Relay %1").arg(relay->relayNumber) : QStringLiteral("Add Relay");
    const ScheduleScreenFrame frame
        = buildScheduleScreenFrame(this, title, QStringLiteral("relayEditorTitle"));
    m_body = frame.body;
    m_column = frame.column;
    m_columnLayout = frame.columnLayout;
    m_save = new QPushButton(relay ? QStringLiteral("SAVE") : QStringLiteral("SAVE RELAY"), this);
    m_save->setObjectName(QStringLiteral("saveRelayButton"));
    m_save->setFlat(true);
    // Green says it saves; while a save runs it is disabled and must not look pressable.
    m_save->setStyleSheet(
        QStringLiteral("QPushButton { font-weight: bold; } QPushButton:enabled { color: %1; }"
                       " QPushButton:disabled { color: %2; }")
            .arg(kEditorGreen.name(), shell::palette::textFaint.name()));
    connect(m_save, &QPushButton::clicked, this, [this] { saveRelay(); });
    frame.bar->addWidget(m_save);

    m_add = new QPushButton(QStringLiteral("Add shooter"), this);
    m_add->setObjectName(QStringLiteral("addShooterButton"));
    // The sign in the words' ink on the orange, not the theme's light text.
    m_add->setIcon(
        shell::kitIcon(shell::KitIcon::personAdd, shell::readableTextOn(shell::palette::primary), 18));
    // Stays hidden until rebuild() finds the editor's data loaded.
    m_add->hide();
    connect(m_add, &QPushButton::clicked, this, [this] { addShooter(); });
    addScheduleFloatingButton(this, m_add);

    // Both signals are connected before the load starts, so its changes reach the screen. The
    // first rebuild() sets the page and the buttons to the editor's starting state.
    connect(m_editor, &RelayEditor::changed, this, [this] { rebuild(); });
    connect(m_editor, &RelayEditor::stored, this, [this] { finish(); });
    rebuild();
    m_editor->loadRelayEditorData();
}

// An empty text means there is nothing to tell, so callers can pass on an editor's answer
// unchecked.
void RelayEditorScreen::showEditorMessage(const QString& text)
{
    if (!text.isEmpty()) {
        showSnack(this, text, snackColours::notice);
    }
}

// Runs on each change of the editor, including the start and end of a save if it signals them. The
// buttons and the page are set first, as they must also be right while loading; the column is then
// left alone until there are entries to show.
void RelayEditorScreen::rebuild()
{
    m_save->setEnabled(!m_editor->isSaving());
    // Page 0 is shown while loading, page 1 holds the column.
    m_body->setCurrentIndex(m_editor->isLoading() ? 0 : 1);
    m_add->setVisible(!m_editor->isLoading());
    if (m_editor->isLoading()) {
        return;
    }
    // The header goes with the cards, so m_modeHint is pointed at a new label below. The chosen
    // mode survives because it is kept in m_offline and not in the radio buttons.
    clearScheduleColumn(m_columnLayout);
    auto* header = new QFrame(m_column);
    header->setObjectName(QStringLiteral("editorHeader"));
    header->setFrameShape(QFrame::StyledPanel);
    auto* headerLayout = new QVBoxLayout(header);
    auto* segments = new QHBoxLayout;
    auto* offline = new QRadioButton(QStringLiteral("Offline"), header);
    offline->setObjectName(QStringLiteral("offlineSegment"));
    offline->setIcon(shell::kitIcon(shell::KitIcon::wifiOff, shell::palette::text, 18));
    auto* online = new QRadioButton(QStringLiteral("Online"), header);
    online->setObjectName(QStringLiteral("onlineSegment"));
    online->setIcon(shell::kitIcon(shell::KitIcon::wifi, shell::palette::text, 18));
    auto* group = new QButtonGroup(header);
    group->addButton(offline);
    group->addButton(online);
    offline->setChecked(m_offline);
    online->setChecked(!m_offline);
    segments->addWidget(offline);
    segments->addWidget(online);
    segments->addStretch(1);
    headerLayout->addLayout(segments);
    m_modeHint = new QLabel(header);
    m_modeHint->setObjectName(QStringLiteral("modeHint"));
    m_modeHint->setWordWrap(true);
    m_modeHint->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
    // Captures the screen and reads m_offline when called, so the same lambda serves the first
    // text and later switches.
    const auto hint = [this] {
        m_modeHint->setText(m_offline
                ? QStringLiteral(
                    "No targets needed now. Place shooters on target numbers; targets connect when "
                    "you press Start.")
                : QStringLiteral("Place shooters on target numbers; targets are scanned & connected when you "
                                 "press Start."));
    };
    hint();
    headerLayout->addWidget(m_modeHint);
    // One connection covers both directions: the group is exclusive, so choosing Online unchecks
    // Offline and arrives here as false. It is made after the initial setChecked(), which
    // therefore does not trigger it.
    connect(offline, &QRadioButton::toggled, this, [this, hint](bool on) {
        m_offline = on;
        hint();
    });
    m_columnLayout->addWidget(header);

    const QList<RelayEditorEntry>& entries = m_editor->entries();
    if (entries.isEmpty()) {
        auto* empty = new QLabel(
            QStringLiteral(
                "No shooters yet.\nTap \"Add shooter\" to place AP or AR shooters on target numbers."),
            m_column);
        empty->setObjectName(QStringLiteral("noEntries"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: grey;"));
        m_columnLayout->addWidget(empty, 1);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RelayEditorEntry& entry = entries[i];
        // The handlers below keep this position by value. It is right for the list as it stands
        // now; after a change rebuild() makes new cards with new positions.
        const int index = static_cast<int>(i);
        auto* card = new QFrame(m_column);
        card->setObjectName(QStringLiteral("entryCard"));
        card->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(card);
        auto* tile = new TargetTile(entry.targetNumber, card);
        connect(tile, &QPushButton::clicked, this, [this, index] { changeTargetNumber(index); });
        row->addWidget(tile);
        auto* texts = new QVBoxLayout;
        auto* titleRow = new QHBoxLayout;
        const competition::CompPlayer& player = entry.shooter.player;
        if (player.bibNumber) {
            auto* bib = new QLabel(QString::number(*player.bibNumber), card);
            bib->setObjectName(QStringLiteral("entryBib"));
            titleRow->addWidget(bib);
        }
        auto* name = new QLabel(player.name, card);
        name->setObjectName(QStringLiteral("entryName"));
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
        titleRow->addWidget(name, 1);
        titleRow->addWidget(new EventChip(entry.eventType, card));
        texts->addLayout(titleRow);
        if (player.club) {
            auto* club = new QLabel(*player.club, card);
            club->setObjectName(QStringLiteral("entryClub"));
            club->setStyleSheet(QStringLiteral("color: grey;"));
            texts->addWidget(club);
        }
        row->addLayout(texts, 1);
        auto* remove = new QToolButton(card);
        remove->setObjectName(QStringLiteral("removeEntryButton"));
        remove->setIcon(shell::kitIcon(shell::KitIcon::close, shell::palette::text, 16));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, index] { m_editor->removeEntry(index); });
        row->addWidget(remove);
        m_columnLayout->addWidget(card);
    }
    // Room under the last card for the floating button.
    m_columnLayout->addSpacing(72);
    m_columnLayout->addStretch(1);
}

// Leaves without adding anything if a dialog is cancelled, no event type can be settled for the
// pick, or the target is below 1.
QCoro::Task<> RelayEditorScreen::addShooter()
{
    QPointer<RelayEditorScreen> self(this);
    // Checked before the picker opens, so the user gets a message instead of an empty list.
    ShooterPickerInputs inputs = m_editor->pickerInputs();
    if (inputs.shooters.isEmpty()) {
        showEditorMessage(QStringLiteral("No more available shooters to add."));
        co_return;
    }
    const std::optional<ShooterPick> pick = co_await openShooterPicker(this, inputs);
    if (!self || !pick) {
        co_return;
    }
    const std::optional<training::EventType> eventType = m_editor->eventTypeForPick(*pick);
    if (!eventType) {
        showEditorMessage(QStringLiteral("Pick a weapon for this shooter."));
        co_return;
    }
    // Worked out after the picker has closed, so the proposal reflects the entries as they are
    // now. It only fills the field, and the user may type another number.
    const int proposed = nextTargetNumber(m_editor->entries());
    const std::optional<int> target = co_await askTargetNumber(this, proposed);
    if (!self || !target || *target < 1) {
        co_return;
    }
    // The editor has the last word on the entry; a non-empty answer is shown to the user.
    showEditorMessage(m_editor->addEntry(pick->shooter, *eventType, *target));
}

QCoro::Task<> RelayEditorScreen::changeTargetNumber(int index)
{
    QPointer<RelayEditorScreen> self(this);
    // Guards the two lookups below against a position that no longer exists.
    if (index < 0 || index >= m_editor->entries().size()) {
        co_return;
    }
    const int current = m_editor->entries()[index].targetNumber;
    // The player's id is remembered because it still finds the entry if others are added or
    // removed during the wait, when the position could point to another shooter.
    const QString playerId = m_editor->entries()[index].shooter.player.id;
    const std::optional<int> target = co_await askTargetNumber(this, current);
    if (!self || !target || *target < 1) {
        co_return;
    }
    // The list may have changed while the dialog was open.
    const QList<RelayEditorEntry>& entries = m_editor->entries();
    // If the shooter was removed meanwhile, the loop finds no match and the typed number is
    // dropped.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].shooter.player.id == playerId) {
            showEditorMessage(m_editor->changeTargetNumber(static_cast<int>(i), *target));
            co_return;
        }
    }
}

// The check of isSaving() keeps a second call from starting another save, even where the button
// has not been disabled yet.
QCoro::Task<> RelayEditorScreen::saveRelay()
{
    QPointer<RelayEditorScreen> self(this);
    if (m_editor->isSaving()) {
        co_return;
    }
    const QString message = co_await m_editor->saveRelay();
    // A successful save can lead through stored to finish(), so the screen may already be gone
    // when the answer arrives.
    if (!self) {
        co_return;
    }
    showEditorMessage(message);
}

} // namespace tarvex::range::contest

#include "moc_relay_editor_screen.cpp"
