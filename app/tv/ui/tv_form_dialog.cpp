/*
 * Builds a small form dialog in code from a TvFormContent and hands the typed texts to a callback.
 * openTvFormDialog gives openAppDialog a builder that lays out title, text, fields and buttons.
 * Confirm reads the edits in field order, and the callback's answer decides whether the overlay
 * closes, so a caller can refuse bad input and leave the form open. Values travel as plain text;
 * tvFieldNumber turns one into an integer.
 */
#include "tv/ui/tv_form_dialog.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::tv
{

// Leaves hint, suffix and joinText empty and numeric at its default of true; a caller sets those
// on the returned field.
TvFormField tvFormField(const QString& name, const QString& label, const QString& text, bool focused)
{
    TvFormField field;
    field.name = name;
    field.label = label;
    field.text = text;
    field.focused = focused;
    return field;
}

int tvFieldNumber(const QString& text, int fallback)
{
    bool ok = false;
    // toInt accepts only a whole integer that fits an int. " 12 " gives 12, while an empty text,
    // "3.5" or "99999999999" gives the fallback. Negative numbers pass, so range checks are the
    // caller's task.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

shell::ModalOverlay* openTvFormDialog(
    QWidget* context, const TvFormContent& form, std::function<bool(const QStringList&)> onConfirm)
{
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context,
        [form, onConfirm = std::move(onConfirm)](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(form.name);
            content->setMinimumWidth(320);
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 16);
            auto* title = new QLabel(form.title, content);
            title->setObjectName(form.name + QStringLiteral("Title"));
            title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
            column->addWidget(title);
            if (!form.bodyText.isEmpty()) {
                auto* body = new QLabel(form.bodyText, content);
                body->setObjectName(form.name + QStringLiteral("Text"));
                body->setWordWrap(true);
                column->addWidget(body);
            }
            QList<QLineEdit*> edits;
            QHBoxLayout* row = nullptr;
            QLineEdit* focus = nullptr;
            for (const TvFormField& field : form.fields) {
                // A field starts a new row unless it has a joinText. The first field starts one in
                // any case, as there is nothing to join, and its joinText is not shown. Fields A,
                // B with " to " and C give the rows "A to B" and "C".
                if (row == nullptr || field.joinText.isEmpty()) {
                    row = new QHBoxLayout;
                    column->addLayout(row);
                } else {
                    row->addWidget(new QLabel(field.joinText, content));
                }
                auto* cell = new QVBoxLayout;
                auto* label = new QLabel(field.label, content);
                label->setStyleSheet(QStringLiteral("color: #8B93A1; font-size: 12px;"));
                cell->addWidget(label);
                auto* line = new QHBoxLayout;
                auto* edit = new QLineEdit(field.text, content);
                edit->setObjectName(field.name);
                edit->setPlaceholderText(field.hint);
                // Only a hint to on-screen keyboards. It does not validate, so letters from a real
                // keyboard still arrive in the text.
                edit->setInputMethodHints(field.numeric ? Qt::ImhDigitsOnly : Qt::ImhNone);
                line->addWidget(edit, 1);
                if (!field.suffix.isEmpty()) {
                    line->addWidget(new QLabel(field.suffix, content));
                }
                cell->addLayout(line);
                row->addLayout(cell, 1);
                edits.append(edit);
                // If several fields ask for the focus, the first one gets it.
                if (field.focused && focus == nullptr) {
                    focus = edit;
                }
            }
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
            cancel->setObjectName(form.name + QStringLiteral("Cancel"));
            cancel->setFlat(true);
            auto* confirm = new QPushButton(form.confirmText, content);
            confirm->setObjectName(form.name + QStringLiteral("Confirm"));
            confirm->setDefault(true);
            if (form.dangerConfirm) {
                confirm->setStyleSheet(QStringLiteral("color: white; background: #DA3633;"));
            }
            buttons->addWidget(cancel);
            buttons->addWidget(confirm);
            column->addLayout(buttons);
            // The overlay is the context object, so both connections end when it is destroyed.
            QObject::connect(cancel, &QPushButton::clicked, where, [where] { where->dismiss(); });
            // onConfirm is outside code and may close or destroy the overlay itself. The QPointer
            // turns null on destruction, and isFinished covers an overlay that is closed but still
            // exists, so close is not called a second time.
            QPointer<shell::ModalOverlay> guarded(where);
            QObject::connect(confirm, &QPushButton::clicked, where, [guarded, edits, onConfirm] {
                // The texts are copied before the callback runs, so it does not depend on the
                // edits still existing.
                QStringList values;
                for (QLineEdit* edit : edits) {
                    values.append(edit->text());
                }
                // Without a callback, confirming just closes the dialog.
                const bool close = !onConfirm || onConfirm(values);
                if (close && guarded && !guarded->isFinished()) {
                    guarded->close(true);
                }
            });
            if (focus != nullptr) {
                // Focus given to the content widget passes on to the chosen edit, so code that
                // focuses the content needs no knowledge of the fields.
                content->setFocusProxy(focus);
            }
            return content;
        },
        true);
    shell::focusAppDialogContent(overlay);
    return overlay;
}

} // namespace tarvex::tv
