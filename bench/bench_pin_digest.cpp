// A PIN's stored digest: PBKDF2-HMAC-SHA256 of 100,000 rounds, as every PIN entry derives it
// on the UI thread. Beside it the reference: the same key derived by Qt's QPasswordDigestor,
// which the application used before, with the same salt, PIN and rounds and the same output.
#include "bench/silent_bench_main.h"
#include "shell/controller_pin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPasswordDigestor>

#include <benchmark/benchmark.h>

namespace
{

const QString kSalt = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kPin = QStringLiteral("482913");

QString bareDigest()
{
    return QLatin1StringView(tarvex::shell::kSlowPinTag)
        + QStringLiteral("$%1$").arg(tarvex::shell::kPinIterations)
        + QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, kPin.toUtf8(), kSalt.toLatin1(), tarvex::shell::kPinIterations, 32)
                                  .toHex());
}

void BM_SlowPinDigest(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvex::shell::slowPinDigest(kSalt, kPin));
    }
}
BENCHMARK(BM_SlowPinDigest)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareQtPbkdf2(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareDigest());
    }
}
BENCHMARK(BM_BareQtPbkdf2)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Both sides must give the same digest, or the comparison means nothing.
    if (tarvex::shell::slowPinDigest(kSalt, kPin) != bareDigest()) {
        return 1;
    }
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
