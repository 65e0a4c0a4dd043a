/*
 * Builds a modal notice that a file was written, from a title, some lines, the path and an OK
 * button. showSavedFileDialog hands openAppDialog a builder that makes the content for the overlay
 * it is given, and OK closes that overlay. The two PDF notices are fixed sets of texts and object
 * names passed through the same function.
 */
#include "reports/ui/session_saved_dialogs.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::reports
{

namespace
{

constexpr int kSavedDialogWidth = 380;

} // namespace

void showSavedFileDialog(QWidget* context, const SavedFileDialogNames& names, const QString& titleText,
    const QStringList& lines, const QString& path)
{
    // The texts are captured by value, so the builder does not depend on the caller's references
    // still being valid when it runs.
    shell::openAppDialog(
        context,
        [names, titleText, lines, path](shell::ModalOverlay* dialog) {
            // The content starts without a parent and is handed over by the return; the labels and
            // the button are its children and are destroyed with it.
            auto* content = new QWidget;
            content->setObjectName(names.dialog);
            // The app dialogs' room round the texts (they sat against the card's rounded edge), and
            // the Export complete dialog's width, so that a saved path breaks in fewer places.
            content->setMinimumWidth(kSavedDialogWidth);
            QVBoxLayout* column = shell::appDialogColumn(content);
            column->setSpacing(8);
            auto* title = new QLabel(titleText, content);
            title->setObjectName(QStringLiteral("savedFileTitle"));
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            column->addWidget(title);
            for (const QString& line : lines) {
                auto* text = new QLabel(line, content);
                text->setWordWrap(true);
                column->addWidget(text);
            }
            auto* file = new QLabel(QStringLiteral("File: ") + path, content);
            file->setObjectName(names.file);
            file->setWordWrap(true);
            QFont small = file->font();
            small.setPixelSize(12);
            shell::setOwnFont(file, small);
            column->addWidget(file);
            auto* ok = new QPushButton(QStringLiteral("OK"), content);
            ok->setObjectName(names.ok);
            // If the overlay is gone when a click arrives, the QPointer is null and the click does
            // nothing. Having content as the context object ends the connection together with the
            // content.
            QPointer<shell::ModalOverlay> guard(dialog);
            QObject::connect(ok, &QPushButton::clicked, content, [guard] {
                if (guard) {
                    guard->close(true);
                }
            });
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            buttons->addWidget(ok);
            column->addLayout(buttons);
            return content;
        },
        true);
}

namespace
{

const QString kPdfSavedTitle = QStringLiteral("PDF Generated Successfully");

} // namespace

void showSinglePageSavedDialog(QWidget* context, const QString& path)
{
    // The names go in the order dialog, file, ok. This notice and the shot analysis one share the
    // last two, so only the content's name tells them apart.
    showSavedFileDialog(context,
        { QStringLiteral("singlePageSavedDialog"), QStringLiteral("savedPdfFile"), QStringLiteral("savedPdfOk") },
        kPdfSavedTitle, { QStringLiteral("Single-page PDF has been saved successfully."),
            QStringLiteral("Note: PDF preview is not supported on this device.") },
        path);
}

void showShotAnalysisSavedDialog(QWidget* context, const QString& path)
{
    showSavedFileDialog(context,
        { QStringLiteral("analysisSavedDialog"), QStringLiteral("savedPdfFile"), QStringLiteral("savedPdfOk") },
        kPdfSavedTitle, { QStringLiteral("Pie chart analysis PDF has been saved successfully.") }, path);
}

} // namespace tarvex::reports
