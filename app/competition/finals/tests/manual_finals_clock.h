/*
 * Replaces real time with a counter that advance moves one second at a time, so timer tests need
 * no waiting. Tickers belong to whoever asked for them; the clock keeps plain pointers, and a
 * ticker takes itself off the list when it is destroyed, so the clock must outlive its tickers.
 */
#pragma once

#include "competition/finals/finals_clock.h"

#include <QList>

#include <functional>
#include <memory>

namespace tarvex::finals::test
{

// Time that moves only when the test says so; each advanced second fires the running tickers once.
class ManualFinalsClock : public FinalsClock
{
public:
    class Ticker : public FinalsTicker
    {
    public:
        Ticker(ManualFinalsClock& clock, std::function<void()> tick)
            : m_clock(clock)
            , m_tick(std::move(tick))
        {
        }
        ~Ticker() override { m_clock.m_tickers.removeOne(this); }
        void start() override { m_active = true; }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }
        void fire()
        {
            if (m_active) {
                m_tick();
            }
        }

    private:
        ManualFinalsClock& m_clock;
        std::function<void()> m_tick;
        bool m_active = false;
    };

    qint64 nowMs() const override { return m_now; }
    std::unique_ptr<FinalsTicker> makeTicker(std::function<void()> tick) override
    {
        auto ticker = std::make_unique<Ticker>(*this, std::move(tick));
        m_tickers.append(ticker.get());
        return ticker;
    }

    void advance(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            // Time moves before the ticks, so a tick that reads nowMs() sees the second just
            // reached.
            m_now += 1000;
            // A tick may destroy or create tickers. The copy keeps the loop valid, the contains
            // check skips a ticker destroyed meanwhile, and a new one first fires in the next
            // second.
            const QList<Ticker*> tickers = m_tickers;
            for (Ticker* ticker : tickers) {
                if (m_tickers.contains(ticker)) {
                    ticker->fire();
                }
            }
        }
    }

private:
    qint64 m_now = 1767261600000;
    QList<Ticker*> m_tickers;
};

} // namespace tarvex::finals::test
