#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::tv
{

// One text field of a small form dialog.
struct TvFormField {
    QString name;
    QString label;
    QString text;
    QString hint;
    QString suffix;
    bool numeric = true;
    bool focused = false;
    // Set: the field sits on the row of the one before it, after this text (" to ", " - ").
    QString joinText;
};

// A numeric field with its starting text.
TvFormField tvFormField(const QString& name, const QString& label, const QString& text, bool focused = false);

struct TvFormContent {
    QString name;
    QString title;
    QString bodyText;
    QList<TvFormField> fields;
    QString confirmText;
    bool dangerConfirm = false;
};

// The integer a field holds, else the fallback (numbers are typed freely, so any text reaches here).
int tvFieldNumber(const QString& text, int fallback);

// A dialog of fields with "Cancel" and a confirm button over context's window. onConfirm gets the
// fields' texts in order and answers whether the dialog closes. The content and its parts are named
// after form.name: <name>Title, <name>Cancel, <name>Confirm, the fields by their own names.
shell::ModalOverlay* openTvFormDialog(
    QWidget* context, const TvFormContent& form, std::function<bool(const QStringList&)> onConfirm);

} // namespace tarvex::tv
