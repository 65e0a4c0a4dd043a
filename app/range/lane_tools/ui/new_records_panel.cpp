/*
 * Builds a card of new personal records once, in the constructor; it has no way to update, so
 * other records need a new panel. A title row comes first, then one row per entry in the order
 * given. The name label takes the width that the score leaves and shortens its own text on each
 * resize, while the score keeps its natural width.
 */
#include "range/lane_tools/ui/new_records_panel.h"

#include "shell/ui/shell_icon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

// The panel's style sheet repeats this colour in decimal, 0xFF, 0x8C, 0x00 being 255, 140, 0, so
// the two need changing together.
const QColor kRecordAccent { 0xFF, 0x8C, 0x00 };
const QColor kRecordText { 0xE6, 0xED, 0xF3 };

// A one-line label that shows as much of its text as fits and ends in an ellipsis.
class ElidedRecordLabel : public QLabel
{
public:
    ElidedRecordLabel(QString text, QWidget* parent)
        : QLabel(parent)
        , m_full(std::move(text))
    {
        setToolTip(m_full);
        // The Ignored policy keeps the text's width out of the layout's sums, so a long name can't
        // widen the card, and changing the text inside resizeEvent doesn't alter the width again.
        // The minimum of 40 keeps the label from shrinking to nothing.
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(m_full);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Cut from m_full, not from text(), which may already be shortened; otherwise a widened
        // label couldn't get its full text back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, event->size().width()));
    }

private:
    QString m_full;
};

} // namespace

NewRecordsPanel::NewRecordsPanel(const QList<PersonalRecordEntry>& records, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("newRecordsPanel"));
    setStyleSheet(QStringLiteral("#newRecordsPanel { background: rgba(255,140,0,26); border: 1px solid "
                                 "rgba(255,140,0,90); border-radius: 8px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    auto* trophy = new QLabel(this);
    trophy->setPixmap(shell::shellIcon(shell::ShellIcon::trophy, kRecordAccent, 18).pixmap(18, 18));
    auto* title = new QLabel(QStringLiteral("New Personal Records"), this);
    title->setObjectName(QStringLiteral("newRecordsTitle"));
    title->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 700; font-size: 13px;").arg(kRecordAccent.name()));
    titleRow->addWidget(trophy);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    for (const PersonalRecordEntry& record : records) {
        auto* row = new QHBoxLayout;
        auto* who = new ElidedRecordLabel(record.name + QStringLiteral(" \u2014 ") + record.label, this);
        who->setObjectName(QStringLiteral("newRecordName"));
        who->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(kRecordText.name()));
        auto* score = new QLabel(personalRecordScoreText(record), this);
        score->setObjectName(QStringLiteral("newRecordScore"));
        score->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 700; font-size: 12px;").arg(kRecordAccent.name()));
        row->addWidget(who, 1);
        row->addWidget(score);
        column->addLayout(row);
    }
}

} // namespace tarvex::range

#include "moc_new_records_panel.cpp"
