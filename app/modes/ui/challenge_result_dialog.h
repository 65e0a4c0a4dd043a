#pragma once

#include "modes/ui/catch_me_result_dialog.h"

#include <QColor>
#include <QDialog>
#include <QString>

namespace tarvex::modes
{

// The stage colours every challenge view uses: beginner green, amateur orange, pro blue, champion
// purple.
QColor challengeStageColour(std::size_t position);

// The lane's dark result frame of the stage challenges: an icon and title line, the body lines, one
// CLOSE button. Neither a tap outside nor Escape closes it.
class ChallengeResultDialog : public QDialog
{
    Q_OBJECT

public:
    using Content = CatchMeResultDialog::Content;
    using Row = CatchMeResultDialog::Row;

    // keyPrefix names the title ("<prefix>_dialog_title"), rows ("<prefix>_dialog_row") and button
    // ("<prefix>_dialog_close").
    ChallengeResultDialog(
        const QString& key, const QString& keyPrefix, Content content, QWidget* parent = nullptr);

    const Content& content() const { return m_content; }
    // Every body line as shown, label and value joined by two blanks.
    QStringList shownLines() const;

protected:
    void reject() override { }

private:
    Content m_content;
};

} // namespace tarvex::modes
