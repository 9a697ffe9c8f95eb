#pragma once
// What the engine needs of the user interface, as small interfaces that the
// windows implement with Qt. The engine itself has no Qt.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dustrel {

// A label that shows the entry under examination. The scanner calls it for
// every entry it examines, so it must stay cheap: keep the bytes (the views
// die with the call) and paint from a timer; build the text, which is
// InfoLabelText(folder, name), only when painting.
class InfoLabel {
public:
    virtual ~InfoLabel() = default;
    virtual void ShowEntry(std::string_view folder, std::string_view name) = 0;
};

// The label's text: the folder, the name and 78 blanks.
inline std::string InfoLabelText(std::string_view folder, std::string_view name)
{
    std::string text;
    text.reserve(folder.size() + name.size() + 78);
    text.append(folder).append(name).append(78, ' ');
    return text;
}

// Hands pending user-interface messages to the message loop, at most every
// interval. The engine calls Yield() at each point where it lets the user
// interface in; an idle message-loop pass costs more than the engine spends
// on an entry, so Yield() counts calls and reads the clock only every so
// many, and passes the call on only when the interval has gone by. How many
// calls lie between clock reads adapts to how fast the calls come, so a slow
// file system (a stat taking milliseconds) still pumps on time.
class ThrottledPump {
public:
    using Callback = std::function<void()>;
    static constexpr std::chrono::milliseconds kDefaultInterval{20};

    ThrottledPump() = default;
    explicit ThrottledPump(Callback pump, std::chrono::nanoseconds interval = kDefaultInterval)
        : pump_(std::move(pump)),
          interval_(interval)
    {
    }

    // Passes every call on (tests that need each yield point, and callers
    // whose own calls are already rare).
    static ThrottledPump Unthrottled(Callback pump)
    {
        ThrottledPump result(std::move(pump), std::chrono::nanoseconds::zero());
        result.callsPerClockRead_ = 1;
        result.adaptive_ = false;
        return result;
    }

    void Yield()
    {
        if (++calls_ >= callsPerClockRead_)
            CheckClock();
    }

    // Pumps at once and starts a new interval.
    void PumpNow()
    {
        calls_ = 0;
        last_ = lastRead_ = Clock::now();
        if (pump_)
            pump_();
    }

    // Starts a new interval without pumping (at the start of a scan).
    void Restart()
    {
        calls_ = 0;
        last_ = lastRead_ = Clock::now();
    }

    explicit operator bool() const { return static_cast<bool>(pump_); }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint32_t kMinCalls = 1;
    static constexpr std::uint32_t kMaxCalls = 1024;
    // Aim for about one clock read per 0.2 to 2 ms of work.
    static constexpr std::chrono::microseconds kReadTooSoon{200};
    static constexpr std::chrono::microseconds kReadTooLate{2000};

    void CheckClock()
    {
        calls_ = 0;
        if (!pump_)
            return;
        const Clock::time_point now = Clock::now();
        const auto sinceRead = now - lastRead_;
        lastRead_ = now;
        if (adaptive_) {
            if (sinceRead < kReadTooSoon && callsPerClockRead_ < kMaxCalls)
                callsPerClockRead_ *= 2;
            else if (sinceRead > kReadTooLate && callsPerClockRead_ > kMinCalls)
                callsPerClockRead_ /= 2;
        }
        if (now - last_ >= interval_) {
            last_ = now;
            pump_();
        }
    }

    Callback pump_;
    std::chrono::nanoseconds interval_ = kDefaultInterval;
    std::uint32_t calls_ = 0;
    std::uint32_t callsPerClockRead_ = 1; // grows within a few reads when calls are quick
    bool adaptive_ = true;
    Clock::time_point last_ = Clock::now();
    Clock::time_point lastRead_ = last_;
};

} // namespace dustrel
