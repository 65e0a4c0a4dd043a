/*
 * Walks the Para setup screen with real mouse clicks, once through Qualification and once through
 * Finals, from the simulation chooser to a lineup screen and back. The helpers at the top read
 * what is visible under the setup screen as plain string lists, so the test can compare contents
 * and order in one step. Each move depends on the one before it: a phase choice fills the class
 * tiles, a class choice fills the competition rows, and a row opens a lineup above the same setup
 * screen. Clicks are followed by waits before the next step's content is read.
 */
#include "range_simulation_app.h"

#include "modes/range_simulation/ui/para_sim_setup_screen.h"
#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"
#include "shell/ui/icon_kit.h"

#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

namespace tst_range_simulation_para_from_start
{

using namespace tarvex;
using namespace tarvex::test;
using tarvex::simulation::ParaSimSetupScreen;

namespace
{

// The texts of the shown labels of that name, in layout order.
QStringList shownTexts(QWidget* root, const QString& name)
{
    QStringList texts;
    // findChildren searches all descendants, including hidden widgets. The visibility test drops
    // those, as well as labels whose parent is hidden, so an empty list means that nothing of that
    // name is on screen.
    for (QLabel* label : root->findChildren<QLabel*>(name)) {
        if (label->isVisible()) {
            texts.append(label->text());
        }
    }
    return texts;
}

// The shown class tiles: the section they are under and their label.
QStringList shownClasses(QWidget* root)
{
    QStringList classes;
    for (QPushButton* tile : root->findChildren<QPushButton*>()) {
        if (tile->isVisible() && tile->objectName().startsWith(QStringLiteral("paraClassTile_"))) {
            // Joins section and label so that one comparison covers grouping and order: a tile
            // with paraGroup "rifle" and accessible name "SH2 Rifle" gives "rifle:SH2 Rifle".
            classes.append(tile->property("paraGroup").toString() + QLatin1Char(':') + tile->accessibleName());
        }
    }
    return classes;
}

// Returns the event ids of the visible competition rows. The prefix "simCompetitionRow_" is 18
// characters long, so mid(18) turns "simCompetitionRow_para_sh1_ar_q" into "para_sh1_ar_q"; the
// number has to change together with the prefix.
QStringList shownRows(QWidget* root)
{
    QStringList rows;
    for (QPushButton* row : root->findChildren<QPushButton*>()) {
        if (row->isVisible() && row->objectName().startsWith(QStringLiteral("simCompetitionRow_"))) {
            rows.append(row->objectName().mid(18));
        }
    }
    return rows;
}

// A step's bodies are replaced as the wizard moves; the shown button of that name is the live one.
bool clickShown(QWidget* root, const QString& name)
{
    QPushButton* shown = nullptr;
    // The search is repeated inside the wait, so a button that is created, shown or enabled late
    // is still found. If several qualify, the last one in child order is clicked. On timeout
    // nothing is clicked and the caller's QVERIFY fails.
    if (!waitUntil([&] {
            for (QPushButton* button : root->findChildren<QPushButton*>(name)) {
                if (button->isVisible() && button->isEnabled()) {
                    shown = button;
                }
            }
            return shown != nullptr;
        })) {
        return false;
    }
    QTest::mouseClick(shown, Qt::LeftButton);
    return true;
}

// Matches the accessible name exactly and does not wait: it returns null if the tile is not
// visible at that moment. Callers therefore wait for the class tiles before asking for one.
QPushButton* shownTile(QWidget* root, const QString& label)
{
    for (QPushButton* tile : root->findChildren<QPushButton*>()) {
        if (tile->isVisible() && tile->objectName().startsWith(QStringLiteral("paraClassTile_"))
            && tile->accessibleName() == label) {
            return tile;
        }
    }
    return nullptr;
}

} // namespace

class TstRangeSimulationParaFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after the test function even when a QVERIFY has left it early, so the run
    // is ended on failure too.
    void cleanup() { SimulationRun::end(); }

    void paraPicksPhaseClassAndCompetition()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        QVERIFY(openSimulationChooser(app, nav));
        // Kept so that the end of the test can check that Back returns to this very screen object,
        // not to a new chooser.
        QWidget* chooser = nav->top();

        // PARA → Qualification: the classes under their sections, Pistol, Rifle, Visually Impaired.
        QVERIFY(clickWhenShown(chooser, QStringLiteral("simCardPara")));
        auto* para = qobject_cast<ParaSimSetupScreen*>(nav->top());
        QVERIFY(para != nullptr);
        QCOMPARE(para->title(), QStringLiteral("Para — Choose phase"));
        QCOMPARE(text(para, QStringLiteral("paraSetupTitle")), QStringLiteral("Para — Choose phase"));
        // The phase cards show the kit's painted ticked box and trophy in their colours.
        for (const auto& [phase, sign, colour] :
            { std::tuple {
                  QStringLiteral("Qualification"), shell::KitIcon::checkBox, QColor(0x42, 0x8B, 0xFF) },
                std::tuple { QStringLiteral("Finals"), shell::KitIcon::trophy, QColor(0xFF, 0xC1, 0x07) } }) {
            QPushButton* card = nullptr;
            const QString name = QStringLiteral("simChoice_") + phase;
            // The card is looked up again on each try, and the loop goes on only once it exists
            // and is visible.
            QVERIFY(waitUntil([&] {
                card = para->findChild<QPushButton*>(name);
                return card != nullptr && card->isVisible();
            }));
            auto* icon = card->findChild<QLabel*>(QStringLiteral("simChoiceIcon"));
            // An empty text shows that the label does not draw its sign as a character; the image
            // comparison below then checks what it draws instead.
            QVERIFY(icon != nullptr && icon->text().isEmpty());
            QCOMPARE(icon->pixmap().toImage(), shell::kitIcon(sign, colour, 44).pixmap(44, 44).toImage());
            QVERIFY2(shownPictureCharacters(*card).isEmpty(),
                qPrintable(shownPictureCharacters(*card).join(QLatin1Char('|'))));
        }
        QVERIFY(clickShown(para, QStringLiteral("simChoice_Qualification")));
        QVERIFY(waitUntil([&] { return !shownClasses(para).isEmpty(); }));
        QCOMPARE(text(para, QStringLiteral("paraSetupTitle")), QStringLiteral("Para — Choose class"));
        QCOMPARE(shownTexts(para, QStringLiteral("paraSection_pistol")), QStringList { "PISTOL" });
        QCOMPARE(shownTexts(para, QStringLiteral("paraSection_rifle")), QStringList { "RIFLE" });
        QCOMPARE(shownTexts(para, QStringLiteral("paraSection_vi")), QStringList { "VISUALLY IMPAIRED" });
        // The whole list is compared, so a missing, extra, misplaced or reordered tile fails here.
        QCOMPARE(shownClasses(para),
            (QStringList { "pistol:SH1 Pistol", "rifle:SH1 Rifle", "rifle:SH2 Rifle", "vi:Visually Impaired" }));
        // Only para qualifications are offered: no final and no event of the ordinary field.
        for (const simulation::AcademyCatalogEvent& event : *para->paraEvents()) {
            QVERIFY(event.para && !event.isFinal);
        }

        // A class: its one qualification, and a tap opens the championship lineup on it.
        QTest::mouseClick(shownTile(para, QStringLiteral("SH1 Rifle")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !shownRows(para).isEmpty(); }));
        QCOMPARE(text(para, QStringLiteral("paraSetupTitle")), QStringLiteral("Para — Choose competition"));
        QCOMPARE(shownTexts(para, QStringLiteral("paraCountLine")),
            QStringList { "SH1 Rifle — 1 competition — most-recent first" });
        QCOMPARE(shownRows(para), QStringList { "para_sh1_ar_q" });
        QCOMPARE(shownTexts(para, QStringLiteral("simCompetitionDetails")),
            QStringList { "Treviska • Astrania • 2025-05-20" });
        QVERIFY(shownTexts(para, QStringLiteral("paraFinalBadge")).isEmpty());
        QVERIFY(clickShown(para, QStringLiteral("simCompetitionRow_para_sh1_ar_q")));
        auto* lineup = qobject_cast<simulation::ChampionshipSimLineupScreen*>(nav->top());
        QVERIFY(lineup != nullptr);
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupBack")));
        // Comparing with the same pointer shows that the setup screen stayed on the stack under
        // the lineup, which is why it can still be at its competition step.
        QVERIFY(waitUntil([&] { return nav->top() == para; }));
        QCOMPARE(para->step(), ParaSimSetupScreen::Step::competition);

        // Back walks the steps: the class, then the phase, then the chooser as it was.
        QVERIFY(clickShown(para, QStringLiteral("paraSetupBack")));
        QVERIFY(waitUntil([&] { return para->step() == ParaSimSetupScreen::Step::paraClass; }));
        // The step value and the tiles are waited for separately, so the next Back click comes
        // only after the class step is on screen again.
        QVERIFY(waitUntil([&] { return shownClasses(para).size() == 4; }));
        QVERIFY(clickShown(para, QStringLiteral("paraSetupBack")));
        QVERIFY(waitUntil([&] { return para->step() == ParaSimSetupScreen::Step::phase; }));
        // Going back to the phase step drops the event list. The Finals choice below has to fill
        // it again, so the qualifications cannot be carried over into it.
        QVERIFY(!para->paraEvents().has_value());

        // Finals → a class → its final of eight, badged FINAL, opens the TX Finals lineup.
        QVERIFY(clickShown(para, QStringLiteral("simChoice_Finals")));
        QVERIFY(waitUntil([&] { return shownClasses(para).size() == 4; }));
        for (const simulation::AcademyCatalogEvent& event : *para->paraEvents()) {
            QVERIFY(event.para && event.isFinal && event.competitorCount == 8);
        }
        QTest::mouseClick(shownTile(para, QStringLiteral("Visually Impaired")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !shownRows(para).isEmpty(); }));
        QCOMPARE(shownRows(para), QStringList { "para_vi_ar_f" });
        QCOMPARE(shownTexts(para, QStringLiteral("paraFinalBadge")), QStringList { "FINAL" });
        // The badge's trophy is the kit's painted sign in the badge's gold, not a picture character.
        auto* row = para->findChild<QPushButton*>(QStringLiteral("simCompetitionRow_para_vi_ar_f"));
        auto* sign = row->findChild<QLabel*>(QStringLiteral("paraFinalBadgeSign"));
        QVERIFY(sign != nullptr && sign->isVisible() && sign->text().isEmpty());
        // The expected icon is drawn at the width the badge really uses, so the comparison does
        // not fix one size. The lower bound of 12 also rejects a missing pixmap, whose width is 0.
        const int side = sign->pixmap().width();
        QVERIFY(side >= 12);
        QCOMPARE(sign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::trophy, QColor(0xFF, 0xC1, 0x07), side)
                .pixmap(side, side)
                .toImage());
        QVERIFY2(shownPictureCharacters(*row).isEmpty(),
            qPrintable(shownPictureCharacters(*row).join(QLatin1Char('|'))));
        QVERIFY(clickShown(para, QStringLiteral("simCompetitionRow_para_vi_ar_f")));
        // Waits for the top screen to change first; a cast made while the setup screen is still on
        // top would give null.
        QVERIFY(waitUntil([&] { return nav->top() != para; }));
        auto* finalsLineup = qobject_cast<simulation::TxFinalsLineupScreen*>(nav->top());
        QVERIFY(finalsLineup != nullptr);
        QCOMPARE(finalsLineup->event().id, QStringLiteral("para_vi_ar_f"));
        nav->pop();
        QVERIFY(waitUntil([&] { return nav->top() == para; }));
        // Three Back clicks from the competition step: to the class, to the phase, then out to the
        // chooser.
        for (int step = 0; step < 3; ++step) {
            QVERIFY(clickShown(para, QStringLiteral("paraSetupBack")));
        }
        QVERIFY(waitUntil([&] { return nav->top() == chooser; }));
        QCOMPARE(qobject_cast<simulation::RangeSimulationChooserScreen*>(chooser)->cards().size(), 3);
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationParaFromStart)
} // namespace tst_range_simulation_para_from_start
#include "tst_range_simulation_para_from_start.moc"
