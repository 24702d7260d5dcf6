// The system date and time behind an interface: the real clock moves the machine's date with
// clock_settime (refused without the right; the run goes on), tests use a fake clock.
#pragma once
#include <QDateTime>

namespace nv {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Sets the date, keeping the time of day. False when the platform refused.
    virtual bool setDate(const QDate& date) = 0;
    // Waits; every pause of a run goes through here so that tests pass time without waiting.
    virtual void sleep(int milliseconds) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    bool setDate(const QDate& date) override;
    void sleep(int milliseconds) override;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start) : current_(std::move(start)) {}
    QDateTime now() const override { return current_; }
    bool setDate(const QDate& date) override
    {
        current_.setDate(date);
        return true;
    }
    // Moves the time on instead of waiting.
    void sleep(int milliseconds) override { current_ = current_.addMSecs(milliseconds); }

private:
    QDateTime current_;
};

// The clock the program uses; SystemClock unless replaced (tests, nvscore-winop).
Clock& clock();
void setClock(Clock* clock); // nullptr restores the system clock

} // namespace nv
