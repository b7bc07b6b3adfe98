/*
 * Cuts a path from the left: drive first, then directory, then the name at its last dot, so the
 * four parts joined give the path back.
 */
#include "Path.h"
#include <algorithm>

CPathParts AfxSplitPath(const CString& path)
{
    CPathParts p;
    CString rest = path;
    if (rest.GetLength() >= 2 && rest[1] == ':' &&
        ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
        p.drive = rest.Left(2);
        rest = rest.Mid(2);
    }
    // ReverseFind gives -1 for no separator, so dir becomes empty and the whole rest is the name.
    const int slash = std::max(rest.ReverseFind('/'), rest.ReverseFind('\\'));
    p.dir = rest.Left(slash + 1);
    rest = rest.Mid(slash + 1);
    const int dot = rest.ReverseFind('.');
    p.fname = dot < 0 ? rest : rest.Left(dot);
    p.ext = dot < 0 ? CString() : rest.Mid(dot);
    return p;
}
