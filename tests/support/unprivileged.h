#pragma once
// Runs a piece of a test with an ordinary user's rights. Root may write into
// any folder, which would hide what a folder without write permission does,
// and the build machines run the tests as root.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace cie::test {

inline constexpr unsigned kNobody = 65534;

// Runs `body` in a child process, as user and group 65534 when started as
// root, and gives the text it returns; "<failed: ...>" when the child could
// not drop its rights or did not finish.
template <typename Body>
std::string AsUnprivilegedUser(Body&& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "<failed: pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
        const std::string text = body();
        const bool written = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(channel[1]);
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<failed: child status " + std::to_string(status) + ">";
    return text;
}

}  // namespace cie::test
