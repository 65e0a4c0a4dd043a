/*
 * Declares a dialog widget that keeps a list of matches, the ids chosen from it and a rule filter,
 * and gives events out through a signal or through an awaitable static call.
 */
#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range::contest
{

// Chooses the matches whose results PDFs are written; all start chosen.
class ResultsPdfExportDialog : public QWidget
{
    Q_OBJECT

public:
    enum class RuleFilter { all, issf, nr };

    ResultsPdfExportDialog(QList<competition::CompEvent> events, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    // The optional keeps "no answer" apart from an answered list, so test it before reading the
    // list.
    static QCoro::Task<std::optional<QList<competition::CompEvent>>> choose(QWidget* context, QList<competition::CompEvent> events);

    QList<competition::CompEvent> visibleEvents() const;
    QList<competition::CompEvent> chosen() const;
    void setRuleFilter(RuleFilter filter);
    void toggle(const QString& eventId);
    void selectAllOrNone();

Q_SIGNALS:
    void exportPressed(const QList<competition::CompEvent>& events);

private:
    void rebuild();

    QList<competition::CompEvent> m_events;
    // Holds event ids, as toggle() takes them, so the choice does not hang on a row widget.
    QSet<QString> m_selected;
    RuleFilter m_filter = RuleFilter::all;
    QPushButton* m_selectAll;
    QPushButton* m_export;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace tarvex::range::contest
