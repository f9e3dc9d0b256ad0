// An X server of a benchmark's own (Xvfb on a free display number), for the
// cases measured in a real window. display() is empty when Xvfb is not
// installed or did not start.
#pragma once

#include <QFile>
#include <QSize>
#include <QStandardPaths>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Runs an X server as a child process for the lifetime of the object: the constructor starts it,
// the destructor ends it. Display numbers 91 to 98 are tried in turn until a child's socket
// appears, and only then is m_display set. A child still without a socket after 100 polls of 50 ms
// ends the search as well; m_pid keeps it for the destructor and display() stays empty.
class Xvfb
{
public:
    explicit Xvfb(QSize screen = QSize(1600, 1000))
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return;
        const std::string geometry = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
        for (int n = 91; n < 99 && m_pid <= 0; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            // Strings are built before fork(), so the child allocates nothing between fork() and
            // execl().
            const std::string path = server.toStdString();
            const std::string name = ":" + std::to_string(n);
            m_pid = fork();
            if (m_pid == 0) {
                const int null = ::open("/dev/null", O_WRONLY);
                if (null >= 0)
                    dup2(null, STDERR_FILENO);
                execl(path.c_str(), path.c_str(), name.c_str(), "-screen", "0", geometry.c_str(), "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                // Reached only when execl() fails; _exit() skips the parent's exit handlers and
                // buffered output.
                _exit(127);
            }
            for (int i = 0; i < 100 && m_pid > 0; ++i) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    m_display = QString::fromStdString(name);
                    break;
                }
                int status = 0;
                if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                    // The child has ended and been reaped: -1 makes the outer loop try the next
                    // number.
                    m_pid = -1;
                    break;
                }
                usleep(50000);
            }
        }
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    QString display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QString m_display;
};
