/*
 * Builds the connection screens' modal dialogs and turns what the user did into a typed result.
 * Each show function is a coroutine that hands showAppDialog a builder; the builder returns the
 * content widget, and its buttons either dismiss the overlay or close it with a value. That value
 * comes back as an optional QVariant, which the asking dialogs unpack, giving nullopt when there
 * is no answer. targetWifiDialogs bundles the two WiFi dialogs as callbacks that stop working
 * quietly once their context widget is gone.
 */
#include "target/ui/connection/connection_dialogs.h"

#include "shell/ui/readable_text.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/pop_with_item.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::target
{

namespace
{

// Text colour for the connection issue dialog, whose face is white; the number circles in
// numberedStep use the same grey as #424242.
const QColor kDarkGrey(0x42, 0x42, 0x42);
const QColor kDialogDark(0x1E, 0x24, 0x2C);

// A tile that closes the dialog with its candidate.
class CandidateTile : public QWidget
{
public:
    // The device is copied into the tile, so the tile does not depend on the list it was built
    // from. Name and detail line come from that device; the mode decides icon, colour and label
    // together.
    CandidateTile(const DiscoveredDevice& device, QWidget* parent)
        : QWidget(parent)
        , m_device(device)
    {
        setObjectName(QStringLiteral("selectTargetTile"));
        setCursor(Qt::PointingHandCursor);
        // A plain QWidget subclass does not paint a style sheet background without this attribute.
        // The selector names the tile by its object name, so the rounded background is not
        // repeated on the labels inside.
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral(
            "QWidget#selectTargetTile { background: rgba(255, 255, 255, 12); border-radius: 10px; }"));
        // Without a known kind: a hub icon in blue and "Unknown".
        const std::optional<NetworkMode> kind = device.mode;
        const QColor colour = kind ? networkModeQColor(kind) : connection_colours::blue;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        auto* square = new QWidget(this);
        square->setFixedSize(36, 36);
        square->setAttribute(Qt::WA_StyledBackground, true);
        square->setStyleSheet(
            QStringLiteral("QWidget { background: %1; border-radius: 8px; }").arg(cssColour(colour, 50)));
        // The icon is a child of the square and in no layout, so it is placed by hand: (36 - 22) /
        // 2 = 7 centres it.
        auto* icon = new ConnectionIconView(networkModeIcon(kind), colour, 22, square);
        icon->move(7, 7);
        row->addWidget(square);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(
            makeLabel(device.displayName(), this, Qt::white, 14, 600, QStringLiteral("selectTargetName")));
        texts->addWidget(makeLabel((kind ? networkModeLabel(*kind) : QStringLiteral("Unknown"))
                + QStringLiteral("  ·  ") + device.ip,
            this, connection_colours::textDim, 11, 400, QStringLiteral("selectTargetDetail")));
        // The stretch of 1 gives the texts all spare width and pushes the arrow to the right edge.
        row->addLayout(texts, 1);
        row->addWidget(
            new ConnectionIconView(ConnectionIcon::arrowForward, connection_colours::textDim, 18, this));
    }

protected:
    // Acts on release, not on press. Qt keeps sending mouse events to the pressed widget even when
    // the pointer has left it, so the rect check lets the user back out by dragging off the tile
    // before letting go.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // The device travels as a QVariant and is unpacked at the end of
            // showSelectTargetDialog; both sides have to name the same type.
            shell::popWithItem(this, QVariant::fromValue(m_device));
        }
    }

private:
    DiscoveredDevice m_device;
};

// One row of the instructions: a number in a circle and a text that wraps beside it. The row
// belongs to parent, and the caller places it in a layout.
QWidget* numberedStep(int number, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* circle = new QLabel(QString::number(number), row);
    circle->setFixedSize(22, 22);
    circle->setAlignment(Qt::AlignCenter);
    // The radius of 11 is half the fixed size of 22, which turns the square label into a circle;
    // change both together.
    circle->setStyleSheet(QStringLiteral("QLabel { background: #424242; color: white; border-radius: 11px; "
                                         "font-size: 11px; font-weight: 700; }"));
    // Aligned to the top, so that the number stays beside the first line when the text wraps onto
    // more.
    layout->addWidget(circle, 0, Qt::AlignTop);
    QLabel* label = makeLabel(text, row, kDarkGrey, 13);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return row;
}

// Sets text and object name only; the field's colours come from the style around it. The object
// name is what finds the field from outside, since the builders keep their field pointers to
// themselves.
QLineEdit* darkField(QWidget* parent, const QString& objectName, const QString& text = {})
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    return field;
}

} // namespace

// Offers one tile per candidate, in the order of the list, and returns the one clicked. Cancelling
// gives nullopt. An empty list still opens the dialog, with nothing but Cancel to press.
QCoro::Task<std::optional<DiscoveredDevice>> showSelectTargetDialog(
    QWidget* context, QList<DiscoveredDevice> candidates)
{
    // The builder may capture by reference because candidates is a by-value parameter: it lives in
    // the coroutine's frame, which stays alive across the co_await.
    const std::optional<QVariant> result
        = co_await shell::showAppDialog(context, [&](shell::ModalOverlay* overlay) {
              auto* content = new QWidget;
              content->setObjectName(QStringLiteral("selectTargetDialog"));
              auto* layout = new QVBoxLayout(content);
              layout->setContentsMargins(24, 22, 24, 14);
              layout->setSpacing(8);
              layout->addWidget(makeLabel(QStringLiteral("Select Target"), content, Qt::white, 20, 600));
              layout->addWidget(makeLabel(QStringLiteral("Which target do you want to connect to?"), content,
                  connection_colours::textDim, 13));
              // The click handlers hold a QPointer instead of the raw overlay, so a click that
              // comes after the overlay was destroyed finds null and does nothing. The other
              // dialogs here follow the same pattern.
              QPointer<shell::ModalOverlay> guard(overlay);
              for (const DiscoveredDevice& device : candidates) {
                  layout->addWidget(new CandidateTile(device, content));
              }
              auto* buttons = new QHBoxLayout;
              buttons->addStretch(1);
              QPushButton* cancel = makeTextButton(QStringLiteral("Cancel"), content,
                  shell::appDialogColours::textButton, QStringLiteral("selectTargetCancel"));
              QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
                  if (guard) {
                      guard->dismiss();
                  }
              });
              buttons->addWidget(cancel);
              layout->addLayout(buttons);
              return content;
          });
    // The type check matters as well as the missing result: value() on a variant of another type
    // would quietly give a default-constructed device, which the caller could not tell from a
    // choice.
    if (!result || !result->canConvert<DiscoveredDevice>()) {
        co_return std::nullopt;
    }
    co_return result->value<DiscoveredDevice>();
}

// Purely informative: it has one button, returns nothing and completes when the dialog has closed.
// Unlike its neighbours it has a white face, so its texts use dark colours.
QCoro::Task<> showConnectionIssueDialog(QWidget* context)
{
    co_await shell::showAppDialog(context, [](shell::ModalOverlay* overlay) {
        // The surface is painted white by its object name while other widgets under it become
        // transparent; otherwise the scroll area and its body could cover the white with a
        // background of their own.
        overlay->surface()->setStyleSheet(
            QStringLiteral("QWidget#modalSurface { background-color: white; border-radius: 20px; } QWidget { "
                           "background: transparent; }"));
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("connectionIssueDialog"));
        auto* outer = new QVBoxLayout(content);
        outer->setContentsMargins(0, 0, 0, 0);
        // Only the explanation scrolls. The button row is added to the outer layout below, so
        // Dismiss stays in reach when the window is too low for the whole text.
        auto* scroll = new QScrollArea(content);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the body follow the width of the scroll area, which the wrapped labels need to
        // break their lines at the visible edge.
        scroll->setWidgetResizable(true);
        auto* body = new QWidget(scroll);
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(24, 22, 24, 8);
        layout->setSpacing(10);
        auto* title = new QHBoxLayout;
        title->addWidget(
            new ConnectionIconView(ConnectionIcon::warning, connection_colours::orange, 26, body));
        title->addWidget(makeLabel(QStringLiteral("Connection Issue Detected"), body, kDarkGrey, 18, 700,
                             QStringLiteral("connectionIssueTitle")),
            1);
        layout->addLayout(title);
        QLabel* intro
            = makeLabel(QStringLiteral("The target appears to be connected but is not responding properly. "
                                       "This may cause missed shots or other issues."),
                body, kDarkGrey, 13);
        intro->setWordWrap(true);
        layout->addWidget(intro);
        layout->addWidget(
            makeLabel(QStringLiteral("Please try the following steps:"), body, kDarkGrey, 13, 600));
        const QStringList steps { QStringLiteral("Restart the target system"),
            QStringLiteral("Disable and re-enable WiFi on your device"),
            QStringLiteral("Ensure you are connected to the correct target WiFi"),
            QStringLiteral("Restart this app and try connecting again") };
        for (int i = 0; i < steps.size(); ++i) {
            // Indices start at 0 and the printed numbers at 1, so the four steps show as 1 to 4.
            layout->addWidget(numberedStep(i + 1, steps[i], body));
        }
        QLabel* note = makeLabel(
            QStringLiteral("Note: If the connection icon is green but not blinking when shots are "
                           "fired, the target might not be sending data correctly."),
            body, QColor(0x75, 0x75, 0x75), 12);
        note->setWordWrap(true);
        // setStyleSheet replaces the whole sheet, so the italic rule is appended to what makeLabel
        // has set; passing it alone would drop the label's earlier styling.
        note->setStyleSheet(note->styleSheet() + QStringLiteral("QLabel { font-style: italic; }"));
        layout->addWidget(note);
        // Hands the body over to the scroll area, after its layout has been filled.
        scroll->setWidget(body);
        outer->addWidget(scroll, 1);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(24, 0, 24, 14);
        buttons->addStretch(1);
        // The blue as dark as it takes to read on the dialog's white face (3.1 : 1 as it is).
        QPushButton* dismiss = makeTextButton(QStringLiteral("Dismiss"), content,
            shell::readableInkOn(connection_colours::blue, Qt::white),
            QStringLiteral("connectionIssueDismiss"));
        QPointer<shell::ModalOverlay> guard(overlay);
        QObject::connect(dismiss, &QPushButton::clicked, content, [guard] {
            if (guard) {
                guard->dismiss();
            }
        });
        buttons->addWidget(dismiss);
        outer->addLayout(buttons);
        // A scroll area can be squeezed to very little height, so a minimum is set to keep several
        // lines of the text in view.
        content->setMinimumHeight(360);
        return content;
    });
}

// Shows the target's present WiFi state and asks for the router's name and password, both
// prefilled from the request. "Save & Apply" only returns the two texts; passing them to the
// target is left to the caller. Cancel gives nullopt.
QCoro::Task<std::optional<WifiCredentials>> showTargetWifiSetupDialog(
    QWidget* context, TargetWifiSetupRequest request)
{
    const std::optional<QVariant> result
        = co_await shell::showAppDialog(context, [&](shell::ModalOverlay* overlay) {
              auto* content = new QWidget;
              content->setObjectName(QStringLiteral("targetWifiSetupDialog"));
              auto* layout = new QVBoxLayout(content);
              layout->setContentsMargins(24, 22, 24, 14);
              layout->setSpacing(8);
              layout->addWidget(
                  makeLabel(QStringLiteral("WiFi Setup (Range mode)"), content, Qt::white, 20, 600));
              QLabel* intro = makeLabel(targetWifiSetupIntro(request.rebootCapable), content,
                  connection_colours::textDim, 13, 400, QStringLiteral("targetWifiSetupIntro"));
              intro->setWordWrap(true);
              layout->addWidget(intro);

              const TargetWifiState& state = request.targetState;
              // Grey with "No router saved" is the starting value and covers whatever status is
              // neither connected nor savedNotConnected, so a status added later would show up as
              // this one until it gets a branch.
              QColor statusColour = connection_colours::grey;
              QString statusWord = QStringLiteral("No router saved on the target yet.");
              if (state.status == TargetWifiStatus::connected) {
                  statusColour = connection_colours::green;
                  statusWord = QStringLiteral("Connected");
              } else if (state.status == TargetWifiStatus::savedNotConnected) {
                  statusColour = connection_colours::orange;
                  statusWord = QStringLiteral("Saved, but not connected");
              }
              auto* status = new QHBoxLayout;
              status->addWidget(new ConnectionIconView(ConnectionIcon::wifi, statusColour, 22, content));
              auto* statusTexts = new QVBoxLayout;
              statusTexts->setSpacing(0);
              // Two lines side by side with the icon: targetWifiLine words the state in white, and
              // the status word below repeats the icon's colour.
              statusTexts->addWidget(makeLabel(targetWifiLine(state), content, Qt::white, 13, 600,
                  QStringLiteral("targetWifiSetupStatusLine")));
              statusTexts->addWidget(makeLabel(
                  statusWord, content, statusColour, 12, 500, QStringLiteral("targetWifiSetupStatusWord")));
              status->addLayout(statusTexts, 1);
              layout->addLayout(status);

              layout->addWidget(makeLabel(
                  QStringLiteral("Router WiFi name (SSID)"), content, connection_colours::textDim, 12));
              QLineEdit* ssid = darkField(content, QStringLiteral("targetWifiSetupSsid"), request.ssid);
              layout->addWidget(ssid);
              layout->addWidget(
                  makeLabel(QStringLiteral("WiFi password"), content, connection_colours::textDim, 12));
              auto* passwordRow = new QHBoxLayout;
              QLineEdit* password
                  = darkField(content, QStringLiteral("targetWifiSetupPassword"), request.password);
              // Starts masked even when the request brought a password along, so a prefilled one
              // is not readable on opening.
              password->setEchoMode(QLineEdit::Password);
              passwordRow->addWidget(password, 1);
              auto* eye = new QToolButton(content);
              eye->setObjectName(QStringLiteral("targetWifiSetupEye"));
              eye->setAutoRaise(true);
              eye->setIcon(connectionIcon(ConnectionIcon::eye, connection_colours::textDim, 18));
              QObject::connect(eye, &QToolButton::clicked, content, [eye, password] {
                  // The mode is read before it is changed, and both the new mode and the new icon
                  // follow from that one value. On the first click hidden is true: the text
                  // becomes readable and the icon turns to eyeOff. The second click reverses both.
                  const bool hidden = password->echoMode() == QLineEdit::Password;
                  password->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
                  eye->setIcon(connectionIcon(hidden ? ConnectionIcon::eyeOff : ConnectionIcon::eye,
                      connection_colours::textDim, 18));
              });
              passwordRow->addWidget(eye);
              layout->addLayout(passwordRow);

              auto* buttons = new QHBoxLayout;
              buttons->addStretch(1);
              QPushButton* cancel = makeTextButton(QStringLiteral("Cancel"), content,
                  connection_colours::textDim, QStringLiteral("targetWifiSetupCancel"));
              QPushButton* apply = makeTextButton(QStringLiteral("Save & Apply"), content,
                  shell::appDialogColours::textButton, QStringLiteral("targetWifiSetupApply"));
              buttons->addWidget(cancel);
              buttons->addWidget(apply);
              layout->addLayout(buttons);
              QPointer<shell::ModalOverlay> guard(overlay);
              QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
                  if (guard) {
                      guard->dismiss();
                  }
              });
              // ssid and password can be captured as plain pointers because the connection's
              // context is content, their parent: when it is destroyed the connection goes with
              // it.
              QObject::connect(apply, &QPushButton::clicked, content, [guard, ssid, password] {
                  if (guard) {
                      // The texts are copied into the result at the moment of the click, so
                      // nothing reads the fields after the dialog has closed. They go back just as
                      // typed, without trimming. The order, name first and then password, is the
                      // one the unpacking below relies on.
                      guard->close(QStringList { ssid->text(), password->text() });
                  }
              });
              return content;
          });
    if (!result) {
        co_return std::nullopt;
    }
    const QStringList fields = result->toStringList();
    // A variant that holds no string list converts to an empty one, so this check keeps the two
    // index accesses below in range.
    if (fields.size() != 2) {
        co_return std::nullopt;
    }
    co_return WifiCredentials { fields[0], fields[1] };
}

// Tells the user that the target is joining the given network; OK just dismisses it. The ssid is
// taken by value because the showJoining callback does not wait for this coroutine: the frame
// needs its own copy once the caller's string is gone.
QCoro::Task<> showTargetJoiningWifiDialog(QWidget* context, QString ssid, bool rebootCapable)
{
    co_await shell::showAppDialog(context, [&](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("targetJoiningWifiDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 22, 24, 14);
        layout->addWidget(makeLabel(QStringLiteral("Target joining WiFi"), content, Qt::white, 20, 600));
        QLabel* text = makeLabel(targetJoiningWifiText(ssid, rebootCapable), content,
            connection_colours::text, 13, 400, QStringLiteral("targetJoiningWifiText"));
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        QPushButton* ok = makeTextButton(QStringLiteral("OK"), content, shell::appDialogColours::textButton,
            QStringLiteral("targetJoiningWifiOk"));
        QPointer<shell::ModalOverlay> guard(overlay);
        QObject::connect(ok, &QPushButton::clicked, content, [guard] {
            if (guard) {
                guard->dismiss();
            }
        });
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        return content;
    });
}

// Binds the two WiFi dialogs to a context widget, so that code holding the returned struct can
// open them without knowing that widget.
TargetWifiDialogs targetWifiDialogs(QWidget* context)
{
    // The callbacks can outlive the widget, so they share a QPointer and test it on each call
    // instead of keeping a raw pointer.
    QPointer<QWidget> where(context);
    TargetWifiDialogs dialogs;
    // This lambda is not a coroutine itself; it passes on the task of showTargetWifiSetupDialog.
    // What it captured is therefore not needed after it returns, and the request is moved into the
    // dialog's own frame.
    dialogs.askCredentials
        = [where](TargetWifiSetupRequest request) -> QCoro::Task<std::optional<WifiCredentials>> {
        if (!where) {
            // With the context gone there is nowhere to show a dialog, so the answer is the same
            // as after a cancel. The inner lambda makes a finished task out of nullopt; it
            // captures nothing, so the coroutine does not depend on the temporary closure.
            return []() -> QCoro::Task<std::optional<WifiCredentials>> { co_return std::nullopt; }();
        }
        return showTargetWifiSetupDialog(where, std::move(request));
    };
    dialogs.showJoining = [where](const QString& ssid, bool rebootCapable) {
        if (where) {
            // Started and not awaited: a QCoro task begins running when it is called and goes on
            // after its Task object is dropped, so the message stays up while the caller continues
            // at once.
            showTargetJoiningWifiDialog(where, ssid, rebootCapable);
        }
    };
    return dialogs;
}

// Asks for a password under the given prompt and returns what was entered without judging it;
// comparing it is the caller's part. Cancel gives nullopt, which is different from an empty text,
// so callers should test the optional before looking at the string.
QCoro::Task<std::optional<QString>> showAdvancedAccessDialog(QWidget* context, QString prompt)
{
    const std::optional<QVariant> result
        = co_await shell::showAppDialog(context, [&prompt](shell::ModalOverlay* overlay) {
              auto* content = new QWidget;
              content->setObjectName(QStringLiteral("advancedAccessDialog"));
              auto* layout = new QVBoxLayout(content);
              layout->setContentsMargins(24, 22, 24, 14);
              layout->addWidget(makeLabel(QStringLiteral("Advanced Access"), content, Qt::white, 20, 600));
              layout->addWidget(makeLabel(prompt, content, connection_colours::textDim, 13));
              auto* row = new QHBoxLayout;
              row->addWidget(
                  new ConnectionIconView(ConnectionIcon::lock, connection_colours::textDim, 18, content));
              QLineEdit* field = darkField(content, QStringLiteral("advancedAccessPassword"));
              field->setEchoMode(QLineEdit::Password);
              field->setPlaceholderText(QStringLiteral("Password"));
              row->addWidget(field, 1);
              layout->addLayout(row);
              auto* buttons = new QHBoxLayout;
              buttons->addStretch(1);
              QPushButton* cancel = makeTextButton(QStringLiteral("CANCEL"), content,
                  connection_colours::textDim, QStringLiteral("advancedAccessCancel"));
              QPushButton* submit = makeTextButton(QStringLiteral("SUBMIT"), content,
                  shell::appDialogColours::textButton, QStringLiteral("advancedAccessSubmit"));
              buttons->addWidget(cancel);
              buttons->addWidget(submit);
              layout->addLayout(buttons);
              QPointer<shell::ModalOverlay> guard(overlay);
              QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
                  if (guard) {
                      guard->dismiss();
                  }
              });
              // One handler for both ways of submitting, the button and the Return key in the
              // field. The text is read when it runs, so it is the latest input.
              const auto submitText = [guard, field] {
                  if (guard) {
                      guard->close(field->text());
                  }
              };
              QObject::connect(submit, &QPushButton::clicked, content, submitText);
              QObject::connect(field, &QLineEdit::returnPressed, content, submitText);
              // Focus given to the content passes to the field, so the user can type the password
              // without clicking into it first.
              content->setFocusProxy(field);
              return content;
          });
    // No result means the dialog was left without submitting; any submitted text is returned
    // unchanged.
    if (!result) {
        co_return std::nullopt;
    }
    co_return result->toString();
}

} // namespace tarvex::target
