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

namespace tarvex::competition
{

// Chooses the matches whose results PDFs are written; all start chosen.
class ResultsPdfExportDialog : public QWidget
{
    Q_OBJECT

public:
    enum class RuleFilter { all, issf, nr };

    ResultsPdfExportDialog(QList<CompEvent> events, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QList<CompEvent>>> choose(QWidget* context, QList<CompEvent> events);

    QList<CompEvent> visibleEvents() const;
    QList<CompEvent> chosen() const;
    void setRuleFilter(RuleFilter filter);
    void toggle(const QString& eventId);
    void selectAllOrNone();

Q_SIGNALS:
    void exportPressed(const QList<CompEvent>& events);

private:
    void rebuild();

    QList<CompEvent> m_events;
    QSet<QString> m_selected;
    RuleFilter m_filter = RuleFilter::all;
    QPushButton* m_selectAll;
    QPushButton* m_export;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace tarvex::competition
