// An X server of the test's own: Xvfb picks a free display number and writes it on its output
// (-displayfd), so tests running side by side never share a server. Stopped on destruction.
#pragma once
#include <QByteArray>
#include <QProcess>

namespace nv::test {

class PrivateXvfb {
public:
    static bool available(); // Xvfb is on PATH
    PrivateXvfb();           // starts the server; display() is empty when it did not come up
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    // ":N", or empty when the server did not start.
    const QByteArray& display() const { return display_; }

private:
    QProcess process_;
    QByteArray display_;
};

} // namespace nv::test
