// brivna-measure FIGURES PROGRAM [ARGUMENTS...]: runs the program, its output
// thrown away, and writes to the file FIGURES its peak resident memory in
// kilobytes and its processor time in seconds (user and system, all its
// threads), one line: "peak_kb cpu_s". Ends with the program's status.
//
// The benchmarks run a program through it, not by themselves: a child's
// peak memory as the system counts it includes that of the process it was
// started from, up to the moment it started, and this program is small.
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: brivna-measure FIGURES PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::perror(argv[2]);
        return 127;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 127;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    std::FILE* figures = std::fopen(argv[1], "w");
    if (!figures
        || std::fprintf(figures, "%ld %.3f\n", usage.ru_maxrss, seconds(usage.ru_utime) + seconds(usage.ru_stime)) < 0
        || std::fclose(figures) != 0)
        return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
