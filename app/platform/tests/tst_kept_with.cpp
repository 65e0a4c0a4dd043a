#include "platform/kept_with.h"

#include <QStringList>
#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex;

namespace
{

// Says in `ended` when it ends.
struct Part {
    Part(QString name, QStringList& ended)
        : name(std::move(name))
        , ended(ended)
    {
    }
    ~Part() { ended.append(name); }
    QString name;
    QStringList& ended;
};

// Holds its collaborators by reference, as the registry's services do.
struct Service : Part {
    Service(QStringList& ended, const Part& first, const Part& second)
        : Part(QStringLiteral("service"), ended)
        , first(first)
        , second(second)
    {
    }
    const Part& first;
    const Part& second;
};

} // namespace

class tst_KeptWith : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The collaborators live while anyone holds the service; the last release ends the service
    // first (it still reads its collaborators then), then each collaborator in the order given.
    void theServiceEndsFirstThenItsCollaboratorsInOrder()
    {
        QStringList ended;
        std::shared_ptr<Service> held;
        {
            auto first = std::make_shared<Part>(QStringLiteral("first"), ended);
            auto second = std::make_shared<Part>(QStringLiteral("second"), ended);
            held = keptWith(std::make_shared<Service>(ended, *first, *second), first, second);
        }
        QVERIFY(ended.isEmpty());
        QCOMPARE(held->first.name, QStringLiteral("first"));
        std::shared_ptr<Service> another = held;
        held.reset();
        QVERIFY(ended.isEmpty());
        another.reset();
        QCOMPARE(ended, QStringList({ QStringLiteral("service"), QStringLiteral("first"), QStringLiteral("second") }));
    }
};

TARVEX_TEST_MAIN(tst_KeptWith)
#include "tst_kept_with.moc"
