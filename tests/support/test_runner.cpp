#include "tests/support/test_runner.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace tarvex::test
{

namespace
{

std::map<std::string, TestBody>& testCases()
{
    static std::map<std::string, TestBody> cases;
    return cases;
}

std::vector<AfterTestCheck>& afterTestChecks()
{
    static std::vector<AfterTestCheck> checks;
    return checks;
}

} // namespace

void addAfterTestCheck(AfterTestCheck check)
{
    auto& checks = afterTestChecks();
    if (std::find(checks.cbegin(), checks.cend(), check) == checks.cend()) {
        checks.push_back(check);
    }
}

int runAfterTestCheck()
{
    int faults = 0;
    for (const AfterTestCheck check : afterTestChecks()) {
        faults += check();
    }
    return faults;
}

std::string testNameOfSource(const char* path)
{
    std::string name(path);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

bool registerTestCase(const std::string& name, TestBody body)
{
    if (!testCases().emplace(name, body).second) {
        std::fprintf(stderr, "test runner: two test cases are named %s\n", name.c_str());
        std::abort();
    }
    return true;
}

int runRegisteredTest(int argc, char** argv)
{
    const auto found = argc > 1 ? testCases().find(argv[1]) : testCases().end();
    if (found == testCases().end()) {
        std::fprintf(stderr, "usage: %s TEST [QTest options]\ntest cases:\n", argc > 0 ? argv[0] : "runner");
        for (const auto& [name, body] : testCases())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // Run by hand, without ctest's environment, a test still keeps to loopback (and so do the
    // processes it starts): a scan or discovery test would otherwise reach the machine's real networks.
    qputenv("TARVEX_NETWORK", "loopback");
    std::vector<char*> arguments;
    arguments.push_back(argv[0]);
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    return found->second(static_cast<int>(arguments.size()) - 1, arguments.data());
}

void finishPendingWork()
{
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // A resumed coroutine can queue the next step, so go round a few times. Zero-time timers
    // count too: a coroutine parked on one would otherwise never end and its frame would leak.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace tarvex::test
