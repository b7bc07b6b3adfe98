// Reading and replacing whole files: the one way every file the program reads whole or replaces
// goes, from the settings (the layer's profile calls) to the data files (daylog/AtomicFile.h).
//
// A replacement writes the new bytes into a hidden temporary file beside the target, checks
// every write, syncs the file, renames it over the target and syncs the folder: a reader sees
// the old file or the new one, never a mix, and a failure leaves the old file and no temporary
// file. A target that is a symbolic link stays a link (the file it names is replaced). The new
// file keeps the old one's permission bits, owner and group, or gets 0666 less the umask when
// there was none. A file this process may not write is not replaced, nor one whose owner could
// not be kept (another user's, which only root could give back). Paths are the file system's
// bytes: a folder's name need not be UTF-8.
#pragma once

#include "CString.h"

#include <cstddef>
#include <string>
#include <string_view>

struct stat;

// The whole file, only if it is a regular one (a pipe would block for good) of at most maxBytes
// (also while it is being read); false with errno (ENOENT when there is none, EISDIR for a
// folder, EINVAL for any other kind of file, EFBIG for a larger one).
bool AfxReadWholeFile(const CString& path, std::string& bytes, std::size_t maxBytes);
// The same from a file already open (read from where it stands), which stays open.
bool AfxReadWholeFile(int fd, std::string& bytes, std::size_t maxBytes);

// What a replacement does with a target that is there but is no regular file: a folder is
// always refused (EISDIR); anything else (a device such as /dev/stdout, a named pipe) is refused
// too (EINVAL), or written into directly, every write checked, as a shell's redirection would.
enum class AfxOtherFile { Refuse, WriteInto };

// Replaces the file by bytes in one step, as above; false, with errno, when the file is as it
// was.
bool AfxReplaceFile(const CString& path, std::string_view bytes, AfxOtherFile other);

// The same replacement written piece by piece, for a new file too large to be built in memory
// first, of a regular file (or none) at the path: Begin makes the temporary file beside the file
// the path finally names (a target that is no regular file is refused, EISDIR, as is one this
// process may not write), Write adds to it (buffered), Commit syncs it and renames it over the
// target; destroying it, or Abandon, without a Commit removes the temporary file. Each is false
// after a failure, Error() the errno of the first; after a failure the rest does nothing.
class CWholeFileReplacement {
public:
    CWholeFileReplacement() = default;
    ~CWholeFileReplacement();
    CWholeFileReplacement(const CWholeFileReplacement&) = delete;
    CWholeFileReplacement& operator=(const CWholeFileReplacement&) = delete;

    bool Begin(const CString& path);
    bool Write(std::string_view bytes);
    bool Commit();
    void Abandon();
    int Error() const { return m_error; }

private:
    void Flush();
    void Fail(int error);

    int m_out = -1;
    std::string m_temp;
    std::string m_target;
    std::string m_buffer;
    int m_error = 0;
};

// The parts of a replacement, for the writers that stream a file of their own (the day log's).

// The file a path finally names: symbolic links in the last component are followed, also when
// what they point at does not exist yet.
std::string AfxFollowLinks(std::string path);
// The folder of a path ("." for a bare name) and its last component.
std::string AfxDirectoryOf(const std::string& path);
std::string AfxBaseNameOf(const std::string& path);
// Writes all of bytes, again after an interruption; false with errno (EIO for a write of none).
bool AfxWriteAll(int fd, std::string_view bytes);
// Gives the new file fd, which is to replace the file described by old, old's owner and group.
// Only root may give a file away; where the owner cannot be kept, false with the system's errno
// (EPERM): the replacement would take the file from its user, so it must not go ahead. A group
// that cannot be kept is let go: the owner still has the file.
bool AfxKeepOwner(int fd, const struct stat& old);
// The process's umask, read without changing it (setting and restoring it would race with
// other threads creating files).
unsigned AfxUmask();
// Creates a hidden temporary file beside target, named ".<name>.minvaro-save-XXXXXX.tmp" (six
// random letters or digits), a form no user would choose. Returns its descriptor, or -1 with
// errno; name receives its full path.
int AfxMakeTempBeside(const std::string& target, std::string& name);
// Whether a file name in the target's folder has exactly that form for the target named base.
bool AfxIsTempOf(std::string_view name, std::string_view base);
// Removes the temporary files of replacements of target (after links) that died before their
// rename (a crash, a kill), each of which may hold a whole copy of the file: regular files of
// exactly that form and no other (a user's own ".minvaro.log.backup" stays). Only for a writer
// that holds the data folder's lock, under which alone such files are made: any it finds are
// dead.
void AfxRemoveTempsOf(const std::string& target);
