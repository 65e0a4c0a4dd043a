#pragma once

#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/ui/catch_me_result_dialog.h"

#include <QDialog>
#include <QString>

namespace tarvex::modes
{

// A lane Zirav Ov outcome: the dialog of its kind on the dark result frame, closed only by CLOSE.
class CatchMeLaneOutcomeDialog : public QDialog
{
    Q_OBJECT

public:
    // The dialog's key and content for the outcome's kind.
    static QString keyFor(SoloCatchMeOutcomeKind kind);
    static CatchMeResultDialog::Content contentFor(const SoloCatchMeOutcome& outcome);

    explicit CatchMeLaneOutcomeDialog(const SoloCatchMeOutcome& outcome, QWidget* parent = nullptr);

    const CatchMeResultDialog::Content& content() const { return m_content; }

protected:
    // Escape does not close it either: the shooter acknowledges the result with CLOSE.
    void reject() override { }

private:
    CatchMeResultDialog::Content m_content;
};

// Puts the lane's Zirav Ov result presentation into the lane display's presenter table.
void installCatchMeLaneOutcomePresenter();
void uninstallCatchMeLaneOutcomePresenter();

} // namespace tarvex::modes
