/*
 * Thin wrappers that give the whole-file helpers the settings file's own rules.
 */
#include "ProfileFile.h"

#include "WholeFile.h"

#include <cerrno>

bool AfxReadProfileFile(const CString& path, std::string& bytes)
{
    if (AfxReadWholeFile(path, bytes, static_cast<std::size_t>(kProfileFileMaxBytes)))
        return true;
    // A missing file counts as empty settings, not failure.
    return errno == ENOENT;
}

bool AfxReplaceProfileFile(const CString& path, std::string_view bytes)
{
    return AfxReplaceFile(path, bytes, AfxOtherFile::Refuse);
}
