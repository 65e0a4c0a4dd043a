/*
 * Builds the bottom sheet in which a range controller is picked, and runs it as an awaitable
 * dialog. A tapped card or a typed address reaches choose(), which stores the choice and reveals
 * the box with the connect button. connectChoice() and exitToHome() store an outcome first and
 * then close the overlay, because the dialog function copies the outcome out of the sheet when the
 * overlay reports that it has finished. The caller's action runs last, from copies taken before
 * the inputs were moved into the sheet.
 */
#include "lane_display/ui/connection_settings_sheet.h"

#include "lane_display/ui/controller_picker.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "shell/ui/modal_overlay.h"
#include "solo/views/panel_style.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

#include <QTimer>

namespace tarvex::lane_display
{

namespace
{

// The picker's accent has the same value but is a constant of its own: change both to keep the
// buttons alike.
const QColor kSheetAccent { 0x18, 0xFF, 0xFF };

// A plain horizontal line frame is drawn in the foreground colour, so the style sheet's color, not
// background, tints it.
QFrame* sheetDivider(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(laneCss(laneSurface::border)));
    return rule;
}

} // namespace

// The overlay may be null, so its uses are tested. Below the initialiser list only m_inputs holds
// the data, as the parameter has been moved from.
ConnectionSettingsSheet::ConnectionSettingsSheet(
    ConnectionSettingsInputs inputs, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("connectionSettingsSheet"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The rule
    // names the object, so the child widgets do not inherit the background and the rounded
    // corners.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("QWidget#connectionSettingsSheet { background: %1; border-top-left-radius: 16px;"
                       " border-top-right-radius: 16px; }")
            .arg(laneCss(laneSurface::background)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);

    column->addWidget(solo::styledLabel(QStringLiteral("Connection Settings"), 20, 700, Qt::white, this,
        QStringLiteral("connectionSettingsTitle")));
    // Both an empty callback and a null widget leave the block out. Setting the parent makes the
    // sheet own the block even when the callback ignored the parent it was given.
    if (m_inputs.statusBlock) {
        if (QWidget* status = m_inputs.statusBlock(this)) {
            status->setParent(this);
            column->addWidget(status);
        }
    }
    column->addWidget(sheetDivider(this));
    column->addWidget(solo::styledLabel(QStringLiteral("Select Range Controller"), 15, 600, Qt::white, this,
        QStringLiteral("connectionSettingsSelect")));

    if (m_overlay) {
        // The list need only outlive the open sheet, not the overlay's later deletion.
        connect(m_overlay, &shell::ModalOverlay::finished, this, [this] { stopFollowingControllers(); });
    }
    m_picker = new ControllerPicker(this);
    m_picker->setLastUsedHost(m_inputs.currentHost);
    if (m_inputs.controllers != nullptr) {
        m_picker->setListings(m_inputs.controllers->value());
        // The listener holds a guarded pointer, so a list that arrives after the picker is gone is
        // dropped instead of reaching a deleted widget.
        QPointer<ControllerPicker> picker(m_picker);
        m_listListener
            = m_inputs.controllers->addListener([picker](const QList<ControllerListing>& listings) {
                  if (picker) {
                      picker->setListings(listings);
                  }
              });
    }
    // Cards and typed addresses are both turned into a ControllerChoice here, so the rest of the
    // sheet need not know which way was used.
    connect(m_picker, &ControllerPicker::connectRequested, this,
        [this](const ControllerListing& listing) { choose(choiceFromListing(listing)); });
    connect(m_picker, &ControllerPicker::manualAddressEntered, this,
        [this](const QString& address) { choose(choiceFromAddress(address)); });
    connect(m_picker, &ControllerPicker::rescanRequested, this, [this] {
        // Calling an empty std::function throws, hence the test: without a rescan callback the
        // button does nothing.
        if (m_inputs.rescan) {
            m_inputs.rescan();
        }
    });
    column->addWidget(m_picker);

    m_choiceBox = new QWidget(this);
    m_choiceBox->setObjectName(QStringLiteral("connectionSettingsChoice"));
    auto* choiceColumn = new QVBoxLayout(m_choiceBox);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(8);
    m_selected = solo::styledLabel(
        {}, 14, 600, kSheetAccent, m_choiceBox, QStringLiteral("connectionSettingsSelected"));
    choiceColumn->addWidget(m_selected);
    // Outside lane mode the field is not created and m_laneField stays null, which connectChoice()
    // relies on.
    if (m_inputs.laneMode) {
        m_laneField = new QLineEdit(m_choiceBox);
        m_laneField->setObjectName(QStringLiteral("connectionSettingsLane"));
        m_laneField->setPlaceholderText(QStringLiteral("e.g. 15"));
        m_laneField->setAccessibleName(QStringLiteral("Lane number"));
        // The hint only asks the on-screen keyboard for digits and checks nothing; the text still
        // goes through laneFromField() on connecting.
        m_laneField->setInputMethodHints(Qt::ImhDigitsOnly);
        m_laneField->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; color: white; border: 1px solid %2;"
                           " border-radius: 6px; padding: 8px; }")
                .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
        if (m_inputs.currentLane) {
            m_laneField->setText(QString::number(*m_inputs.currentLane));
        }
        connect(m_laneField, &QLineEdit::returnPressed, this, [this] { connectChoice(); });
        choiceColumn->addWidget(solo::styledLabel(QStringLiteral("Lane number"), 12, 400, laneSurface::muted,
            m_choiceBox, QStringLiteral("laneFieldLabel")));
        choiceColumn->addWidget(m_laneField);
    }
    m_connect = new QPushButton(
        m_inputs.laneMode ? QStringLiteral("Connect to lane") : QStringLiteral("Connect"), m_choiceBox);
    // The kit's plug in the button's black: the tablet's fonts draw the plug character in colour or as
    // an empty box.
    setButtonSign(m_connect, shell::KitIcon::plug, Qt::black);
    m_connect->setObjectName(QStringLiteral("connectionSettingsConnect"));
    m_connect->setProperty(
        "label", m_inputs.laneMode ? QStringLiteral("Connect to lane") : QStringLiteral("Connect"));
    m_connect->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: none;"
                                            " border-radius: 8px; padding: 10px; font-weight: 700; }")
                                 .arg(laneCss(kSheetAccent)));
    connect(m_connect, &QPushButton::clicked, this, [this] { connectChoice(); });
    choiceColumn->addWidget(m_connect);
    // Hidden explicitly, so that showing the sheet does not show the box with it; showChoice()
    // reveals it once there is a choice.
    m_choiceBox->hide();
    column->addWidget(m_choiceBox);

    column->addWidget(sheetDivider(this));
    // Stands outside the choice box, so leaving is possible before a controller has been chosen.
    auto* exit = new QPushButton(QStringLiteral("Exit to Home"), this);
    exit->setObjectName(QStringLiteral("connectionSettingsExit"));
    setButtonSign(exit, shell::KitIcon::house, Qt::white);
    exit->setFlat(true);
    exit->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: white; border: none;"
                                       " padding: 8px; text-align: left; }"));
    connect(exit, &QPushButton::clicked, this, [this] { exitToHome(); });
    column->addWidget(exit);
}

ConnectionSettingsSheet::~ConnectionSettingsSheet()
{
    // Covers a sheet deleted without the overlay's finished signal: the list outlives it and would
    // otherwise keep its listener.
    stopFollowingControllers();
}

// Runs from the context's destroyed signal, which QObject emits after the derived destructors. A
// list that was a member of that screen is already destroyed by then, so removeListener() must not
// be called on it.
void ConnectionSettingsSheet::ownerGone()
{
    // The list went with its owner, its listeners with it: nothing is left to remove.
    m_inputs.controllers = nullptr;
    // Closed once the owner's teardown is over: hiding now would lay out and draw pieces of the
    // owner that is being taken apart.
    QTimer::singleShot(0, this, [this] {
        // The overlay can go before the timer fires, which leaves the guarded pointer null. If the
        // sheet itself goes first, the timer drops the call, as the sheet is its context.
        if (m_overlay) {
            m_overlay->dismiss();
        }
    });
}

void ConnectionSettingsSheet::stopFollowingControllers()
{
    // Clearing the pointer makes a second call harmless: the finished signal may remove the
    // listener first, and the destructor then finds null.
    if (m_inputs.controllers != nullptr) {
        m_inputs.controllers->removeListener(m_listListener);
        m_inputs.controllers = nullptr;
    }
}

void ConnectionSettingsSheet::choose(ControllerChoice choice)
{
    m_choice = std::move(choice);
    showChoice();
}

void ConnectionSettingsSheet::showChoice()
{
    if (!m_choice) {
        m_choiceBox->hide();
        return;
    }
    m_selected->setText(QStringLiteral("Selected: %1 (%2)").arg(m_choice->label, m_choice->host));
    m_choiceBox->show();
}

void ConnectionSettingsSheet::connectChoice()
{
    // The first outcome wins. A second tap, or Return followed by a click, neither replaces it nor
    // closes the overlay again.
    if (!m_choice || m_outcome) {
        return;
    }
    // A missing lane does not hold the connection back; it is passed on as nullopt, which is also
    // the result outside lane mode.
    const std::optional<int> lane
        = m_inputs.laneMode && m_laneField != nullptr ? laneFromField(m_laneField->text()) : std::nullopt;
    m_outcome = ConnectionSettingsOutcome {
        .action = ConnectionSettingsOutcome::Action::connect, .choice = *m_choice, .lane = lane
    };
    if (m_overlay) {
        // The value only tells a deliberate close from a dismissal; what was decided is read from
        // m_outcome, which therefore has to be set before this call.
        m_overlay->close(QVariant(true));
    }
}

void ConnectionSettingsSheet::exitToHome()
{
    if (m_outcome) {
        return;
    }
    // Choice and lane keep their defaults even if a controller was marked, so readers must look at
    // the action first.
    ConnectionSettingsOutcome leaving;
    leaving.action = ConnectionSettingsOutcome::Action::exitToHome;
    m_outcome = leaving;
    if (m_overlay) {
        m_overlay->close(QVariant(true));
    }
}

QCoro::Task<std::optional<ConnectionSettingsOutcome>> showConnectionSettingsDialog(
    QWidget* context, ConnectionSettingsInputs inputs)
{
    // The context is used only before the co_await, because that screen may be destroyed while the
    // sheet is open.
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // The actions run after the sheet is gone; copies, as the sheet goes with the overlay.
    const std::function<void()> exitAction = inputs.exitToHome;
    const std::function<void(ControllerChoice, std::optional<int>)> connectAction = inputs.connect;
    // Shared by the finished handler and this coroutine, so the outcome survives the sheet it is
    // copied from.
    auto outcome = std::make_shared<std::optional<ConnectionSettingsOutcome>>();

    QPointer<shell::ModalOverlay> overlay
        = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::bottomSheet);
    // The surface behind the sheet is made transparent so that the sheet's rounded top corners are
    // not filled in.
    overlay->surface()->setAttribute(Qt::WA_TranslucentBackground, true);
    overlay->surface()->setStyleSheet(QStringLiteral("QWidget#modalSurface { background: transparent; }"));
    overlay->setBarrierDismissible(true);
    auto* sheet = new ConnectionSettingsSheet(std::move(inputs), overlay);
    // The overlay lies over the window, not inside the screen that opened it: a screen that goes
    // while its sheet is open takes the sheet's controller list with it.
    QObject::connect(context, &QObject::destroyed, sheet, [sheet] { sheet->ownerGone(); });
    // Connected before open(), so that no close can be missed. A close without a value leaves the
    // shared outcome empty.
    QObject::connect(overlay, &shell::ModalOverlay::finished, sheet,
        [sheet, outcome](const std::optional<QVariant>& value) {
            if (value) {
                *outcome = sheet->outcome();
            }
        });
    overlay->setContent(sheet);
    overlay->open();
    const std::optional<QVariant> closed = co_await overlay->result();
    // Both tests are needed: the second also guards the dereference below, where one star opens
    // the shared pointer and the other the optional.
    if (!closed || !*outcome) {
        co_return std::nullopt;
    }
    const ConnectionSettingsOutcome result = **outcome;
    if (result.action == ConnectionSettingsOutcome::Action::connect) {
        // An empty action is skipped, yet the result is still returned, and the awaiting caller
        // gets it only after the action has run.
        if (connectAction) {
            connectAction(result.choice, result.lane);
        }
    } else if (exitAction) {
        exitAction();
    }
    co_return result;
}

} // namespace tarvex::lane_display

#include "moc_connection_settings_sheet.cpp"
