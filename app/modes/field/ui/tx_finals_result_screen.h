#pragma once

#include "modes/field/tx_finals.h"
#include "modes/field/ui/field_result_page.h"

namespace tarvex::field
{

// The page after a solo TX Finals: the placement with its medal badge, the eight finalists' final
// standings with the round each one went out in, and the flow's actions.
class TxFinalsResultScreen : public FieldResultPage
{
    Q_OBJECT

public:
    // Desktop: history only with an active player.
    TxFinalsResultScreen(TXFinalsResult result, std::function<void()> history, QWidget* parent = nullptr);
    // The lane display's page; actions: its share sheet, none: the desktop's own.
    explicit TxFinalsResultScreen(const SoloTxFinalsResult& result,
        std::shared_ptr<shell::SystemActions> actions = {}, QWidget* parent = nullptr);

    const TXFinalsResult& result() const { return m_result; }
    QColor accent() const;
    // "Name  -  City" on the desktop; the lane joins only the non-empty of the two.
    QString competitionLine() const;
    QString medalText() const;

protected:
    QByteArray buildPdf(mode_records::FieldPdfFlow flow) const override;
    QString pdfFileName() const override;

private:
    TxFinalsResultScreen(TXFinalsResult result, FieldResultFlow flow, std::function<void()> history,
        std::shared_ptr<shell::SystemActions> actions, QWidget* parent);
    void build();
    QColor gold() const;
    // Gold, silver and bronze for the first three places.
    QColor medalColour(int place, const QColor& otherwise) const;
    QColor rowColour(const TXFinalsStandingRow& row) const;

    TXFinalsResult m_result;
};

} // namespace tarvex::field
