#pragma once

#include "modes/challenges/challenge_stage_colour.h"
#include "modes/challenges/trainer_certificate.h"
#include "modes/ui/catch_me_result_dialog.h"

#include <QCoroTask>
#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

class QPushButton;

namespace tarvex::modes
{

// The lane's dark result frame of the stage challenges: an icon and title line, the body lines, one
// CLOSE button. Neither a tap outside nor Escape closes it.
class ChallengeResultDialog : public QDialog
{
    Q_OBJECT

public:
    using Content = CatchMeResultDialog::Content;
    using Row = CatchMeResultDialog::Row;

    // The frame's three row kinds. A value row is a box tinted with its colour, the label on the
    // left and the value bold on the right; an icon row a tinted box with its mark before the text;
    // a hint line grey italics.
    struct ResultValueRow : Row {
        ResultValueRow(const QString& label, const QString& valueText, const QColor& tint);
    };
    struct ResultIconRow : Row {
        // A mark of the text faces (an arrow) before the line.
        ResultIconRow(const QString& icon, const QColor& tint, const QString& line);
        // The kit's painted sign before the line.
        ResultIconRow(shell::KitIcon sign, const QColor& tint, const QString& line);
    };
    struct ResultHintLine : Row {
        explicit ResultHintLine(const QString& line);
    };

    // keyPrefix names the title ("<prefix>_dialog_title"), rows ("<prefix>_dialog_row") and button
    // ("<prefix>_dialog_close").
    ChallengeResultDialog(
        const QString& key, const QString& keyPrefix, Content content, QWidget* parent = nullptr);

    const Content& content() const { return m_content; }
    // Every body line as shown, label and value joined by two blanks.
    QStringList shownLines() const;

protected:
    void reject() override { }
    // The desktop's way out: the close button reads text, led by the Academy's school cap in the
    // button's own text colour.
    void leadBackToAcademy(const QString& text);

private:
    Content m_content;
};

// A desktop result dialog's way back to the Academy: led by the Academy's school cap, drawn in the
// button's own text colour.
void markBackToAcademy(QPushButton* button);

// Shows a lane challenge's result over the shooting screen and waits until it is closed: the
// certificate page for an Olympic completion's certificate (with the subtitle line, when given),
// otherwise the dialog that makeDialog builds on the screen, as a modal that only its own button closes.
// The certificate page shares through the given actions.
QCoro::Task<> presentChallengeResult(QWidget* screen, std::optional<TXTrainerCertificate> olympic,
    std::function<ChallengeResultDialog*(QWidget* screen)> makeDialog, std::optional<QString> subtitle,
    std::shared_ptr<shell::SystemActions> actions);

} // namespace tarvex::modes
