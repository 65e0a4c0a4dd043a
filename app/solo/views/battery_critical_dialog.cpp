/*
 * Builds a fixed low-battery warning and shows it in a modal overlay over the asking widget's
 * window. openBatteryCriticalDialog creates the overlay first, because the content needs it for
 * its OK button, then hands over the content and opens it. No battery level is read here, so the
 * caller decides when the warning is due.
 */
#include "solo/views/battery_critical_dialog.h"

#include "shell/ui/modal_overlay.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

BatteryCriticalDialog::BatteryCriticalDialog(shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("batteryCriticalContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(signLabel(
        shell::KitIcon::warning, 22, soloColours::red, this, QStringLiteral("batteryCriticalSign")));
    titleRow->addWidget(styledLabel(
        QStringLiteral("Battery Critical"), 18, 700, Qt::white, this, QStringLiteral("batteryCriticalTitle")));
    titleRow->addStretch();
    column->addLayout(titleRow);
    column->addWidget(
        styledLabel(QStringLiteral("Battery is below 5%. Please save your session or connect to power."), 14,
            400, QColor(0xE5, 0xE7, 0xEB), this, QStringLiteral("batteryCriticalText")));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("batteryCriticalOk"));
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(ok);
    column->addLayout(actions);
    // The click handler holds a guarded pointer, so a click that arrives after the overlay is
    // destroyed does nothing instead of calling into a dead object.
    QPointer<shell::ModalOverlay> where(overlay);
    connect(ok, &QPushButton::clicked, this, [where] {
        if (where) {
            where->close(true);
        }
    });
}

shell::ModalOverlay* openBatteryCriticalDialog(QWidget* context)
{
    // context must not be null. Its top-level window carries the overlay, so any nested widget can
    // ask.
    auto* overlay = new shell::ModalOverlay(context->window(), shell::ModalOverlay::Kind::dialog);
    overlay->setObjectName(QStringLiteral("batteryCriticalDialog"));
    overlay->setContent(new BatteryCriticalDialog(overlay));
    overlay->open();
    return overlay;
}

} // namespace tarvex::solo

#include "moc_battery_critical_dialog.cpp"
