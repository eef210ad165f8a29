/*
 * Opens a pseudo-terminal pair whose slave device name the program under test writes to, and
 * drains the master side without blocking.
 */
#include "support/Pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace pel::test {

Pty::Pty() {
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) m_name = QString::fromLocal8Bit(name);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

Pty::~Pty() {
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

QByteArray Pty::readAll(int waitMs) {
    QByteArray out;
    for (;;) {
        pollfd p{m_master, POLLIN, 0};
        // Stops once waitMs pass with nothing readable, or when a read returns end or an error.
        if (poll(&p, 1, waitMs) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, n);
    }
    return out;
}

}  // namespace pel::test
