#include "modes/academy/ui/academy_mode_grid.h"

#include "shell/ui/elided_lines.h"
#include "shell/ui/readable_text.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace tarvex::academy
{

namespace
{

// A label that keeps its text to a number of lines of its own width, the last cut with an
// ellipsis and the whole text in its tooltip.
class LinesLabel : public QLabel
{
public:
    LinesLabel(QString text, int maxLines, QWidget* parent)
        : QLabel(parent)
        , m_whole(std::move(text))
        , m_maxLines(maxLines)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            fit();
        }
    }

private:
    void fit()
    {
        const double room = width() - 2 * margin() - contentsMargins().left() - contentsMargins().right();
        const QStringList lines = shell::elidedLines(m_whole, font(), std::max(1.0, room), m_maxLines);
        const QString shown = lines.join(QLatin1Char('\n'));
        if (shown != text()) {
            setText(shown);
        }
        const bool cut = shown.endsWith(QChar(0x2026)) && !m_whole.endsWith(QChar(0x2026));
        setToolTip(cut ? m_whole : QString());
    }

    QString m_whole;
    int m_maxLines;
};

// One mode: badge, "What is this?", title, description and group.
class AcademyModeTile : public QWidget
{
public:
    AcademyModeTile(const AcademyModeEntry& entry, std::function<void(const QString&)> open,
        std::function<void(const QString&)> explain, QWidget* parent)
        : QWidget(parent)
        , m_key(entry.key)
        , m_enabled(entry.enabled)
        , m_open(std::move(open))
    {
        setObjectName(QStringLiteral("academyHubTile_") + entry.key);
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("#academyTile_%1 { background: #161C26; border: 1px solid #2E3645; "
                                     "border-radius: 12px; }")
                          .arg(entry.key));
        setCursor(entry.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 10, 14, 10);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        auto* badge
            = new QLabel(entry.enabled ? QStringLiteral("READY") : QStringLiteral("COMING SOON"), this);
        badge->setObjectName(QStringLiteral("academyTileBadge"));
        badge->setStyleSheet(entry.enabled ? QStringLiteral("color: #3FB950; font-weight: 800;")
                                           : QStringLiteral("color: #8B93A1; font-weight: 800;"));
        top->addWidget(badge);
        top->addStretch();
        auto* help = new QPushButton(QStringLiteral("What is this?"), this);
        help->setObjectName(QStringLiteral("academyTileHelp_") + entry.key);
        help->setFlat(true);
        // Drawn on the tile itself: the style's button face under this colour is unreadable.
        help->setStyleSheet(QStringLiteral(
            "QPushButton { color: #E3B341; background: transparent; border: none; padding: 2px 0; }"));
        connect(help, &QPushButton::clicked, this, [explain = std::move(explain), key = entry.key] {
            if (explain) {
                explain(key);
            }
        });
        top->addWidget(help);
        column->addLayout(top);
        auto* title = new LinesLabel(entry.title, 1, this);
        title->setObjectName(QStringLiteral("academyTileTitle"));
        title->setStyleSheet(QStringLiteral("color: #F3F4F6; font-size: 18px; font-weight: 800;"));
        column->addWidget(title);
        auto* description
            = new LinesLabel(entry.enabled ? entry.description : academyUnavailableText(), 3, this);
        description->setObjectName(QStringLiteral("academyTileDescription"));
        description->setStyleSheet(QStringLiteral("color: #C9CED6;"));
        column->addWidget(description, 1);
        auto* group = new QLabel(entry.group, this);
        group->setObjectName(QStringLiteral("academyTileGroup"));
        group->setStyleSheet(QStringLiteral("color: #8B93A1; font-size: 11px; font-weight: 700;"));
        column->addWidget(group);
        if (!entry.enabled) {
            // A closed mode is drawn faded, but not its badge, which says why, nor its "What is
            // this?": those are read at full strength. The faded words still read.
            const QColor face(0x16, 0x1C, 0x26);
            for (QWidget* faded : std::initializer_list<QWidget*> { title, description, group }) {
                auto* fade = new QGraphicsOpacityEffect(faded);
                fade->setOpacity(shell::readableFadeOpacity(*faded, face, face, 0.55));
                faded->setGraphicsEffect(fade);
            }
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_enabled && m_open && rect().contains(event->position().toPoint())) {
            m_open(m_key);
        }
    }

private:
    QString m_key;
    bool m_enabled;
    std::function<void(const QString&)> m_open;
};

} // namespace

AcademyModeGrid::AcademyModeGrid(QList<AcademyModeEntry> entries, std::function<void(const QString&)> open,
    std::function<void(const QString&)> explain, QWidget* parent)
    : QWidget(parent)
    , m_entries(std::move(entries))
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("academyModeGrid"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(10);
    for (const AcademyModeEntry& entry : m_entries) {
        m_tiles << new AcademyModeTile(entry, open, explain, this);
    }
    layOut(columnsFor(width()));
}

int AcademyModeGrid::columnsFor(int width)
{
    if (width >= 1100) {
        return 4;
    }
    return width >= 640 ? 2 : 1;
}

QWidget* AcademyModeGrid::tile(const QString& key) const
{
    return findChild<QWidget*>(QStringLiteral("academyHubTile_") + key);
}

void AcademyModeGrid::layOut(int columns)
{
    if (columns == m_columns) {
        return;
    }
    m_columns = columns;
    for (QWidget* tile : m_tiles) {
        m_grid->removeWidget(tile);
    }
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->setFixedHeight(columns == 1 ? 128 : 172);
        m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    }
}

void AcademyModeGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut(columnsFor(width()));
}

} // namespace tarvex::academy

#include "moc_academy_mode_grid.cpp"
