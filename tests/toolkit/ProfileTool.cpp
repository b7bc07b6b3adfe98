// The profile calls from the command line, for the cases run as a normal user:
//   profile_tool FILE SECTION ENTRY         prints the entry's value, "-" when there is none
//   profile_tool FILE SECTION ENTRY VALUE   writes it: status 0 when written, 1 when not
#include "toolkit/Dialog.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: profile_tool FILE SECTION ENTRY [VALUE]\n");
        return 2;
    }
    CWinApp app("Minvaro");
    app.m_pszProfileName = ::strdup(argv[1]);
    if (argc == 4) {
        std::printf("%s\n", app.GetProfileString(argv[2], argv[3], "-").GetString());
        return 0;
    }
    return app.WriteProfileString(argv[2], argv[3], argv[4]) ? 0 : 1;
}
