/*
 * Produces simulated shots for a chosen score. planTargetScore splits a total into whole scores,
 * and drawSimulatedShot places one shot within a decimal score range. Both take their randomness
 * from the caller's source, so a seeded source repeats the same scores and positions; only the
 * shot's timestamp comes from the system clock.
 */
#include "target/console/shot_simulator.h"

#include <QRandomGenerator>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::target::console
{

SimulatorPace SimulatorPace::standard()
{
    SimulatorPace pace;
    pace.random = [] { return QRandomGenerator::global()->generateDouble(); };
    // The timer lives in the coroutine's frame, so it survives the suspension until its timeout
    // resumes the task.
    pace.wait = [](std::chrono::milliseconds delay) -> QCoro::Task<> {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
    };
    return pace;
}

double simulatorRingWidth(training::EventType event)
{
    return event == training::EventType::airRifle10m ? 2.5 : 8.0;
}

std::optional<QList<double>> planTargetScore(int n, QList<int> allowed, double target, const UniformSource& random)
{
    if (allowed.isEmpty() || n <= 0) {
        return std::nullopt;
    }
    // The greedy split needs distinct scores from highest to lowest: each step reads the next
    // entry as the best score still open to the remaining shots.
    std::sort(allowed.begin(), allowed.end(), std::greater<>());
    allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
    const long long hi = allowed.first();
    const long long lo = allowed.last();
    const long long total = std::llround(target);
    if (total > n * hi || total < n * lo) {
        return std::nullopt;
    }
    long long left = n;
    long long rest = total;
    QList<double> plan;
    for (qsizetype j = 0; j < allowed.size(); ++j) {
        const long long score = allowed[j];
        long long count = 0;
        if (j == allowed.size() - 1) {
            count = left;
        } else {
            const long long lower = allowed[j + 1];
            // Takes as many shots of this score as leave a rest the lower scores can span. For
            // three shots from 10, 9, 8 and a total of 28, three tens overshoot; two tens leave 8
            // for one shot, which fits between 8 and 9, so the plan is 10, 10, 8.
            for (long long c = left; c >= 0; --c) {
                const long long m = rest - score * c;
                const long long after = left - c;
                if (m < 0) {
                    continue;
                }
                if ((after == 0 && m == 0) || (after > 0 && lo * after <= m && m <= lower * after)) {
                    count = c;
                    break;
                }
            }
        }
        for (long long c = 0; c < count; ++c) {
            plan.append(static_cast<double>(score));
        }
        left -= count;
        rest -= score * count;
    }
    double sum = 0.0;
    for (double score : plan) {
        sum += score;
    }
    // The range test lets gaps through: two shots from 10 and 5 cannot make 12, and the split ends
    // at 5 + 5.
    if (std::llround(sum) != total || plan.size() != n) {
        return std::nullopt;
    }
    // Fisher-Yates with the given source, so that a seeded source gives one order.
    for (qsizetype i = plan.size() - 1; i > 0; --i) {
        // The min keeps the index inside the list even if the source returns 1.0.
        const auto j = std::min<qsizetype>(i, static_cast<qsizetype>(random() * static_cast<double>(i + 1)));
        std::swap(plan[i], plan[j]);
    }
    return plan;
}

training::Shot drawSimulatedShot(double lo, double hi, const training::TargetGeometry& geometry, double ringWidth,
    int index, const UniformSource& random)
{
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double decimal = 0.0;
    bool innerTen = false;
    // When none of the ten draws lands in lo..hi, the last one is used, so a caller can get a
    // score outside the range.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const double c = std::clamp(std::floor((lo + random() * (hi - lo)) * 10.0) / 10.0, 0.0, 10.9);
        // The aimed score becomes a distance from the centre, with a jitter of up to a twentieth
        // of a ring: 10.0 at a ring width of 2.5 gives 2.5 mm, plus or minus 0.125. The geometry
        // then scores the real radius, which may differ from the aim.
        radius = std::clamp((11.0 - c) * ringWidth + (random() - 0.5) * ringWidth * 0.1, 0.0, geometry.outerRadius());
        const double theta = random() * 2.0 * std::numbers::pi;
        x = std::cos(theta) * radius;
        y = std::sin(theta) * radius;
        decimal = std::floor(geometry.decimalScoreAt(radius) * 10.0) / 10.0;
        innerTen = radius <= geometry.innerTenRadius();
        if (decimal >= lo && decimal <= hi) {
            break;
        }
    }
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = static_cast<int>(std::floor(decimal));
    shot.decimalScore = decimal;
    shot.isInnerTen = innerTen;
    shot.timestamp = QDateTime::currentDateTime();
    shot.type = training::ShotType::match;
    shot.index = index;
    shot.radius = radius;
    shot.angle = 0.0;
    return shot;
}

} // namespace tarvex::target::console
