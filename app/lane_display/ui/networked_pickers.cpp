/*
 * Builds the widgets of the controller list and the lane page, and runs the connection settings
 * dialog. The two builders hold no state of their own: each makes a widget tree, wires its buttons
 * to copies of the given callbacks and returns the root widget for the caller to place. The
 * settings dialog is a coroutine instead: its buttons close the overlay with a value, and the code
 * after the wait turns that value into a ControllerChoiceResult. Object names are set throughout,
 * so widgets can be looked up by name.
 */
#include "lane_display/ui/networked_pickers.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "shell/ui/app_dialog.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

namespace
{

const QColor kPickerCyan { 0x00, 0xBC, 0xD4 };

} // namespace

// With an empty controller list the picker still offers the address field and the rescan button.
// The list is laid out once from the given controllers, so showing a newer scan takes a new
// picker.
QWidget* buildControllerPicker(
    const QList<LdDiscoveredController>& controllers, ControllerPickerActions actions, QWidget* parent)
{
    auto* picker = new QWidget(parent);
    picker->setObjectName(QStringLiteral("controllerPicker"));
    auto* column = new QVBoxLayout(picker);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const LdDiscoveredController& controller : controllers) {
        auto* card = new QWidget(picker);
        card->setObjectName(QStringLiteral("controllerCard_") + controller.ip);
        auto* row = new QHBoxLayout(card);
        auto* text = solo::styledLabel(controller.controllerName + QStringLiteral("\n") + controller.ip
                + QStringLiteral(":") + QString::number(controller.wsPort),
            14, 600, laneSurface::text, card, QStringLiteral("controllerCardText"));
        row->addWidget(text, 1);
        QPushButton* connectButton = tintedButton(QString(), QStringLiteral("CONNECT"), kPickerCyan, card,
            QStringLiteral("controllerConnect_") + controller.ip);
        // Copied out of the loop's reference, because the click comes long after the caller's list
        // may be gone. The same holds for the callback, since actions is a parameter that ends
        // with this function.
        const QString address = controller.address();
        QObject::connect(
            connectButton, &QPushButton::clicked, card, [onConnect = actions.onConnect, address] {
                if (onConnect) {
                    onConnect(address);
                }
            });
        row->addWidget(connectButton);
        column->addWidget(card);
    }
    auto* manual = new QHBoxLayout;
    auto* field = new QLineEdit(picker);
    field->setObjectName(QStringLiteral("controllerManualAddress"));
    field->setPlaceholderText(QStringLiteral("ws://192.168.1.50:11090"));
    manual->addWidget(field, 1);
    auto* manualConnect = new QPushButton(QStringLiteral("Connect"), picker);
    manualConnect->setObjectName(QStringLiteral("controllerManualConnect"));
    // The field is read at click time, so the lambda keeps the pointer and not the text. Both
    // widgets are children of picker, which is also the connection's context, so the handler ends
    // with them.
    QObject::connect(manualConnect, &QPushButton::clicked, picker, [field, onConnect = actions.onConnect] {
        const QString typed = field->text().trimmed();
        // A field that is empty or holds only blanks does nothing. Other text goes to onConnect
        // just as typed apart from the trimming, with no scheme or port added here.
        if (!typed.isEmpty() && onConnect) {
            onConnect(typed);
        }
    });
    manual->addWidget(manualConnect);
    column->addLayout(manual);
    auto* rescan = new QPushButton(QStringLiteral("Rescan"), picker);
    rescan->setObjectName(QStringLiteral("controllerRescan"));
    QObject::connect(rescan, &QPushButton::clicked, picker, [onRescan = actions.onRescan] {
        if (onRescan) {
            onRescan();
        }
    });
    column->addWidget(rescan, 0, Qt::AlignLeft);
    return picker;
}

// The page is created without a parent, so it belongs to the caller until it is put into a layout,
// stack or other owner.
QWidget* buildLanePicker(const QString& controllerAddress, int laneCount, LanePickerActions actions)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("lanePicker"));
    auto* column = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(page);
    back->setObjectName(QStringLiteral("lanePickerBack"));
    back->setText(QStringLiteral("←"));
    QObject::connect(back, &QToolButton::clicked, page, [onBack = actions.onBack] {
        if (onBack) {
            onBack();
        }
    });
    bar->addWidget(back);
    bar->addWidget(solo::styledLabel(QStringLiteral("Select Lane"), 20, 700, laneSurface::text, page));
    bar->addStretch();
    bar->addWidget(solo::styledLabel(
        controllerAddress, 13, 400, laneSurface::muted, page, QStringLiteral("lanePickerController")));
    column->addLayout(bar);
    auto* row = new QHBoxLayout;
    auto* number = new QSpinBox(page);
    number->setObjectName(QStringLiteral("lanePickerNumber"));
    // Lanes count from 1, so laneCount 8 allows 1 to 8. QSpinBox keeps its value inside the range,
    // which is why the handler below passes it on without a check.
    number->setRange(1, laneCount);
    row->addWidget(number);
    auto* choose = new QPushButton(QStringLiteral("Connect"), page);
    choose->setObjectName(QStringLiteral("lanePickerConnect"));
    QObject::connect(choose, &QPushButton::clicked, page, [number, onLane = actions.onLane] {
        if (onLane) {
            onLane(number->value());
        }
    });
    row->addWidget(choose);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    return page;
}

// The result has three shapes: no value when the dialog was dismissed, exitToHome alone for the
// exit button, or an address with an optional lane. Both parameters live in the coroutine's frame,
// so they last across the wait.
QCoro::Task<std::optional<ControllerChoiceResult>> askConnectionSettings(
    QWidget* context, ConnectionSettingsRequest request)
{
    // The lambda takes its own copy of request and only builds the content; the values travel out
    // through overlay->close().
    shell::ModalBuilder builder = [request](shell::ModalOverlay* overlay) {
        overlay->setObjectName(QStringLiteral("connectionSettings"));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 22, 24, 14);
        auto* host = new QLineEdit(request.savedHost, content);
        host->setObjectName(QStringLiteral("connectionSettingsHost"));
        column->addWidget(host);
        auto* lane = new QLineEdit(request.lane ? QString::number(*request.lane) : QString(), content);
        lane->setObjectName(QStringLiteral("connectionSettingsLane"));
        column->addWidget(lane);
        auto* buttons = new QHBoxLayout;
        auto* exit = new QPushButton(QStringLiteral("Exit to Home"), content);
        exit->setObjectName(QStringLiteral("connectionSettingsExit"));
        QObject::connect(
            exit, &QPushButton::clicked, overlay, [overlay] { overlay->close(QStringLiteral("exit")); });
        buttons->addWidget(exit);
        auto* connectButton = new QPushButton(QStringLiteral("Connect to lane"), content);
        connectButton->setObjectName(QStringLiteral("connectionSettingsConnect"));
        // Host and lane travel as a list of exactly two strings, in the order in which they are
        // read back below.
        QObject::connect(connectButton, &QPushButton::clicked, overlay, [overlay, host, lane] {
            overlay->close(QStringList { host->text().trimmed(), lane->text().trimmed() });
        });
        buttons->addWidget(connectButton);
        column->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> closed = co_await shell::showAppDialog(context, builder);
    if (!closed) {
        co_return std::nullopt;
    }
    ControllerChoiceResult result;
    // The two buttons are told apart by the kind of value. A QVariant holding a list of two
    // strings converts to an empty string, so typing exit as the host is not mistaken for the exit
    // button.
    if (closed->toString() == QLatin1String("exit")) {
        result.exitToHome = true;
        co_return result;
    }
    const QStringList fields = closed->toStringList();
    const QString hostText = fields.value(0);
    result.address = hostText.startsWith(QLatin1String("ws://"))
        ? hostText
        : QStringLiteral("ws://") + hostText + QStringLiteral(":11090");
    bool ok = false;
    // toInt gives 0 on failure, so ok decides and not the number. The text 3 sets lane 3, while an
    // empty or non-numeric text leaves lane without a value.
    const int laneNumber = fields.value(1).toInt(&ok);
    if (ok) {
        result.lane = laneNumber;
    }
    co_return result;
}

} // namespace tarvex::lane_display
