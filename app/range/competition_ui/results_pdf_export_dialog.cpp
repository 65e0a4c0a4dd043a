/*
 * Lets the user pick which events get a results PDF and hands the picked events back to an
 * awaiting caller. The selection is a set of event ids kept apart from the rule filter: the filter
 * decides which rows are shown, while the export covers every selected event, shown or not. Each
 * change of filter or selection ends in rebuild(), which derives the chips, button texts and rows
 * from that state. The static choose() wraps the dialog in an overlay and carries the result out.
 */
#include "range/competition_ui/results_pdf_export_dialog.h"

#include "competition/competition_labels.h"
#include "range/competition_ui/competition_ui_support.h"
#include "shell/ui/app_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

ResultsPdfExportDialog::ResultsPdfExportDialog(
    QList<competition::CompEvent> events, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_events(std::move(events))
{
    setObjectName(QStringLiteral("resultsPdfExportDialog"));
    // Every event starts selected, so exporting everything takes a single press.
    for (const competition::CompEvent& event : m_events) {
        m_selected.insert(event.id);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        makeLabel(QStringLiteral("dialogTitle"), QStringLiteral("Export Results as PDF"), this, 16, true));
    auto* chips = new QHBoxLayout;
    for (const auto& [key, title, filter] : { std::tuple { "all", "All", RuleFilter::all },
             std::tuple { "issf", "ISSF", RuleFilter::issf }, std::tuple { "nr", "NR", RuleFilter::nr } }) {
        auto* chip = makeButton(
            QStringLiteral("filter_") + QString::fromLatin1(key), QString::fromLatin1(title), this);
        chip->setCheckable(true);
        // A plain copy for the handler, because the bindings refer to elements of a temporary list
        // that is gone after the loop.
        const RuleFilter value = filter;
        connect(chip, &QPushButton::clicked, this, [this, value] { setRuleFilter(value); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    m_selectAll = makeButton(QStringLiteral("selectAll"), QString(), this);
    m_selectAll->setFlat(true);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { selectAllOrNone(); });
    chips->addWidget(m_selectAll);
    layout->addLayout(chips);
    m_rows = addScrollingRows(layout, this, 500, &m_list);
    m_export = addCancelAndConfirm(
        layout, this, overlay, QStringLiteral("exportButton"), [this] { Q_EMIT exportPressed(chosen()); });
    // Has to come last: it uses the buttons and the row layout created above.
    rebuild();
}

QCoro::Task<std::optional<QList<competition::CompEvent>>> ResultsPdfExportDialog::choose(
    QWidget* context, QList<competition::CompEvent> events)
{
    // Shared between this coroutine and the handler inside the dialog, so the list stays valid
    // whichever of them ends first.
    auto chosen = std::make_shared<QList<competition::CompEvent>>();
    shell::ModalBuilder builder = [events, chosen](shell::ModalOverlay* overlay) {
        auto* dialog = new ResultsPdfExportDialog(events, overlay);
        QObject::connect(dialog, &ResultsPdfExportDialog::exportPressed, overlay,
            [chosen](const QList<competition::CompEvent>& list) { *chosen = list; });
        return dialog;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // Only the presence of an answer matters here, its value is not read. No answer gives nullopt,
    // which a caller can tell apart from a list.
    if (!answer) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

QList<competition::CompEvent> ResultsPdfExportDialog::visibleEvents() const
{
    QList<competition::CompEvent> visible;
    for (const competition::CompEvent& event : m_events) {
        if (m_filter == RuleFilter::all || (m_filter == RuleFilter::issf && event.ruleSet == competition::RuleSet::issf)
            || (m_filter == RuleFilter::nr && event.ruleSet == competition::RuleSet::nr)) {
            visible << event;
        }
    }
    return visible;
}

// Walks all events rather than the visible ones, so the result keeps the original order and
// includes selected events the filter hides. With 4 ISSF and 3 NR events all selected, filtering
// to NR still exports 7.
QList<competition::CompEvent> ResultsPdfExportDialog::chosen() const
{
    QList<competition::CompEvent> chosen;
    for (const competition::CompEvent& event : m_events) {
        if (m_selected.contains(event.id)) {
            chosen << event;
        }
    }
    return chosen;
}

void ResultsPdfExportDialog::setRuleFilter(RuleFilter filter)
{
    m_filter = filter;
    rebuild();
}

void ResultsPdfExportDialog::toggle(const QString& eventId)
{
    if (m_selected.contains(eventId)) {
        m_selected.remove(eventId);
    } else {
        m_selected.insert(eventId);
    }
    rebuild();
}

// Acts on the visible events only; hidden ones keep their state. The count is finished before
// anything changes, so one decision holds for all rows. With 3 of 5 visible events selected, 3 is
// not 5 and all five become selected; the next press finds 5 of 5 and clears them.
void ResultsPdfExportDialog::selectAllOrNone()
{
    const QList<competition::CompEvent> visible = visibleEvents();
    int chosenVisible = 0;
    for (const competition::CompEvent& event : visible) {
        chosenVisible += m_selected.contains(event.id) ? 1 : 0;
    }
    for (const competition::CompEvent& event : visible) {
        if (chosenVisible == visible.size()) {
            m_selected.remove(event.id);
        } else {
            m_selected.insert(event.id);
        }
    }
    rebuild();
}

void ResultsPdfExportDialog::rebuild()
{
    const QList<competition::CompEvent> visible = visibleEvents();
    int chosenVisible = 0;
    for (const competition::CompEvent& event : visible) {
        chosenVisible += m_selected.contains(event.id) ? 1 : 0;
    }
    for (const auto& [key, filter] : { std::pair { "all", RuleFilter::all },
             std::pair { "issf", RuleFilter::issf }, std::pair { "nr", RuleFilter::nr } }) {
        if (auto* chip = findChild<QPushButton*>(QStringLiteral("filter_") + QString::fromLatin1(key))) {
            // A checkable chip flips itself when clicked. Setting the state from the filter keeps
            // exactly one chip on, even after a click on the active one.
            chip->setChecked(filter == m_filter);
        }
    }
    m_selectAll->setText(
        chosenVisible == visible.size() ? QStringLiteral("Deselect All") : QStringLiteral("Select All"));
    // Counts the whole selection, not just the visible part, to match what chosen() returns: 1
    // gives "Export 1 PDF", 3 gives "Export 3 PDFs".
    const int n = int(m_selected.size());
    m_export->setText(QStringLiteral("Export %1 PDF%2").arg(n).arg(n == 1 ? "" : "s"));
    m_export->setEnabled(n > 0);
    retireItems(m_rows, 1);
    int index = 0;
    for (const competition::CompEvent& event : visible) {
        auto* box = new QCheckBox(m_list);
        box->setObjectName(QStringLiteral("event_") + event.id);
        box->setText(event.matchNumber.value_or(QStringLiteral("—")) + QLatin1Char(' ')
            + competition::eventTypeShortCode(event.eventType) + QLatin1Char('\n')
            + QStringLiteral("%1 %2 (%3)")
                  .arg(competition::genderLabel(event.gender), competition::categoryLabel(event.participantCategory),
                      competition::ruleSetLabel(event.ruleSet)));
        box->setChecked(m_selected.contains(event.id));
        // The handler outlives the local list that the event belongs to, so it keeps its own copy
        // of the id.
        const QString id = event.id;
        // Uses clicked, which setChecked() does not emit, so filling in the state above cannot
        // call toggle() and start another rebuild.
        connect(box, &QCheckBox::clicked, this, [this, id] { toggle(id); });
        // Inserting from index 0 upwards keeps the event order and puts the rows ahead of whatever
        // is still in the layout.
        m_rows->insertWidget(index++, box);
    }
}

} // namespace tarvex::range::contest

#include "moc_results_pdf_export_dialog.cpp"
