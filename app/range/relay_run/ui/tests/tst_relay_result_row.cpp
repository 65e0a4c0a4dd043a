/*
 * Checks how buildRelayResultRow() presents one shooter in each standing. The data function lists
 * the cases, and the test function builds one row per case from JSON, shows it and finds the
 * labels by object name. Colours are judged from the rendered pixels and not from the palette
 * settings, so the checks cover what a style sheet finally draws.
 */
#include "competition/competition_labels.h"
#include "range/relay_run/ui/relay_result_row.h"
#include "shell/ui/dark_theme.h"
#include "training/event_type.h"

#include <QLabel>
#include <QTest>

#include "tests/support/drawn_contrast.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range::contest;

namespace
{

// How far apart two colours are, channel by channel.
int distance(const QColor& a, const QColor& b)
{
    // The sum runs from 0 for equal colours to 765 for black against white. The tests take less
    // than 60 as the same colour, which leaves room for smoothed glyph edges.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor inkOf(QWidget* widget)
{
    // Grabs the widget as it is painted and looks for the text colour over its whole area.
    const QImage image = widget->grab().toImage();
    return tarvex::test::pictureInkWithin(image, image.rect());
}

} // namespace

class tst_RelayResultRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A result row as the officer reads it between relays: who is out of the relay, which event a
    // mixed relay's shooter shot, the club, and whether the lane got all its shots.
    void aRowTellsItsShootersStanding_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<QString>("club");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<bool>("struck");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("shotsMuted");
        // In each case the last four flags are dimmed name, struck name, event badge and muted
        // shot count. The shot count is muted only for completed relays, which is why it is the
        // one flag set here.
        QTest::newRow("completed") << "completed" << false << ""
                                   << "" << false << false << false << true;
        QTest::newRow("still shooting") << "assigned" << false << ""
                                        << "" << false << false << false << false;
        QTest::newRow("did not finish") << "dnf" << false << ""
                                        << "DNF" << true << false << false << false;
        // A shooter who did not start is dimmed and struck out; one who did not finish is only
        // dimmed, as the case above has it.
        QTest::newRow("did not start") << "dns" << false << ""
                                       << "DNS" << true << true << false << false;
        QTest::newRow("mixed relay") << "completed" << true << ""
                                     << "" << false << false << true << true;
        QTest::newRow("with a club") << "completed" << false << "Rifle Club North"
                                     << "" << false << false << false << true;
    }

    void aRowTellsItsShootersStanding()
    {
        QFETCH(QString, status);
        QFETCH(bool, mixed);
        QFETCH(QString, club);
        QFETCH(QString, chip);
        QFETCH(bool, dimmed);
        QFETCH(bool, struck);
        QFETCH(bool, badge);
        QFETCH(bool, shotsMuted);
        Json row { { "name", "Anna Berg" }, { "bibNumber", 7 }, { "status", status.toStdString() },
            { "eventType", "airPistol10m" }, { "shotsFired", 40 }, { "totalScore", 380.0 },
            { "totalDecimalScore", 391.2 }, { "innerTens", 6 } };
        // The key is left out when there is no club, so the row is tested against a missing value
        // and not an empty one.
        if (!club.isEmpty()) {
            row["club"] = club.toStdString();
        }
        QWidget parent;
        parent.setStyleSheet(QStringLiteral("background: #0D1117; color: #F0F6FC;"));
        // Rank 2 in the relay table, not the combined one, with the decimal display off; only the
        // mixed flag varies between cases.
        QWidget* line = buildRelayResultRow({ row, 2, false, mixed, false }, &parent);
        parent.resize(900, 60);
        line->resize(900, 60);
        parent.show();
        // The row must be on screen and laid out before its pixels and fonts are read.
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        auto* name = line->findChild<QLabel*>(QStringLiteral("nameCell"));
        QVERIFY(name != nullptr);
        // A name too long for its cell may be shortened, with the full text in the tooltip, so the
        // tooltip is preferred when there is one.
        QCOMPARE(name->toolTip().isEmpty() ? name->text() : name->toolTip(), QStringLiteral("Anna Berg"));
        QCOMPARE(distance(inkOf(name), shell::palette::textMuted) < 60, dimmed);
        QCOMPARE(name->font().strikeOut(), struck);

        auto* statusChip = line->findChild<QLabel*>(QStringLiteral("statusChip"));
        QCOMPARE(statusChip != nullptr, !chip.isEmpty());
        if (statusChip != nullptr) {
            QCOMPARE(statusChip->text(), chip);
            // On failure the message gives the colour actually drawn.
            QVERIFY2(distance(inkOf(statusChip), shell::palette::error) < 60,
                qPrintable(inkOf(statusChip).name()));
        }
        auto* eventBadge = line->findChild<QLabel*>(QStringLiteral("eventChip"));
        QCOMPARE(eventBadge != nullptr, badge);
        if (eventBadge != nullptr) {
            QCOMPARE(eventBadge->text(), competition::eventTypeShortCode(training::EventType::airPistol10m));
        }
        auto* clubLine = line->findChild<QLabel*>(QStringLiteral("clubLine"));
        QCOMPARE(clubLine != nullptr, !club.isEmpty());
        if (clubLine != nullptr) {
            QCOMPARE(clubLine->text(), club);
            // QFontInfo gives the size really in use; QFont itself reports -1 pixels for a font
            // set in points.
            QVERIFY(QFontInfo(clubLine->font()).pixelSize() < QFontInfo(name->font()).pixelSize());
        }
        auto* shots = line->findChild<QLabel*>(QStringLiteral("shotsCell"));
        QCOMPARE(shots->text(), QStringLiteral("40"));
        QCOMPARE(distance(inkOf(shots), shell::palette::textMuted) < 60, shotsMuted);
        // With the decimal display off the whole score leads and the decimal total follows in
        // brackets.
        QCOMPARE(
            line->findChild<QLabel*>(QStringLiteral("scoreCell"))->text(), QStringLiteral("380 (391.2)"));
        // Bib numbers are padded to three digits, so 7 reads 007.
        QCOMPARE(line->findChild<QLabel*>(QStringLiteral("bibCell"))->text(), QStringLiteral("007"));
    }
};

TARVEX_TEST_MAIN(tst_RelayResultRow)
#include "tst_relay_result_row.moc"
