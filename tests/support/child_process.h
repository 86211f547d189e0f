// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a piece of a test in a child process, for what must not touch the
// test program itself: other rights, limits, signals, mounts.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace cie::test {

// Forks; the child runs `prepare` and, when it gives true, `body`, and
// hands back the text `body` returns. "<failed: ...>" when `prepare`
// failed or the child did not finish normally.
template <typename Prepare, typename Body>
std::string InChildProcess(Prepare&& prepare, Body&& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "<failed: pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (!prepare()) ::_exit(3);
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
