/*
 * Checks that popWithItem, called from a row, closes whatever holds that row: a dialog, which
 * hands the item to its awaiting caller, or a screen on a navigator. A fresh home and window are
 * set up for each case.
 */
#include "shell/ui/app_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/pop_with_item.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

namespace
{

using PopOutcome = std::optional<std::optional<QVariant>>;

// The outer optional stays empty until the dialog has closed; the inner one is the dialog's own
// result. The caller drops the task and watches outcome, which must therefore outlive the dialog.
QCoro::Task<void> pick(QWidget* context, ModalBuilder builder, PopOutcome* outcome)
{
    *outcome = co_await showAppDialog(context, std::move(builder));
}

} // namespace

class tst_PopWithItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rowClosesItsPickerWithItsItem();
    void rowOnAScreenPopsTheScreen();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<QWidget> m_window;
};

void tst_PopWithItem::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_PopWithItem::cleanup()
{
    // Torn down in the reverse order of init(), so the widgets are gone before their home is.
    m_window.reset();
    m_home.reset();
}

void tst_PopWithItem::rowClosesItsPickerWithItsItem()
{
    PopOutcome outcome;
    pick(
        m_window.get(),
        [](ModalOverlay*) {
            auto* list = new QWidget;
            auto* layout = new QVBoxLayout(list);
            for (const char* lane : { "Lane 3", "Lane 7" }) {
                auto* row = new QPushButton(QString::fromLatin1(lane), list);
                row->setObjectName(QString::fromLatin1(lane));
                QObject::connect(row, &QPushButton::clicked, row, [row] { popWithItem(row, row->text()); });
                layout->addWidget(row);
            }
            return list;
        },
        &outcome);
    auto* row = m_window->findChild<QPushButton*>(QStringLiteral("Lane 7"));
    QVERIFY(row != nullptr);
    QTRY_VERIFY(row->isVisible());
    QTest::mouseClick(row, Qt::LeftButton);
    QVERIFY(tarvex::test::waitUntil([&] { return outcome.has_value(); }));
    // A dialog closed without an item turns into an empty string here and fails the comparison.
    QCOMPARE(outcome->value_or(QVariant()).toString(), QStringLiteral("Lane 7"));
}

void tst_PopWithItem::rowOnAScreenPopsTheScreen()
{
    auto* navigator = new Navigator(m_window.get());
    navigator->push(new QWidget);
    auto* picker = new QWidget;
    auto* row = new QPushButton(QStringLiteral("Target 1"), picker);
    navigator->push(picker);
    QCOMPARE(navigator->depth(), 2);
    // The row finds its screen from inside it: the picker goes, depth 2 becomes 1 and the call
    // returns true.
    QVERIFY(popWithItem(row, QStringLiteral("Target 1")));
    QCOMPARE(navigator->depth(), 1);

    // Held by neither a dialog nor a navigator, so there is nothing to close and the call must say
    // so.
    QWidget loose;
    QVERIFY(!popWithItem(&loose, 1));
}

TARVEX_TEST_MAIN(tst_PopWithItem)
#include "tst_pop_with_item.moc"
