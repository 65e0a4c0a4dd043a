/*
 * Shows one player's stored sessions of one mode: a row of totals over a list of tiles, each of
 * which opens its session. The constructor starts load, which fills the members in one go and
 * calls rebuild; rebuild draws progress, an error, an empty note or the list from those members.
 * Tiles are added in batches as the list scrolls. A tap reopens the stored result page through the
 * history hooks or, when that yields no page, shows raw values in a sheet. Both coroutines can
 * outlast the page, so they check a guarded pointer after waiting.
 */
#include "modes/field/ui/mode_session_history_screen.h"

#include "modes/field/field_details.h"
#include "modes/field/ui/field_result_palette.h"
#include "modes/field/ui/field_ui_label.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "training/match_mode_titles.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::field
{

namespace
{

const char* const kRawDetailKeys[]
    = { "opponentLabel", "playerDecimal", "opponentScore", "position", "fieldSize", "outcome", "eventCode" };

QString historyText(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : QString();
}

// Accepts whole and fractional numbers alike. Dates and ids pass through double too, which holds
// whole numbers exactly up to 2^53.
std::optional<double> historyNumber(const Json& row, const char* key)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_number()) {
        return std::nullopt;
    }
    return found->get<double>();
}

// Strings come without JSON quotes and integers in full digits. A fraction gets six significant
// digits, so 628.4 stays "628.4"; booleans, lists and objects fall through to their JSON text.
QString jsonValueText(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_number_integer()) {
        return QString::number(value.get<qint64>());
    }
    if (value.is_number()) {
        return QString::number(value.get<double>());
    }
    return QString::fromStdString(value.dump());
}

// A session tile: the whole tile answers a tap.
class SessionTile : public QFrame
{
public:
    SessionTile(std::function<void()> open)
        : m_open(std::move(open))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Opens on release, and only if the pointer is still over the tile, so sliding off it cancels
    // the tap.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_open();
        }
    }

private:
    std::function<void()> m_open;
};

// The raw-details sheet's content: one "key: value" line a column.
QWidget* rawDetailsContent(const QStringList& lines)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("modeSessionRawDetails"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    for (const QString& line : lines) {
        auto* label = new QLabel(line);
        label->setObjectName(QStringLiteral("modeSessionRawDetailLine"));
        column->addWidget(label);
    }
    return content;
}

} // namespace

// The database is shared, but history is a borrowed pointer that may be null and otherwise must
// outlive the page. rebuild fills m_body, so it can run only after the layout is made.
ModeSessionHistoryScreen::ModeSessionHistoryScreen(QString playerId, training::MatchMode mode,
    std::shared_ptr<storage::DatabaseHelper> database, const historical::ModeHistoryHooks* history,
    QWidget* parent)
    : QWidget(parent)
    , m_playerId(std::move(playerId))
    , m_mode(mode)
    , m_database(std::move(database))
    , m_history(history)
{
    setObjectName(QStringLiteral("ModeSessionHistoryScreen"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("ModeSessionHistoryScreen { background: %1; }").arg(palette::page.name()));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("modeHistoryBack"));
    back->setText(QStringLiteral("←"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (shell::Navigator* navigator = shell::Navigator::of(this)) {
            navigator->pop();
        }
    });
    bar->addWidget(back);
    bar->addWidget(
        fieldUiLabel(training::matchModeTitle(m_mode) + QStringLiteral(" History"),
            QStringLiteral("color: %1; font-weight: bold; font-size: 16px;").arg(palette::nearWhite.name()),
            QStringLiteral("modeHistoryTitle")),
        1);
    column->addLayout(bar);
    auto* content = new QWidget;
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content, 1);
    rebuild();
    // Runs at once up to its first wait. With no database it ends right here, so the page already
    // carries the error when the constructor returns.
    load();
}

// Collects into locals and copies them to the members only after the last wait, so rebuild does
// not see half a result. If either query throws, the error text takes the place of the totals and
// the list.
QCoro::Task<> ModeSessionHistoryScreen::load()
{
    QPointer<ModeSessionHistoryScreen> self(this);
    academy::AcademyModeStats stats;
    QList<Json> rows;
    std::optional<QString> error;
    try {
        if (!m_database) {
            throw std::runtime_error("no database");
        }
        academy::AcademyModeRepository repository(*m_database);
        const QString modeKey = training::valueName(m_mode);
        stats = co_await repository.academyModeStats(m_playerId, modeKey);
        // The next call reads m_playerId, so the page must still exist here as well as after the
        // last wait.
        if (!self) {
            co_return;
        }
        rows = co_await repository.academyModeSessionList(m_playerId, modeKey);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self) {
        co_return;
    }
    m_loading = false;
    m_error = error;
    m_stats = stats;
    m_rows = rows;
    rebuild();
}

// The values stand in the order of rebuild's labels, which are paired with them by index; change
// both together. A missing best score or place becomes a dash.
QStringList ModeSessionHistoryScreen::statValues() const
{
    return { QString::number(m_stats.played), QString::number(m_stats.wins), QString::number(m_stats.podiums),
        m_stats.bestScore ? QString::number(*m_stats.bestScore, 'f', 1) : QStringLiteral("–"),
        m_stats.bestPosition ? QStringLiteral("#") + QString::number(*m_stats.bestPosition)
                             : QStringLiteral("–") };
}

// Reads the stored number as milliseconds since 1970 and shows it in the machine's time zone; 0
// reads 01/01/1970 00:00 in UTC. Without a date the tile's first line is blank.
QString ModeSessionHistoryScreen::tileDate(const Json& row)
{
    const std::optional<double> date = historyNumber(row, "date");
    if (!date) {
        return {};
    }
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(*date))
        .toLocalTime()
        .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// A player score of 628.44 against 627 gives "you 628.4 vs 627.0". Without an opponent score the
// second half is dropped, while a missing player score reads 0.0.
QString ModeSessionHistoryScreen::tileScoreLine(const Json& row)
{
    QString line
        = QStringLiteral("you ") + QString::number(historyNumber(row, "playerDecimal").value_or(0.0), 'f', 1);
    if (const std::optional<double> opponent = historyNumber(row, "opponentScore")) {
        line += QStringLiteral(" vs ") + QString::number(*opponent, 'f', 1);
    }
    return line;
}

// Absent keys and JSON nulls give no line, so the list can be empty.
QStringList ModeSessionHistoryScreen::rawDetailLines(const Json& row)
{
    QStringList lines;
    for (const char* key : kRawDetailKeys) {
        const auto found = row.find(key);
        if (found != row.end() && !found->is_null()) {
            lines.append(QString::fromLatin1(key) + QStringLiteral(": ") + jsonValueText(*found));
        }
    }
    return lines;
}

// Empties m_body and draws the current state, testing loading first, then error, then no rows,
// each of which ends the method early. Changes to those members show only after another call.
void ModeSessionHistoryScreen::rebuild()
{
    // The tile layout goes with the old list, so the pointer is cleared first; buildMoreTiles then
    // does nothing until a new list exists.
    m_tiles = nullptr;
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // takeAt hands over the item but not its widget, so both are released here. The
            // widget's deletion waits for the event loop.
            widget->deleteLater();
        }
        delete item;
    }
    if (m_loading) {
        auto* progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("modeHistoryProgress"));
        progress->setRange(0, 0);
        m_body->addStretch(1);
        m_body->addWidget(progress, 0, Qt::AlignCenter);
        m_body->addStretch(1);
        return;
    }
    if (m_error) {
        QLabel* error = fieldUiLabel(QStringLiteral("Could not load history: ") + *m_error,
            QStringLiteral("color: %1;").arg(palette::red.name()), QStringLiteral("modeHistoryError"));
        error->setAlignment(Qt::AlignCenter);
        m_body->addWidget(error, 1);
        return;
    }
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("modeHistoryStats"));
    header->setStyleSheet(QStringLiteral("QFrame#modeHistoryStats { background: %1; border-radius: 10px; }")
                              .arg(palette::card.name()));
    auto* cells = new QHBoxLayout(header);
    const QStringList labels { QStringLiteral("Played"), QStringLiteral("Wins"), QStringLiteral("Podiums"),
        QStringLiteral("Best score"), QStringLiteral("Best place") };
    const QStringList values = statValues();
    for (int i = 0; i < labels.size(); ++i) {
        auto* cell = new QVBoxLayout;
        QLabel* value = fieldUiLabel(values[i],
            QStringLiteral("color: %1; font-weight: bold; font-size: 16px;")
                .arg((i == 1 ? palette::brightGold : palette::nearWhite).name()),
            QStringLiteral("modeHistoryStat_") + labels[i]);
        value->setAlignment(Qt::AlignCenter);
        cell->addWidget(value);
        QLabel* label = fieldUiLabel(
            labels[i], QStringLiteral("color: %1; font-size: 10px;").arg(palette::grey.name()));
        label->setAlignment(Qt::AlignCenter);
        cell->addWidget(label);
        cells->addLayout(cell, 1);
    }
    m_body->addWidget(header);
    if (m_rows.isEmpty()) {
        QLabel* empty = fieldUiLabel(
            QStringLiteral("No ") + training::matchModeTitle(m_mode) + QStringLiteral(" sessions yet"),
            QStringLiteral("color: %1;").arg(palette::grey.name()), QStringLiteral("modeHistoryEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        m_body->addWidget(empty, 1);
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("modeHistoryList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    m_tiles = new QVBoxLayout(list);
    m_tiles->setContentsMargins(12, 12, 12, 12);
    m_tiles->setSpacing(8);
    // The stretch goes in first and stays last, keeping a few tiles at the top. buildMoreTiles
    // inserts in front of it and relies on it being there.
    m_tiles->addStretch(1);
    m_builtTiles = 0;
    scroll->setWidget(list);
    m_body->addWidget(scroll, 1);
    buildMoreTiles();
    // Tiles are made as the list scrolls towards its end, so a long history opens at once.
    QScrollBar* bar = scroll->verticalScrollBar();
    // With a maximum of 1000 and a page step of 400 the next batch comes from 600 on, one page
    // before the end. The new tiles raise the maximum, so the threshold moves along.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (value >= bar->maximum() - bar->pageStep()) {
            buildMoreTiles();
        }
    });
}

int ModeSessionHistoryScreen::builtTileCount() const
{
    return m_builtTiles;
}

// Builds rows from m_builtTiles up to one batch further or the end of m_rows, whichever comes
// first; once all are built the loop body no longer runs.
void ModeSessionHistoryScreen::buildMoreTiles()
{
    if (m_tiles == nullptr) {
        return;
    }
    const int end = std::min<int>(static_cast<int>(m_rows.size()), m_builtTiles + kTileBatch);
    for (int i = m_builtTiles; i < end; ++i) {
        const Json& row = m_rows[i];
        // The tile holds a row index, so m_rows must not change without a rebuild that replaces
        // the tiles.
        auto* tile = new SessionTile([this, i] { openModeSessionDetail(i); });
        tile->setObjectName(QStringLiteral("modeSessionTile"));
        tile->setStyleSheet(QStringLiteral("QFrame#modeSessionTile { background: %1; border-radius: 8px; }")
                                .arg(palette::card.name()));
        auto* line = new QHBoxLayout(tile);
        auto* left = new QVBoxLayout;
        left->addWidget(fieldUiLabel(
            tileDate(row), QStringLiteral("color: %1; font-size: 10px;").arg(palette::grey.name())));
        left->addWidget(fieldUiLabel(
            historyText(row, "opponentLabel"), QStringLiteral("color: %1;").arg(palette::nearWhite.name())));
        left->addWidget(fieldUiLabel(tileScoreLine(row),
            QStringLiteral("color: %1;").arg(palette::nearWhite.name()), QStringLiteral("modeSessionScore")));
        line->addLayout(left, 1);
        // A missing position compares unequal to 1.0, so such a session gets the plain badge.
        const bool first = historyNumber(row, "position") == 1.0;
        QLabel* badge = fieldUiLabel(historyText(row, "outcome"),
            QStringLiteral("color: %1; font-weight: bold; padding: 4px 8px; border-radius: 6px;")
                .arg(first ? QStringLiteral("#212121") : palette::nearWhite.name()),
            QStringLiteral("modeSessionOutcome"));
        // fieldUiLabel ends its style with a transparent background; the fill has to come after
        // that to win.
        badge->setStyleSheet(badge->styleSheet()
            + QStringLiteral(" background: %1;")
                  .arg(first ? palette::brightGold.name() : palette::border.name()));
        badge->setProperty("gold", first);
        line->addWidget(badge);
        // Before the closing stretch.
        m_tiles->insertWidget(m_tiles->count() - 1, tile);
    }
    m_builtTiles = end;
}

// Any failure on the way to a page, be it no id, a failed query, unreadable detail or no page from
// the hook, ends in the raw details rather than an error. An index out of range or a missing
// database does nothing.
QCoro::Task<> ModeSessionHistoryScreen::openModeSessionDetail(int index)
{
    if (index < 0 || index >= m_rows.size() || !m_database) {
        co_return;
    }
    QPointer<ModeSessionHistoryScreen> self(this);
    // A copy, so the row can be used after the wait whatever has become of m_rows.
    const Json row = m_rows[index];
    std::optional<QString> detail;
    if (const std::optional<double> id = historyNumber(row, "id")) {
        try {
            academy::AcademyModeRepository repository(*m_database);
            detail = co_await repository.academyModeSessionDetail(static_cast<qint64>(*id));
        } catch (const std::exception&) {
            detail.reset();
        }
    }
    if (!self) {
        co_return;
    }
    QWidget* page = nullptr;
    if (detail) {
        if (const std::optional<Json> map = decodeFieldDetail(*detail); map && m_history != nullptr) {
            // Details that no longer read give no page, however the mode's reader says so.
            try {
                page = m_history->reopenModeSession(m_mode, *map);
            } catch (const std::exception&) {
                page = nullptr;
            }
        }
    }
    if (page != nullptr) {
        if (shell::Navigator* navigator = shell::Navigator::of(this)) {
            navigator->push(page);
            co_return;
        }
        // Without a navigator nobody takes the page over, so it is deleted and the raw details
        // appear instead.
        delete page;
    }
    if (m_rawDetails) {
        m_rawDetails->dismiss();
    }
    // Over the page in its window: a tap anywhere outside it, or Escape, closes it.
    const QStringList lines = rawDetailLines(row);
    m_rawDetails = shell::openAppDialog(
        this, [lines](shell::ModalOverlay*) { return rawDetailsContent(lines); }, true);
}

} // namespace tarvex::field

#include "moc_mode_session_history_screen.cpp"
