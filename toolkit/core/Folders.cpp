#include "Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

CString AfxGetUserHome()
{
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
    }
    if (!home)
        return CString();
    CString dir(home);
    if (dir.GetLength() > 1 && dir[dir.GetLength() - 1] == '/')
        dir = dir.Left(dir.GetLength() - 1);
    return dir;
}

CString AfxGetUserDataHome()
{
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return CString(xdg);
    const CString home = AfxGetUserHome();
    if (home.IsEmpty())
        return CString();
    return home == "/" ? CString("/.local/share") : home + "/.local/share";
}

bool AfxCanWriteFolder(const CString& dir)
{
    // A read-only mount answers EROFS here, as a folder without write permission answers EACCES.
    return access(dir.Str().c_str(), W_OK | X_OK) == 0;
}
