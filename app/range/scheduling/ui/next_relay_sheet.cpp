/*
 * Shows a group's pending relay lane by lane and lets the user place shooters, clear lanes,
 * auto-fill the relay or create one when none is pending. The sheet holds no relay data itself:
 * the actions await calls on the NextRelay model, and its changed signal makes redraw() build the
 * body anew from the model's state. m_acting lets one assign, clear or auto-fill run at a time,
 * while creating is guarded by the model's own isCreating(). The actions are coroutines that can
 * outlive the sheet, so after a wait they test a QPointer before touching it again. An action that
 * runs to its end emits settled().
 */
#include "range/scheduling/ui/next_relay_sheet.h"

#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/event_chip.h"
#include "range/scheduling/ui/shooter_picker_sheet.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

// Frame of one lane that works as a large button. The labels in it let mouse events through to the
// row, while its tool buttons take their own clicks. An empty handler makes the row inert, which
// is how redraw() builds the lanes that are already assigned.
class NextLaneRow : public QFrame
{
public:
    NextLaneRow(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QFrame::mouseReleaseEvent(event);
        // Calling an empty std::function would throw std::bad_function_call.
        if (m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// The repository comes by reference, so the caller must keep it alive while the sheet is in use;
// showNextRelaySheet() does so with its shared_ptr. The model is a child of the sheet and is
// deleted with it.
NextRelaySheet::NextRelaySheet(competition::CompetitionRepository& repository, QString groupId, QList<int> laneNumbers,
    shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_model(new NextRelay(repository, std::move(groupId), std::move(laneNumbers), this))
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("nextRelaySheet"));
    m_layout = new QVBoxLayout(this);
    // Connected before loadNextRelay(), so a change signalled during the load is not missed. The
    // redraw() in between gives the sheet a body at once, and needs m_layout to be set.
    connect(m_model, &NextRelay::changed, this, [this] { redraw(); });
    redraw();
    m_model->loadNextRelay();
}

shell::ModalOverlay* NextRelaySheet::overlay()
{
    // The QPointer becomes null when the overlay is deleted, so a later call searches again. The
    // result is null if no ancestor is an overlay, and callers must allow for that.
    if (!m_overlay) {
        // Given as a page, the sheet learns its overlay from its parents.
        for (QObject* up = parent(); up != nullptr; up = up->parent()) {
            if (auto* found = qobject_cast<shell::ModalOverlay*>(up)) {
                m_overlay = found;
                break;
            }
        }
    }
    return m_overlay.data();
}

// An overlay can be finished while its object still exists, so a non-null pointer is not enough.
// Without an overlay, visibility is the best sign there is.
bool NextRelaySheet::isOpen()
{
    shell::ModalOverlay* holder = overlay();
    return holder == nullptr ? isVisible() : !holder->isFinished();
}

void NextRelaySheet::message(const QString& text)
{
    // An action may end after the user has closed the sheet; its message is then dropped.
    if (isOpen()) {
        shell::SnackBarMessenger::of(this)->showSnackBar(text, snackColours::notice, 4000);
    }
}

// Builds one of three bodies: the spinner, the offer to create a relay, or the lane list. The old
// widgets are given up on each call, so the handlers capture the lane number and the sheet, not
// widgets of the body.
void NextRelaySheet::redraw()
{
    if (m_body) {
        retire(m_body);
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    m_layout->addWidget(m_body);
    if (m_model->isLoading()) {
        auto* spinner = new QProgressBar(m_body);
        spinner->setObjectName(QStringLiteral("loadingSpinner"));
        // An equal minimum and maximum makes Qt draw a busy bar without a percentage.
        spinner->setRange(0, 0);
        spinner->setMaximumWidth(64);
        column->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    // Loading was ruled out above, so an empty value here means that there is no pending relay,
    // not that the answer is still to come.
    const std::optional<competition::Relay>& next = m_model->nextRelay();
    if (!next) {
        column->addStretch(1);
        auto* none = new QLabel(QStringLiteral("No pending relay to prepare."), m_body);
        none->setObjectName(QStringLiteral("noPendingRelay"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
        auto* create = new QPushButton(QStringLiteral("Create Next Relay"), m_body);
        create->setObjectName(QStringLiteral("createNextRelayButton"));
        create->setIcon(shell::kitIcon(shell::KitIcon::plus, shell::appLightScheme().onPrimary, 18));
        create->setEnabled(!m_model->isCreating());
        connect(create, &QPushButton::clicked, this, [this] { createNextRelay(); });
        column->addWidget(create, 0, Qt::AlignCenter);
        column->addStretch(1);
        return;
    }
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Next Relay %1").arg(next->relayNumber), m_body);
    title->setObjectName(QStringLiteral("nextRelayTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 20px;"));
    header->addWidget(title, 1);
    auto* autoFill = new QPushButton(QStringLiteral("Auto-fill"), m_body);
    autoFill->setObjectName(QStringLiteral("autoFillButton"));
    autoFill->setFlat(true);
    connect(autoFill, &QPushButton::clicked, this, [this] { autoFillNextRelay(); });
    header->addWidget(autoFill);
    column->addLayout(header);

    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    for (const int lane : m_model->shownLanes()) {
        const std::optional<competition::Assignment> assignment = m_model->assignmentOn(lane);
        // The name and BIB depend on this lookup, while the tap handler and the buttons depend on
        // the assignment alone. The player stays empty if the map has no entry for the
        // assignment's playerId.
        std::optional<competition::CompPlayer> player;
        if (assignment) {
            const auto found = m_model->playersById().constFind(assignment->playerId);
            if (found != m_model->playersById().constEnd()) {
                player = *found;
            }
        }
        auto* row
            = new NextLaneRow(assignment ? std::function<void()>()
                                         : std::function<void()>([this, lane] { assignNextRelayLane(lane); }),
                list);
        row->setObjectName(QStringLiteral("nextLaneRow"));
        row->setFrameShape(QFrame::StyledPanel);
        auto* rowLayout = new QHBoxLayout(row);
        auto* badge = new QLabel(QString::number(lane), row);
        badge->setObjectName(QStringLiteral("laneBadge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(32, 32);
        badge->setStyleSheet(
            QStringLiteral("border-radius: 16px; border: 1px solid grey; font-weight: bold;"));
        rowLayout->addWidget(badge);
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(player ? player->name : QStringLiteral("Assign shooter"), row);
        name->setObjectName(QStringLiteral("laneShooter"));
        if (!player) {
            // Quiet words that read on the sheet's face, light or dark: the plain grey read at 3.8 : 1
            // on the light one.
            name->setStyleSheet(shell::quietLabelStyle());
        }
        texts->addWidget(name);
        if (player && player->bibNumber) {
            auto* bib = new QLabel(QStringLiteral("BIB %1").arg(*player->bibNumber), row);
            bib->setObjectName(QStringLiteral("laneBib"));
            texts->addWidget(bib);
        }
        rowLayout->addLayout(texts, 1);
        if (!assignment) {
            auto* add = new QToolButton(row);
            add->setObjectName(QStringLiteral("assignLaneButton"));
            add->setToolTip(QStringLiteral("Assign shooter"));
            // The kit's signs in the light sheet's inks: the stock new-folder drawing said nothing of
            // a shooter, and the stock close box all but vanished on the light face.
            add->setIcon(shell::kitIcon(shell::KitIcon::personAdd, shell::appLightScheme().primary, 20));
            add->setAutoRaise(true);
            connect(add, &QToolButton::clicked, this, [this, lane] { assignNextRelayLane(lane); });
            rowLayout->addWidget(add);
        } else {
            if (assignment->eventType) {
                rowLayout->addWidget(new EventChip(*assignment->eventType, row));
            }
            auto* clear = new QToolButton(row);
            clear->setObjectName(QStringLiteral("clearLaneButton"));
            clear->setIcon(
                shell::kitIcon(shell::KitIcon::close, shell::appLightScheme().onSurfaceVariant, 18));
            clear->setAutoRaise(true);
            connect(clear, &QToolButton::clicked, this, [this, lane] {
                if (m_acting) {
                    return;
                }
                m_acting = true;
                // The lambda captures nothing and takes its values as parameters because a
                // coroutine copies parameters into its own frame. Captures would live in the
                // temporary lambda object, which is gone once the first wait returns to the click
                // handler.
                [](QPointer<NextRelaySheet> self, int which) -> QCoro::Task<> {
                    co_await self->m_model->removeLane(which);
                    if (self) {
                        self->m_acting = false;
                        Q_EMIT self->settled();
                    }
                }(QPointer<NextRelaySheet>(this), lane);
            });
            rowLayout->addWidget(clear);
        }
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    auto* done = new QPushButton(QStringLiteral("Done"), m_body);
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, [this] {
        // Looked up at the click, since a sheet given as a page may get its parents only after
        // this body was built.
        if (shell::ModalOverlay* holder = overlay()) {
            holder->close(true);
        }
    });
    column->addWidget(done);
}

// Asks for the shooter, then for consent if the model has a question about moving that shooter,
// and only then writes. m_acting stays set throughout, so a tap on another lane cannot open a
// second picker. Cancelling either dialog clears it and emits settled() with nothing stored.
QCoro::Task<> NextRelaySheet::assignNextRelayLane(int lane)
{
    QPointer<NextRelaySheet> self(this);
    if (m_acting) {
        co_return;
    }
    m_acting = true;
    const ShooterPickerInputs inputs = m_model->pickerInputs();
    const std::optional<ShooterPick> pick = co_await openShooterPicker(this, inputs);
    if (!self) {
        co_return;
    }
    if (!pick) {
        m_acting = false;
        Q_EMIT settled();
        co_return;
    }
    if (const std::optional<QString> question = m_model->moveQuestion(pick->shooter, lane)) {
        ConfirmQuestion ask { QStringLiteral("Move shooter?"), *question, QStringLiteral("Cancel"),
            QStringLiteral("Move"), snackColours::notice };
        const bool move = co_await askQuestion(this, ask);
        if (!self) {
            co_return;
        }
        if (!move) {
            m_acting = false;
            Q_EMIT settled();
            co_return;
        }
    }
    // The sheet may have been closed during the dialogs while its object still lives; the pick is
    // then not stored.
    if (!isOpen()) {
        co_return;
    }
    const ShooterPick chosen = *pick;
    const bool placed = co_await m_model->assignLane(chosen, lane);
    if (!self) {
        co_return;
    }
    if (!placed) {
        message(QStringLiteral("Lane already taken"));
    }
    m_acting = false;
    Q_EMIT settled();
}

// Does nothing without a pending relay. The count returned by the model chooses the message: 0
// reports that no shooters are available, 3 gives "Auto-filled 3 lane(s)".
QCoro::Task<> NextRelaySheet::autoFillNextRelay()
{
    QPointer<NextRelaySheet> self(this);
    if (m_acting || !m_model->nextRelay()) {
        co_return;
    }
    m_acting = true;
    const int filled = co_await m_model->autoFill();
    if (!self) {
        co_return;
    }
    message(filled < 1 ? QStringLiteral("No shooters available to auto-fill")
                       : QStringLiteral("Auto-filled %1 lane(s)").arg(filled));
    m_acting = false;
    Q_EMIT settled();
}

// A failure is shown as a message and still ends in settled(), so a listener hears of both
// outcomes. The sheet is tested in the handler too, because an exception can also arrive after it
// was deleted.
QCoro::Task<> NextRelaySheet::createNextRelay()
{
    QPointer<NextRelaySheet> self(this);
    if (m_model->isCreating()) {
        co_return;
    }
    try {
        co_await m_model->createNextRelay();
    } catch (const std::exception& e) {
        if (self) {
            message(QStringLiteral("Could not create the relay: ") + QString::fromUtf8(e.what()));
        }
    }
    if (self) {
        Q_EMIT settled();
    }
}

QCoro::Task<> showNextRelaySheet(QWidget* context, std::shared_ptr<competition::CompetitionRepository> repository,
    QString groupId, QList<int> laneNumbers)
{
    if (!repository || !context) {
        co_return;
    }
    QWidget* window = context->window();
    // Multiplies before dividing, as 9 / 10 alone is 0 in whole numbers: a window 1000 high gives
    // 900.
    const int height = window ? window->height() * 9 / 10 : 600;
    // The sheet takes the repository by reference, so the shared_ptr is held here and in this
    // coroutine's frame, which lasts until the sheet has closed.
    shell::ModalBuilder builder = [repository, groupId, laneNumbers, height](shell::ModalOverlay* overlay) {
        auto* sheet = new NextRelaySheet(*repository, groupId, laneNumbers, overlay);
        sheet->setMinimumHeight(height);
        return sheet;
    };
    co_await shell::showThemedBottomSheet(context, std::move(builder));
}

} // namespace tarvex::range::contest

#include "moc_next_relay_sheet.cpp"
