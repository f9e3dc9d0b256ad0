// Linked into every test program. Before any other code of the program runs
// (including static initialisers), the process gets a fresh private folder
// holding its configuration folder ($RAMIFLOW_CONFIG_DIR), its XDG config,
// data and cache homes, its runtime folder, $HOME, its temporary folder
// ($TMPDIR) and the data search path ($XDG_DATA_DIRS), so nothing a test does
// reaches the user's own folders or another test's, and no installed data is
// seen. The folder is removed when the process that made it exits.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Plain arrays: constant-initialised, so no later initialiser resets them.
char g_root[PATH_MAX];
pid_t g_owner = 0;

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

void removeRoot()
{
    // A forked child that exits normally must not take the parent's folder.
    if (g_root[0] && ::getpid() == g_owner)
        ::nftw(g_root, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Makes g_root/sub; with a variable, points it there.
void setFolder(const char* variable, const char* sub)
{
    char path[PATH_MAX];
    std::snprintf(path, sizeof path, "%s/%s", g_root, sub);
    ::mkdir(path, 0700);
    if (variable)
        ::setenv(variable, path, 1);
}

// The private data search path still holds the system's MIME database: file
// types are told by it, as on any desktop.
void linkMimeDatabase(const char* share)
{
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    if (!dirs || !*dirs)
        dirs = "/usr/local/share:/usr/share";
    char list[PATH_MAX * 4];
    std::snprintf(list, sizeof list, "%s", dirs);
    char* save = nullptr;
    for (char* dir = ::strtok_r(list, ":", &save); dir; dir = ::strtok_r(nullptr, ":", &save)) {
        char mime[PATH_MAX];
        std::snprintf(mime, sizeof mime, "%s/mime/mime.cache", dir);
        if (::access(mime, R_OK) != 0)
            continue;
        char target[PATH_MAX], link[PATH_MAX];
        std::snprintf(target, sizeof target, "%s/mime", dir);
        std::snprintf(link, sizeof link, "%s/%s/mime", g_root, share);
        ::symlink(target, link);
        return;
    }
}

__attribute__((constructor(101))) void isolateTestProcess()
{
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(g_root, sizeof g_root, "%s/rf_test_XXXXXX", (tmp && *tmp) ? tmp : "/tmp");
    if (!::mkdtemp(g_root)) {
        std::fprintf(stderr, "test environment: cannot make %s: %s\n", g_root, std::strerror(errno));
        std::_Exit(125);
    }
    g_owner = ::getpid();
    setFolder("HOME", "home");
    setFolder("XDG_CONFIG_HOME", "home/.config");
    setFolder("XDG_CACHE_HOME", "home/.cache");
    setFolder(nullptr, "home/.local");
    setFolder("XDG_DATA_HOME", "home/.local/share");
    setFolder("XDG_RUNTIME_DIR", "runtime");
    setFolder("RAMIFLOW_CONFIG_DIR", "config");
    setFolder("TMPDIR", "tmp");
    setFolder(nullptr, "share");
    linkMimeDatabase("share");
    setFolder("XDG_DATA_DIRS", "share");
    std::atexit(removeRoot);
}
} // namespace
