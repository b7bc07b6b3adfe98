// Saves one day into the day log by writing a new log beside the old one and putting it in the
// old one's place in a single step.
//
// Calling sequence, once per writer:
//
//     CLogWriter writer;
//     writer.SetPath(logPath);
//     writer.CopyUntilDay(key);             // whether the day already had a section
//     writer.WriteDay(key, day);            // or WriteHeader, WriteTotal and WriteEntry for
//                                           // each row, in order
//     if (!writer.Commit()) ...             // writer.Problem() says what failed; keep the rows
//
// CopyUntilDay locks the log against other writers, opens the log, creates a temporary file in
// the log's own directory and copies every line before the day's old section into it. The old
// section runs from the day's header up to the next line whose trimmed form starts with "[":
// exactly what the reader shows for the day. Its total line and entries are replaced by the new
// ones; any other line in it (an empty line, a stray remark) is written back unchanged after
// the new entries. Commit copies the rest of the log, flushes and syncs the temporary file,
// renames it over the log, syncs the directory and releases the lock. Destroying the writer,
// or calling Abandon, without a successful Commit removes the temporary file and leaves the log
// as it was. OldSection() tells what the day's section held under the lock, so that a caller
// can give up when somebody else changed the day since it was read (see DaySave.h).
//
// The lock (FolderLock.h): an advisory flock on the log's directory, which every copy takes.
// Where the file system has no such locks (ENOLCK, EOPNOTSUPP, EINVAL, ENOSYS: some network
// shares and FUSE mounts), the lock is taken on the hidden file ".<log name>.minvaro-lock"
// beside the log instead, which is created for it and left there; where that is not supported
// either, the save goes on without a lock. A lock held by another process is waited for at
// most FileLockWait() (5 s), then the save fails (Busy, below).
//
// What a reader sees while a save runs: the old log until the rename, the new log after it,
// never a mix. The log's name is never missing or half-written in between.
//
// The log on disk:
//   - A missing log is an empty log; the first save creates it (with the usual permissions,
//     0666 less the umask).
//   - Lines of other days and lines before the first section keep every byte; only their line
//     ends are written as CR LF. A last line without a line end gets one before an appended
//     section. The new file keeps the old log's permission bits, its owner and, where allowed,
//     its group; a log whose owner could not be kept (another user saving it) is not replaced.
//   - A log that is a symbolic link stays a link: the file it points at is replaced, and the
//     temporary file is made in that file's directory.
//   - Saving the same day with the same rows twice gives the same bytes.
//   - A log the user may not write (no write permission, even where the folder would allow
//     replacing it) is never replaced: the save fails and the log keeps its bytes, inode and mode.
//
// What a failure leaves behind: the old log byte for byte as it was, and no temporary file.
// The writer shows and prints nothing. The first failure is kept as Problem(), with the errno
// of the call that failed, and the writer then does nothing more:
//   - LogUnreadable: the log exists but cannot be read (a directory in its place, no
//     permission, a read error partway);
//   - Busy: another process held the lock longer than FileLockWait() (EWOULDBLOCK);
//   - NotLocked: the log's directory cannot be opened or locked;
//   - LogNotSaved: anything else that keeps the new log from being written or put in place
//     (disk full, read-only file or directory, an owner that cannot be kept, I/O error).
// The windows turn it into their message, once per failed save (planner/Messages.h).
// Commit returns false after any failure, and Failed() tells so. Once the rename is done the
// save counts as done: a directory that cannot be synced afterwards (unsupported, or an error)
// does not undo it, and Commit returns true.
//
// Temporary files are named ".<log name>.minvaro-save-XXXXXX.tmp" (six random letters or
// digits). If the program dies during a save, the log is whole (old or new) and such a file
// may stay beside it until the next save that holds the lock, which removes files of exactly
// that form and no other.
#pragma once

#include "FileResult.h"
#include "FolderLock.h"
#include "LogFormat.h"
#include "toolkit/core/CString.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Bytes set aside to be written later in a save or a merge: small amounts in memory, more in an
// unnamed file beside the log, so that memory does not grow with a line's length.
class CLogSetAside {
public:
    CLogSetAside() = default;
    ~CLogSetAside();
    CLogSetAside(const CLogSetAside&) = delete;
    CLogSetAside& operator=(const CLogSetAside&) = delete;
    // False when the bytes could not be kept. With `besides` empty they stay in memory.
    bool Add(std::string_view bytes, const std::string& besides);
    // Hands the bytes over in order; false when they could not be read back.
    bool ForEach(const std::function<void(std::string_view)>& take);
    void Clear();

private:
    static constexpr std::size_t kInMemory = 256 * 1024;
    bool WriteAll(std::string_view bytes);
    std::string m_memory;
    int m_file = -1;
};

class CLogWriter {
public:
    CLogWriter() = default;
    // Abandons the save unless Commit succeeded.
    virtual ~CLogWriter();
    CLogWriter(const CLogWriter&) = delete;
    CLogWriter& operator=(const CLogWriter&) = delete;

    void SetPath(const CString& path);
    // Starts the save and copies the log up to the day's section. Returns whether the day had
    // a section; false also after a failure (see Failed()).
    bool CopyUntilDay(const CString& key);
    // After CopyUntilDay: the day's old section as it stood (empty when it had none).
    const CLogSectionText& OldSection() const { return m_oldSection; }
    // The new section; each does nothing unless a save is under way.
    void WriteHeader(const CString& key);
    void WriteTotal(double total);
    void WriteEntry(const CString& description, double points);
    // The whole section of a day: header, total, entries.
    void WriteDay(const CString& key, const CLogDay& day);
    // Finishes the save: true once the new log is in place and synced.
    bool Commit();
    // Gives up the save: the log stays as it was and the temporary file goes.
    void Abandon();
    bool Failed() const { return m_state == State::Failed; }
    // What failed, once Failed(); see above.
    const CFileResult& Problem() const { return m_problem; }
    // The day's section as this writer wrote it, once Commit has succeeded.
    const CLogSectionText& NewSection() const { return m_newSection; }

private:
    enum class State { Idle, Writing, Done, Failed };

    void Write(std::string_view bytes);
    // Bytes as they stand in the old log.
    void WriteAsIs(std::string_view bytes);
    // Bytes as they stand in the old log, with each bare LF made CR LF.
    void WriteWithCrLf(std::string_view bytes);
    void Flush();
    void WriteAll(std::string_view bytes);
    void Fail(FileProblem problem, int error);
    void Release();
    void ReleaseOutput();

    CString m_path;
    // The lines of the old section that are neither its total nor entries, then the line that
    // ended the section, exactly as read: written back after the new entries by Commit.
    CLogSetAside m_setAside;
    std::vector<CLogSectionText::Line> m_carried;
    bool m_lastCarriedEnded = true;
    bool m_hasPendingLine = false;
    // The temporary file and what is waiting to go into it.
    int m_out = -1;
    std::string m_outBuffer;
    // The old log, when there is one.
    FILE* m_in = nullptr;
    std::optional<CLogLineReader> m_reader;
    // The temporary file's full name; empty once it is renamed or removed.
    CString m_tempName;
    // The file that is replaced: m_path, or the file a symbolic link there points at.
    CString m_target;
    // The target's folder, locked for the length of the save.
    CFolderLock m_lock;
    CLogSectionText m_oldSection;
    CLogSectionText m_newSection;
    bool m_afterCr = false;     // the bytes written by WriteWithCrLf so far end in a CR
    bool m_bareLfInRun = false; // a line copied since the last run went out ended in a bare LF
    State m_state = State::Idle;
    CFileResult m_problem;
};
