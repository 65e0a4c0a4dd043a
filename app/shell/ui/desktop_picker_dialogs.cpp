/*
 * Implements the picker interface with Qt's own file dialogs and with small dialogs built here for
 * dates and times. Each picker is modal: it runs over the active window and blocks its caller
 * until the user answers, so the result comes back as a plain return value. A cancelled picker
 * gives nullopt, or an empty list when several files are asked for. The pickers share no state,
 * and the installer at the end has to run before the rest of the program can reach them through
 * the interface.
 */
#include "shell/ui/desktop_picker_dialogs.h"

#include "shell/ui/readable_text.h"

#include "shell/system_actions.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/own_font.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace tarvex::shell
{

namespace
{

// Looked up at each call, so a picker opens over whichever window is active then. With no active
// window this is null and the dialog simply has no parent.
QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

// OK and Cancel, Cancel drawn as the way out (outlined on the dialog's face), not filled like OK.
QDialogButtonBox* okCancelButtons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    // The theme style sheets match this property in their outlined button selector.
    cancel->setProperty("outlined", true);
    // The box has already sized its buttons, which styled them: styled again with the mark.
    cancel->style()->unpolish(cancel);
    cancel->style()->polish(cancel);
    return buttons;
}

class DesktopPickerDialogs : public PickerDialogs
{
public:
    // Throws when a start folder is named but is not an existing directory; an empty one skips
    // that check and leaves the starting place to Qt.
    QStringList openFiles(const QString& title, const QString& startFolder, const QString& filter) override
    {
        if (!startFolder.isEmpty() && !QFileInfo(startFolder).isDir()) {
            throw std::runtime_error("the folder does not exist");
        }
        return QFileDialog::getOpenFileNames(dialogParent(), title, startFolder, filter);
    }

    std::optional<QString> saveFile(
        const QString& title, const QString& proposedPath, const QString& filter) override
    {
        const QString path = QFileDialog::getSaveFileName(dialogParent(), title, proposedPath, filter);
        // Qt reports a cancelled dialog as an empty path, which becomes nullopt here so that
        // callers never take it for a file name.
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }

    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override
    {
        const QString path = QFileDialog::getExistingDirectory(dialogParent(), title, startFolder);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }

    std::optional<QString> pickImage(const QString& title) override
    {
        const QString path = QFileDialog::getOpenFileName(
            dialogParent(), title, {}, QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }

    std::optional<QDate> pickDate(
        const QString& helpText, const QDate& first, const QDate& last, const QDate& initial) override
    {
        QDialog dialog(dialogParent());
        dialog.setObjectName(QStringLiteral("datePickerDialog"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(helpText, &dialog));
        auto* calendar = new QCalendarWidget(&dialog);
        calendar->setObjectName(QStringLiteral("datePickerCalendar"));
        calendar->setDateRange(first, last);
        calendar->setSelectedDate(initial);
        layout->addWidget(calendar);
        auto* buttons = okCancelButtons(dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // Read while the dialog is still in scope, since the calendar is its child and is
        // destroyed with it.
        return calendar->selectedDate();
    }

    std::optional<DateRange> pickDateRange(const QDate& first, const QDate& last, const QDate& current,
        const std::optional<DateRange>& initial) override
    {
        QDialog dialog(dialogParent());
        dialog.setObjectName(QStringLiteral("dateRangePickerDialog"));
        // The application's dark colours, the accent as the selection colour.
        dialog.setStyleSheet(
            QStringLiteral("QDialog, QCalendarWidget QWidget { background: %1; color: %2; }"
                           "QCalendarWidget QAbstractItemView { selection-background-color: #2F81F7;"
                           " selection-color: %3; }")
                .arg(darkPalette.surface.name(), darkPalette.text.name(),
                    readableTextOn(QColor(0x2F, 0x81, 0xF7)).name()));
        auto* layout = new QVBoxLayout(&dialog);
        auto* hint = new QLabel(QStringLiteral("Start date"), &dialog);
        hint->setObjectName(QStringLiteral("dateRangePickerHint"));
        layout->addWidget(hint);
        auto* calendar = new QCalendarWidget(&dialog);
        calendar->setObjectName(QStringLiteral("dateRangePickerCalendar"));
        calendar->setDateRange(first, last);
        // This only sets the highlighted day. The result is built from start and end below, so
        // without an initial range the highlighted day counts only once it is clicked.
        calendar->setSelectedDate(initial ? initial->start : current);
        layout->addWidget(calendar);
        auto* buttons = okCancelButtons(dialog);
        layout->addWidget(buttons);
        // Calendar mode: the first tap picks the start, the second the end; OK takes what is chosen.
        std::optional<QDate> start;
        std::optional<QDate> end;
        // With both ends filled in, OK without a click returns the initial range, and the first
        // click starts a new one, as the hint already says.
        if (initial) {
            start = initial->start;
            end = initial->end;
        }
        // Capturing the locals by reference holds because exec() below keeps this function's frame
        // alive while clicks arrive.
        QObject::connect(calendar, &QCalendarWidget::clicked, &dialog, [&](QDate day) {
            // A click begins a new range when none is started or the last one is complete. From an
            // initial 3rd to 9th, clicking the 12th sets start to 12 and clears end, clicking the
            // 5th sets end to 5, and a third click would start over.
            if (!start || end) {
                start = day;
                end.reset();
                hint->setText(QStringLiteral("End date"));
            } else {
                end = day;
                hint->setText(QStringLiteral("Start date"));
            }
        });
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // OK with no day clicked and no initial range has nothing to return, so it ends like a
        // cancel.
        if (dialog.exec() != QDialog::Accepted || !start) {
            return std::nullopt;
        }
        // With only a start chosen, the range is that single day.
        const QDate other = end.value_or(*start);
        // The second click may lie before the first, so the ends are put in order here: clicks on
        // the 12th and then the 5th return 5th to 12th.
        return DateRange { std::min(*start, other), std::max(*start, other) };
    }

    std::optional<QTime> pickTime(const QString& helpText, const QTime& initial) override
    {
        QDialog dialog(dialogParent());
        dialog.setObjectName(QStringLiteral("timePickerDialog"));
        auto* layout = new QVBoxLayout(&dialog);
        if (!helpText.isEmpty()) {
            layout->addWidget(new QLabel(helpText, &dialog));
        }
        auto* field = new QTimeEdit(initial, &dialog);
        field->setObjectName(QStringLiteral("timePickerField"));
        field->setDisplayFormat(QStringLiteral("HH:mm"));
        QFont large = field->font();
        large.setPointSizeF(large.pointSizeF() * 1.8);
        shell::setOwnFont(field, large);
        layout->addWidget(field);
        auto* buttons = okCancelButtons(dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        field->setFocus();
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return field->time();
    }
};

} // namespace

void installDesktopPickerDialogs()
{
    // The shared pointer hands the object over, so nothing here has to keep it alive.
    setPickerDialogs(std::make_shared<DesktopPickerDialogs>());
}

} // namespace tarvex::shell
