#pragma once
// A pseudo-terminal for serial tests: the program writes to device(), the test reads the bytes back.
#include <QByteArray>
#include <QString>

namespace pel::test {

class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    QString device() const { return m_name; }
    // Everything that arrived until waitMs pass without a byte.
    QByteArray readAll(int waitMs = 300);

private:
    int m_master = -1, m_slave = -1;
    QString m_name;
};

}  // namespace pel::test
