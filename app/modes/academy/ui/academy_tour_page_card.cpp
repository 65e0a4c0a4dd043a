#include "modes/academy/ui/academy_tour_page_card.h"

#include "modes/academy/ui/academy_label.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::academy
{

namespace
{

const char* const kAccent = "#D29922";
// The chip's text, readable on its face.
const QColor kChipInk(0xE5, 0xE7, 0xEB);

shell::KitIcon tourSign(AcademyTourSign sign)
{
    switch (sign) {
    case AcademyTourSign::target:
        return shell::KitIcon::targetCross;
    case AcademyTourSign::spread:
        return shell::KitIcon::scatterPlot;
    case AcademyTourSign::runner:
        return shell::KitIcon::running;
    case AcademyTourSign::opponents:
        return shell::KitIcon::groups;
    case AcademyTourSign::trophy:
        return shell::KitIcon::trophy;
    case AcademyTourSign::chart:
        return shell::KitIcon::chart;
    case AcademyTourSign::swords:
        return shell::KitIcon::swords;
    }
    return shell::KitIcon::targetCross;
}

// The checkbox row: a tap anywhere on it flips the value.
class DontShowAgainRow : public QWidget
{
public:
    DontShowAgainRow(bool value, bool enabled, std::function<void(bool)> changed, QWidget* parent)
        : QWidget(parent)
        , m_changed(std::move(changed))
    {
        setObjectName(QStringLiteral("academyTourDontShowAgainRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        m_box = new QCheckBox(this);
        m_box->setObjectName(QStringLiteral("academyTourDontShowAgain"));
        m_box->setChecked(value);
        m_box->setEnabled(enabled);
        row->addWidget(m_box);
        // The text takes the row's room: wrapped beside a stretch it broke after three words.
        auto* text = academyLabel(
            QStringLiteral("Don't show this popup again"), QStringLiteral("color: #C9CED6;"), this);
        text->setObjectName(QStringLiteral("academyTourDontShowAgainText"));
        row->addWidget(text, 1);
        setEnabled(enabled);
        connect(m_box, &QCheckBox::toggled, this, [this](bool on) {
            if (m_changed) {
                m_changed(on);
            }
        });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (isEnabled() && rect().contains(event->position().toPoint())) {
            m_box->toggle();
        }
    }

private:
    QCheckBox* m_box;
    std::function<void(bool)> m_changed;
};

QPushButton* footerButton(const QString& text, const QString& name, bool primary, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(40);
    button->setStyleSheet(primary
            ? QStringLiteral(
                "QPushButton { background: %1; color: #111; font-weight: 800; border-radius: 8px; "
                "padding: 8px 18px; }")
                  .arg(QLatin1String(kAccent))
            : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; "
                             "border-radius: 8px; padding: 8px 18px; }")
                  .arg(QLatin1String(kAccent)));
    return button;
}

} // namespace

AcademyTourPageCard::AcademyTourPageCard(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("academyTourPageCard_") + m_inputs.page.key);
    const AcademyTourPage& page = m_inputs.page;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 8);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    if (page.index >= 1) {
        header->addWidget(academyLabel(QStringLiteral("MODE %1 OF 8").arg(page.index),
            QStringLiteral(
                "color: %1; border: 1px solid %1; border-radius: 6px; padding: 2px 8px; font-weight: 700;")
                .arg(QLatin1String(kAccent)),
            this, QStringLiteral("academyTourBadge")));
    } else if (page.key == QLatin1String("intro")) {
        header->addWidget(academyLabel(QStringLiteral("PRO FEATURE"),
            QStringLiteral(
                "color: %1; border: 1px solid %1; border-radius: 6px; padding: 2px 8px; font-weight: 700;")
                .arg(QLatin1String(kAccent)),
            this, QStringLiteral("academyTourBadge")));
    }
    if (page.subtitle) {
        // The mode's kit sign beside the pressure it trains, on the chip's own face: the range
        // machine's fonts draw picture characters in colour or as empty boxes.
        auto* chip = new QFrame(this);
        chip->setObjectName(QStringLiteral("academyTourChipFace"));
        chip->setStyleSheet(
            QStringLiteral("#academyTourChipFace { background: #222a36; border-radius: 10px; }"));
        // As wide as its sign and text: the header's stretch takes the rest.
        chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        auto* chipLine = new QHBoxLayout(chip);
        chipLine->setContentsMargins(10, 2, 10, 2);
        chipLine->setSpacing(6);
        QLabel* text = academyLabel(
            *page.subtitle, QStringLiteral("color: #E5E7EB;"), chip, QStringLiteral("academyTourChip"));
        text->setWordWrap(false);
        if (page.sign) {
            chipLine->addLayout(academySignedLine(tourSign(*page.sign), kChipInk, text));
        } else {
            chipLine->addWidget(text);
        }
        header->addWidget(chip);
    }
    header->addStretch();
    column->addLayout(header);
    column->addWidget(
        academyLabel(page.title, QStringLiteral("color: #F3F4F6; font-size: 30px; font-weight: 900;"), this,
            QStringLiteral("academyTourTitle")));
    column->addWidget(academyLabel(filled(page.tagline),
        QStringLiteral("color: %1; font-size: 16px; font-weight: 600;").arg(QLatin1String(kAccent)), this,
        QStringLiteral("academyTourTagline")));

    for (const AcademyTourSection& section : page.sections) {
        m_sectionViews << buildSection(section);
    }
    m_sections = new QGridLayout;
    m_sections->setHorizontalSpacing(24);
    m_sections->setVerticalSpacing(14);
    column->addLayout(m_sections);
    layOutSections(width() >= 800 ? 2 : 1);

    if (page.showsDontShowAgain) {
        auto* rule = new QFrame(this);
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: #2E3645;"));
        column->addWidget(rule);
        column->addWidget(new DontShowAgainRow(m_inputs.dontShowAgain, bool(m_inputs.onDontShowAgainChanged),
            m_inputs.onDontShowAgainChanged, this));
    }

    QPushButton* primary = nullptr;
    if (page.buttonLabel && m_inputs.primaryAction) {
        const bool enter = m_inputs.host == AcademyHost::desktop && page.index >= 1;
        primary = footerButton(enter ? QStringLiteral("ENTER") : *page.buttonLabel,
            QStringLiteral("academyTourPrimary"), true, this);
        connect(primary, &QPushButton::clicked, this, [action = m_inputs.primaryAction] { action(); });
    }
    QPushButton* skip = nullptr;
    if (page.index >= 1 && m_inputs.nextAction) {
        skip = footerButton(
            QStringLiteral("Skip → next mode"), QStringLiteral("academyTourSkipNext"), false, this);
        connect(skip, &QPushButton::clicked, this, [action = m_inputs.nextAction] { action(); });
    } else if (page.key == QLatin1String("intro") && m_inputs.skipTourAction) {
        skip = footerButton(QStringLiteral("Skip tour"), QStringLiteral("academyTourSkipTour"), false, this);
        connect(skip, &QPushButton::clicked, this, [action = m_inputs.skipTourAction] { action(); });
    }
    if (primary != nullptr || skip != nullptr) {
        if (m_inputs.host == AcademyHost::desktop) {
            if (primary != nullptr) {
                column->addWidget(primary);
            }
            if (skip != nullptr) {
                column->addWidget(skip);
            }
        } else {
            auto* footer = new QHBoxLayout;
            if (primary != nullptr) {
                footer->addWidget(primary, 1);
            }
            if (skip != nullptr) {
                footer->addWidget(skip);
            }
            column->addLayout(footer);
        }
    }
    column->addStretch();
}

QString AcademyTourPageCard::filled(const QString& text) const
{
    return fillTourPlaceholders(text, m_inputs.stats, m_inputs.eventGroup, m_inputs.host);
}

QWidget* AcademyTourPageCard::buildSection(const AcademyTourSection& section)
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("academyTourSection"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!section.heading.isEmpty()) {
        layout->addWidget(academyLabel(section.heading,
            QStringLiteral("color: %1; font-weight: 800;").arg(QLatin1String(kAccent)), view,
            QStringLiteral("academyTourSectionHeading")));
    }
    if (!section.body.isEmpty()) {
        layout->addWidget(academyLabel(filled(section.body), QStringLiteral("color: #D1D5DB;"), view,
            QStringLiteral("academyTourSectionBody")));
    }
    if (!section.table.isEmpty()) {
        auto* table = new QGridLayout;
        table->setHorizontalSpacing(12);
        for (int r = 0; r < section.table.size(); ++r) {
            const QStringList& row = section.table.at(r);
            for (int c = 0; c < row.size(); ++c) {
                const QString style = r == 0
                    ? QStringLiteral("color: %1; font-weight: 700;").arg(QLatin1String(kAccent))
                    : QStringLiteral("color: #E5E7EB;");
                auto* cell = academyLabel(filled(row.at(c)), style, view, QStringLiteral("academyTourCell"));
                cell->setWordWrap(false);
                table->addWidget(cell, r, c);
            }
        }
        layout->addLayout(table);
    }
    return view;
}

void AcademyTourPageCard::layOutSections(int columns)
{
    if (columns == m_columns) {
        return;
    }
    m_columns = columns;
    for (QWidget* view : m_sectionViews) {
        m_sections->removeWidget(view);
    }
    const int n = static_cast<int>(m_sectionViews.size());
    const int left = columns == 2 ? (n + 1) / 2 : n;
    for (int i = 0; i < n; ++i) {
        if (i < left) {
            m_sections->addWidget(m_sectionViews.at(i), i, 0, Qt::AlignTop);
        } else {
            m_sections->addWidget(m_sectionViews.at(i), i - left, 1, Qt::AlignTop);
        }
    }
}

void AcademyTourPageCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutSections(width() >= 800 ? 2 : 1);
}

} // namespace tarvex::academy

#include "moc_academy_tour_page_card.cpp"
