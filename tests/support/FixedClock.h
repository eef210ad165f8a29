#pragma once
// A clock that stands still at the moment a test chooses; installed for as long as it lives.
#include "platform/Services.h"

namespace pel::test {

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) { setClock(this); }
    explicit FixedClock(QDate day, QTime time = QTime(12, 0)) : FixedClock(QDateTime(day, time)) {}
    ~FixedClock() override { setClock(nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    QDateTime now() const override { return m_at; }

private:
    QDateTime m_at;
};

}  // namespace pel::test
