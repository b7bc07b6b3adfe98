// The data files' whole-file reads and replacements, as the data folder's code names them: each
// is the layer's one way to read or replace a whole file (toolkit/core/WholeFile.h: temporary
// file beside, every write checked, fsync, rename, folder fsync, owner kept), with what failed
// as a CFileResult. A reader sees the old file or the new one, never a mix; a failure leaves the
// old file as it was and no temporary file. A target that is no regular file cannot be replaced
// by a rename: a folder is refused (EISDIR), anything else (a device such as /dev/stdout, a
// named pipe) is written into directly, every write checked.
#pragma once

#include "FileResult.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/WholeFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct stat;

// Nothing failed once the new file is in place; otherwise NotWritten with the errno telling why
// (EISDIR for a folder).
CFileResult FileReplace(const CString& path, std::string_view bytes);

// Gives the new file fd, which is to replace the file described by old, old's owner and group.
// Only root may give a file away; where the owner cannot be kept, false with the system's errno
// (EPERM): the replacement would take the file from its user, so it must not go ahead. A group
// that cannot be kept is let go: the owner still has the file.
bool FileKeepOwner(int fd, const struct stat& old);

// The process's umask, read without changing it (setting and restoring it would race with
// other threads creating files).
unsigned FileUmask();

// The folder of a path ("." for a bare name) and its last component.
std::string FileDirectoryOf(const std::string& path);
std::string FileBaseNameOf(const std::string& path);

// Creates a hidden temporary file beside target, named ".<name>.minvaro-save-XXXXXX.tmp" (six
// random letters or digits), a form no user would choose. Returns its descriptor, or -1 with
// errno; name receives its full path.
int FileMakeTempBeside(const std::string& target, std::string& name);
// Whether a file name in the target's folder has exactly that form for the target named base.
bool FileIsTempOf(std::string_view name, std::string_view base);
// Removes the temporary files of replacements of target (after links) that died before their
// rename (a crash, a kill), each of which may hold a whole copy of the file. Only for a caller
// that holds the data folder's lock (CFolderLock::Locked()), under which alone such files are
// made: any it finds are dead. Only regular files of exactly the temporary form go.
void FileRemoveLeftovers(const std::string& target);

// A 64-bit digest of a whole file's bytes, to tell whether a file read again holds what was read
// before. Eight bytes a step in four independent lanes, so that a food database of megabytes
// costs a fraction of a millisecond; not meant to withstand a crafted collision.
std::uint64_t FileDigest(std::string_view bytes);

// The whole file, only if it is a regular one (a pipe would block for good) of at most maxBytes
// (also while it is being read); false with errno (EISDIR for a folder, EINVAL for any other
// kind of file, EFBIG for a larger one).
bool FileReadWhole(const CString& path, std::string& bytes, std::size_t maxBytes = std::size_t(1) << 30);
// The same from a file already open (read from where it stands), which stays open.
bool FileReadWhole(int fd, std::string& bytes, std::size_t maxBytes = std::size_t(1) << 30);

// A whole-file replacement written piece by piece, for a new file too large to be built in
// memory first; what FileReplace does for a regular file (or none) at the path. Begin makes the
// temporary file beside the file the path finally names, Write adds to it (buffered), Commit
// syncs it and renames it over the target; destroying it or Abandon without a Commit removes
// the temporary file. Each reports NotWritten with the errno; after a failure the rest does
// nothing.
class CFileReplacement {
public:
    // A target that is there but no regular file is refused (EISDIR), as is one the user may
    // not write.
    CFileResult Begin(const CString& path);
    void Write(std::string_view bytes);
    CFileResult Commit();
    void Abandon();
    // What failed first, if anything.
    CFileResult Problem() const;

private:
    CWholeFileReplacement m_replacement;
};

// The file a path finally names: symbolic links in the last component are followed, also when
// what they point at does not exist yet.
std::string FileFollowLinks(std::string path);

// One change of a whole file of the data folder (the settings, the food database), as every copy
// of the program makes it: under the data folder's lock (the one a day's save takes, from
// logPath, the day log), the file is read again with `read` (false with errno when it cannot
// be), `change` gives the new bytes (none: the file stays as it is), and when they differ the
// file is replaced in one step (FileReplace). So a change another copy made meanwhile is never
// lost to this one. What a killed change of the file left beside it goes first
// (FileRemoveLeftovers). What failed: the lock (Busy, NotLocked), the read (NotRead, with the
// errno) or the replacement (NotWritten).
CFileResult FileChangeUnderLock(const CString& path, const CString& logPath,
                                const std::function<bool(std::string& bytes)>& read,
                                const std::function<std::optional<std::string>(const std::string& old)>& change);
