// A PIN's stored digest: PBKDF2-HMAC-SHA256 of 100,000 rounds, as every PIN entry derives it
// on the UI thread. Beside it the reference: the same key derived by OpenSSL's PKCS5_PBKDF2_HMAC
// called straight, with the same salt, PIN and rounds, written as the same text. And, not as the
// reference, the same key by Qt's QPasswordDigestor, which the application used before: its own
// HMAC loop is about five times slower, which its line says.
#include "bench/silent_bench_main.h"
#include "shell/controller_pin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPasswordDigestor>

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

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

// The digest's text from OpenSSL's own derivation, the PIN and salt given as bytes once.
QString bareOpensslDigest(const QByteArray& pin, const QByteArray& salt)
{
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(pin.constData(), int(pin.size()),
            reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
            tarvex::shell::kPinIterations, EVP_sha256(), int(sizeof(key)), key)
        != 1) {
        return {};
    }
    return QLatin1StringView(tarvex::shell::kSlowPinTag)
        + QStringLiteral("$%1$").arg(tarvex::shell::kPinIterations)
        + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key), int(sizeof(key))).toHex());
}

void BM_SlowPinDigest(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvex::shell::slowPinDigest(kSalt, kPin));
    }
}
BENCHMARK(BM_SlowPinDigest)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareOpensslPbkdf2(benchmark::State& state)
{
    const QByteArray pin = kPin.toUtf8();
    const QByteArray salt = kSalt.toLatin1();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareOpensslDigest(pin, salt));
    }
    state.SetLabel(
        "the application's own derivation called straight: its 100,000 rounds are all of both times, "
        "so a ratio a little either side of 1 is the run's noise");
}
BENCHMARK(BM_BareOpensslPbkdf2)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareQtPbkdf2(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareDigest());
    }
    state.SetLabel("not the reference (BM_BareOpensslPbkdf2 is): Qt's own PBKDF2, which the application used "
                   "before, the same key by a slower HMAC loop");
}
BENCHMARK(BM_BareQtPbkdf2)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Both sides must give the same digest, or the comparison means nothing.
    const QString digest = tarvex::shell::slowPinDigest(kSalt, kPin);
    if (digest != bareDigest() || digest != bareOpensslDigest(kPin.toUtf8(), kSalt.toLatin1())) {
        return 1;
    }
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
