// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program as a user or a batch job would start it: without a shell,
// in a folder, with another user's rights, a file-size limit or some of
// the standard descriptors closed; its standard error is taken in.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace cie::test {

struct ProgramStart {
    std::string Folder = ".";
    std::optional<uid_t> User;            // its user and group when started as root
    std::optional<rlim_t> FileSizeLimit;  // bytes; SIGXFSZ ignored as well
    std::vector<int> Closed;              // of 0, 1, 2: closed at start
};

struct ProgramEnd {
    int Status = -1;  // the exit status, or 128 + the signal that ended it
    std::string Err;  // standard error, unless closed
};

// Runs `program` with `args`; standard input reads /dev/null, standard
// output goes to /dev/null, unless closed.
inline ProgramEnd RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const ProgramStart& start = {}) {
    int err[2];
    if (::pipe(err) != 0) return {};
    const auto closed = [&](int fd) {
        for (const int c : start.Closed)
            if (c == fd) return true;
        return false;
    };
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(err[0]);
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::chdir(start.Folder.c_str()) != 0) ::_exit(126);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (const int fd : {0, 1, 2})
            if (closed(fd)) ::close(fd);
        // Nothing else open, so that a closed descriptor is the next one a file gets.
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        if (start.User && ::geteuid() == 0 && (::setgid(*start.User) != 0 || ::setuid(*start.User) != 0)) ::_exit(125);
        if (start.FileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*start.FileSizeLimit, *start.FileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(124);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    ProgramEnd end;
    char chunk[4096];
    for (ssize_t n; (n = ::read(err[0], chunk, sizeof chunk)) > 0;) end.Err.append(chunk, static_cast<std::size_t>(n));
    ::close(err[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return end;
    end.Status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return end;
}

}  // namespace cie::test
