// The process guard: ends the downloads of a program that died without
// ending them.
//
// A downloader runs in a process group of its own, with whatever it starts
// itself (FFmpeg, a decryption program). The death signal it asks for reaches
// the downloader only, so a program killed outright would leave those helpers
// running. The program starts one guard and keeps its standard input open,
// writing "+<group>" when a downloader starts and "-<group>" once its group is
// done with. However the program ends, even by SIGKILL, the system closes that
// pipe: the guard then asks every group still listed to end, kills what is
// left after a short grace and exits.
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kGraceMs = 1500;
constexpr int kPollMs = 20;
// Asked for on the program's death too, in case something else still holds
// the other end of the pipe.
constexpr int kParentDeathSignal = SIGUSR1;

volatile sig_atomic_t parentDied = 0;

void onParentDeath(int)
{
    parentDied = 1;
}

void closeInheritedDescriptors()
{
    if (::close_range(3, ~0U, 0) == 0)
        return;
    const long last = ::sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (last > 0 ? last : 1024); ++fd)
        ::close(static_cast<int>(fd));
}

// "+<group>" or "-<group>"; anything else, and groups that would address
// every process or our own group, are ignored.
void apply(const std::string &line, std::set<pid_t> &groups)
{
    if (line.size() < 2 || (line[0] != '+' && line[0] != '-') || !std::isdigit(static_cast<unsigned char>(line[1])))
        return;
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(line.c_str() + 1, &end, 10);
    if (errno != 0 || *end != '\0' || value <= 1 || value > INT_MAX || value == ::getpgrp())
        return;
    if (line[0] == '+')
        groups.insert(static_cast<pid_t>(value));
    else
        groups.erase(static_cast<pid_t>(value));
}

// Reads what the pipe holds; false once it has ended.
bool readCommands(std::string &pending, std::set<pid_t> &groups)
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0)
            return false;
        if (n < 0)
            return errno == EINTR || errno == EAGAIN;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t newline; (newline = pending.find('\n')) != std::string::npos;) {
            apply(pending.substr(0, newline), groups);
            pending.erase(0, newline + 1);
        }
    }
}

bool anyAlive(const std::set<pid_t> &groups)
{
    for (pid_t group : groups) {
        if (::kill(-group, 0) == 0)
            return true;
    }
    return false;
}

void endGroups(const std::set<pid_t> &groups)
{
    for (pid_t group : groups)
        ::kill(-group, SIGTERM);
    const timespec step{0, kPollMs * 1000000L};
    for (int waited = 0; waited < kGraceMs && anyAlive(groups); waited += kPollMs)
        ::nanosleep(&step, nullptr);
    for (pid_t group : groups) {
        if (::kill(-group, 0) == 0)
            ::kill(-group, SIGKILL);
    }
}

} // namespace

int main()
{
    // A terminal's Ctrl-C or hang-up reaches the program's whole group; the
    // program handles those itself, and the guard must outlast a crash.
    for (int ignored : {SIGINT, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(ignored, SIG_IGN);
    closeInheritedDescriptors();
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);

    // The death signal stays blocked but while waiting, so it cannot slip in
    // between the test of the flag and the wait.
    sigset_t blocked;
    sigset_t waiting;
    sigemptyset(&blocked);
    sigaddset(&blocked, kParentDeathSignal);
    sigprocmask(SIG_BLOCK, &blocked, &waiting);
    sigdelset(&waiting, kParentDeathSignal);
    struct sigaction action = {};
    action.sa_handler = onParentDeath;
    sigaction(kParentDeathSignal, &action, nullptr);
    // A parent that died before this call has closed the pipe already.
    ::prctl(PR_SET_PDEATHSIG, kParentDeathSignal);

    std::set<pid_t> groups;
    std::string pending;
    while (readCommands(pending, groups) && !parentDied) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        ::ppoll(&input, 1, nullptr, &waiting);
    }
    endGroups(groups);
    return 0;
}
