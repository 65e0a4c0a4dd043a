#pragma once

// <vector> first: moc cannot read <coroutine> as the first standard header.
#include <vector>
#include <coroutine>

namespace tarvex
{

// Opens once; every coroutine that waits on it goes on after open(), in the
// order it came. Waiters resume on the next pass of the event loop, never
// inside open(), so the opener finishes its own step first. openNow() resumes
// them inside the call instead, for an opener that runs from the event loop
// already or at an end no further pass follows (a closing program's teardown),
// where a waiter left for that pass would never go on and never be freed.
class OneShotGate
{
public:
    struct Awaiter {
        OneShotGate& gate;
        bool await_ready() const noexcept { return gate.m_open; }
        void await_suspend(std::coroutine_handle<> waiter) { gate.m_waiters.push_back(waiter); }
        void await_resume() const noexcept { }
    };

    OneShotGate() = default;
    OneShotGate(const OneShotGate&) = delete;
    OneShotGate& operator=(const OneShotGate&) = delete;

    Awaiter wait() { return Awaiter { *this }; }
    void open();
    void openNow();
    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace tarvex
