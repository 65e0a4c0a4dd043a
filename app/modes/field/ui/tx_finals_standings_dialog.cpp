/*
 * Shows the standings at a break in the series as a modal dialog and holds the user there until
 * the button is pressed or the timer runs out. The constructor builds everything once from a
 * snapshot: title, stage, an optional elimination banner, one line per finalist, an optional
 * countdown and the button. Both ways on meet in closeNow(), which stops the timer and accepts the
 * dialog, while reject() is blocked. The flow changes object names, the gold tone and the face of
 * the figures, but not this behaviour.
 */
#include "modes/field/ui/tx_finals_standings_dialog.h"

#include "modes/field/ui/field_result_palette.h"
#include "modes/field/ui/field_ui_label.h"
#include "shell/font_families.h"
#include "shell/ui/readable_text.h"

#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::field
{

// The round is tested first, so without one the text is empty even if the user is flagged as out.
// With a round, the user's own elimination replaces the name and place of the finalist.
QString TxFinalsStandingsDialog::eliminationText(const TXFinalsStandingsSnapshot& snapshot)
{
    if (!snapshot.eliminationRound) {
        return {};
    }
    if (snapshot.userEliminated) {
        return QStringLiteral("YOU HAVE BEEN ELIMINATED");
    }
    return snapshot.eliminationRound->name + QStringLiteral(" ELIMINATED  -  ")
        + placeOrdinal(snapshot.eliminationRound->place) + QStringLiteral(" Place");
}

TxFinalsStandingsDialog::TxFinalsStandingsDialog(
    TXFinalsStandingsSnapshot snapshot, FieldResultFlow flow, QWidget* parent)
    : QDialog(parent)
    , m_snapshot(std::move(snapshot))
{
    const bool lane = flow == FieldResultFlow::lane;
    // Sets names on the lane only; on the desktop the dialog and its button keep an empty object
    // name.
    const auto key = [lane](QWidget* widget, const QString& name) {
        if (lane) {
            widget->setObjectName(name);
        }
    };
    key(this, QStringLiteral("solo_tx_finals_popup"));
    setModal(true);
    setWindowTitle(QStringLiteral("Standings"));
    setStyleSheet(QStringLiteral("QDialog { background: %1; color: %2; }").arg(palette::card.name(), palette::nearWhite.name()));
    const QColor gold = lane ? palette::brightGold : palette::amber;
    // On the desktop the figures are in the digital face, as tall as the names beside them.
    const QString scoreFont = lane ? QString()
                                   : QStringLiteral(" font-family: %1; font-size: %2px;")
                                         .arg(shell::kDigitalFiguresFamily)
                                         .arg(shell::digitalFiguresPixels(QFontInfo(font()).pixelSize()));
    auto* column = new QVBoxLayout(this);
    QLabel* title = fieldUiLabel(QStringLiteral("Standings after ") + QStringLiteral("Series ")
            + QString::number(m_snapshot.seriesNumber),
        QStringLiteral("font-weight: bold; font-size: 16px;"));
    title->setObjectName(QStringLiteral("txFinalsStandingsTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* stage = fieldUiLabel(m_snapshot.isFirstStage ? QStringLiteral("First Stage") : QStringLiteral("Elimination"),
        QStringLiteral("color: %1;").arg(palette::grey.name()));
    stage->setObjectName(QStringLiteral("txFinalsStandingsStage"));
    column->addWidget(stage, 0, Qt::AlignHCenter);
    // The round decides whether there is a banner at all, so eliminationText() is never empty
    // here. Red means the user is out, orange that somebody else is.
    if (m_snapshot.eliminationRound) {
        const QColor colour = m_snapshot.userEliminated ? palette::red : palette::orange;
        auto* banner = new QLabel(eliminationText(m_snapshot));
        banner->setObjectName(lane ? QStringLiteral("solo_tx_finals_elimination_banner")
                                   : QStringLiteral("txFinalsEliminationBanner"));
        banner->setAlignment(Qt::AlignCenter);
        // The words take the banner's colour as light as it takes to read on its tint.
        QColor tint = colour;
        // Must stay equal to the 0.15 in the style sheet below, because the ink is chosen for this
        // tint as it appears over the card.
        tint.setAlphaF(0.15);
        const QColor words = shell::readableInkOn(colour, shell::shownFace(tint, palette::card));
        banner->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: %2; border: 1px solid %3; "
                                             "border-radius: 6px; padding: 6px;")
                                  .arg(words.name(), palette::rgba(colour, 0.15), colour.name()));
        column->addWidget(banner);
    }
    // Lines appear in the order of the snapshot; nothing is sorted here.
    for (const TXFinalsStandingRow& row : m_snapshot.standings) {
        auto* line = new QFrame;
        // The lane gives each line a name with its rank, while all desktop lines share one name.
        line->setObjectName(lane ? QStringLiteral("solo_tx_finals_row_") + QString::number(row.rank)
                                 : QStringLiteral("txFinalsStandingsRow"));
        // The user is tested before elimination, so the user's line stays gold after going out and
        // only the strike-through and round mark show it.
        const QColor colour = row.isUser ? gold : row.isEliminated ? palette::grey : palette::white;
        if (row.isUser) {
            // The selector names the line itself. QLabel derives from QFrame, so a bare QFrame
            // rule would also draw the background and border around each label inside the line.
            // The desktop's shared name does no harm, since a widget's own style sheet reaches
            // only that widget and its children.
            line->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 4px; }")
                                    .arg(line->objectName(), palette::rgba(gold, 0.12), gold.name()));
        } else if (row.isEliminated) {
            line->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; }").arg(line->objectName(), palette::page.name()));
        }
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(6, 3, 6, 3);
        // On the lane scoreFont is empty, so the second placeholder disappears and the figures
        // keep the ordinary face.
        QLabel* rank = fieldUiLabel(QString::number(row.rank), QStringLiteral("color: %1;%2").arg(colour.name(), scoreFont));
        rank->setFixedWidth(24);
        cells->addWidget(rank);
        // The nation is quieter than the name, but still reads on the line's face.
        // The user's line lies on its gold tint: its nation reads against that, not the bare card.
        QColor userTint = gold;
        // The same 0.12 as in the line's style sheet above; change both together, or the nation's
        // ink is matched to a background that is not drawn.
        userTint.setAlphaF(0.12);
        const QColor lineFace = row.isUser ? shell::shownFace(userTint, palette::card)
            : row.isEliminated             ? palette::page
                                           : palette::card;
        // darker(140) divides the brightness by 1.4 to set the nation back from the name, then the
        // result is adjusted to the face chosen above.
        QLabel* nation = fieldUiLabel(row.nation,
            QStringLiteral("color: %1;").arg(shell::readableInkOn(colour.darker(140), lineFace).name()));
        nation->setFixedWidth(40);
        cells->addWidget(nation);
        QLabel* name = fieldUiLabel(row.name,
            QStringLiteral("color: %1;%2%3")
                .arg(colour.name(), row.isUser ? QStringLiteral(" font-weight: bold;") : QString(),
                    row.isEliminated ? QStringLiteral(" text-decoration: line-through;") : QString()));
        name->setObjectName(QStringLiteral("txFinalsStandingsName"));
        // The dialog widens to the longest name: a standings line that cuts the names says nothing.
        name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        cells->addWidget(name, 1);
        cells->addWidget(fieldUiLabel(QString::number(row.total, 'f', 1), QStringLiteral("color: %1;%2").arg(colour.name(), scoreFont)));
        if (row.isEliminated) {
            // An elimination in round 3 reads "Rd3"; without a known round only "Rd" is shown.
            cells->addWidget(fieldUiLabel(
                QStringLiteral("Rd") + (row.eliminatedInRound ? QString::number(*row.eliminatedInRound) : QString()),
                QStringLiteral("color: %1; font-size: 10px;").arg(palette::grey.name())));
        }
        column->addWidget(line);
    }
    // The snapshot's value alone decides whether the dialog goes on by itself; userEliminated is
    // not consulted here. The label prints the raw count followed by "s", so it relies on a
    // duration in whole seconds: 5 gives "Auto-continuing in 5s..." and an interval of 5000 ms.
    if (m_snapshot.autoContinue) {
        QLabel* autoLine = fieldUiLabel(QStringLiteral("Auto-continuing in ")
                + QString::number(m_snapshot.autoContinue->count()) + QStringLiteral("s..."),
            QStringLiteral("color: %1; font-size: 10px;").arg(palette::grey.name()));
        autoLine->setObjectName(lane ? QStringLiteral("solo_tx_finals_auto") : QStringLiteral("txFinalsStandingsAuto"));
        column->addWidget(autoLine, 0, Qt::AlignHCenter);
        // A child of the dialog, so it is destroyed with it and cannot fire afterwards. The wait
        // starts in the constructor, not when the dialog is shown.
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(*m_snapshot.autoContinue));
        connect(m_timer, &QTimer::timeout, this, &TxFinalsStandingsDialog::closeNow);
        m_timer->start();
    }
    // Present in every case, so there is a way on even when no timer was made.
    m_button = new QPushButton(m_snapshot.userEliminated ? QStringLiteral("View Results") : QStringLiteral("Continue"));
    key(m_button, QStringLiteral("solo_tx_finals_continue"));
    connect(m_button, &QPushButton::clicked, this, &TxFinalsStandingsDialog::closeNow);
    column->addWidget(m_button);
}

// False when the snapshot had no auto-continue, and also once the timer has fired or closeNow()
// has stopped it.
bool TxFinalsStandingsDialog::autoContinueRunning() const
{
    return m_timer != nullptr && m_timer->isActive();
}

// QDialog sends both the Escape key and a window close request through reject(), so the empty body
// keeps the dialog open for either.
void TxFinalsStandingsDialog::reject()
{
    // Escape and outside taps leave the break where it is; only the button or the timer go on.
}

void TxFinalsStandingsDialog::closeNow()
{
    // A button press can come while the timer is still pending; stopping it keeps a later timeout
    // from accepting the dialog a second time. The pointer is null when there is no auto-continue.
    if (m_timer) {
        m_timer->stop();
    }
    QDialog::accept();
}

} // namespace tarvex::field

#include "moc_tx_finals_standings_dialog.cpp"
