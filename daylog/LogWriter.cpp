#include "LogWriter.h"

#include "toolkit/Seams.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

// The file a path finally names: symbolic links in the last component are followed, also when
// what they point at does not exist yet (then the first save creates it there).
std::string FollowLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return path;
        std::string next(target, static_cast<std::size_t>(n));
        if (next.front() != '/') {
            const auto slash = path.rfind('/');
            if (slash != std::string::npos)
                next = path.substr(0, slash + 1) + next;
        }
        path = std::move(next);
    }
    return path;
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's umask, read without changing it (setting and restoring it would race with
// other threads creating files).
mode_t CurrentUmask()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}

} // namespace

CLogWriter::~CLogWriter()
{
    Abandon();
}

void CLogWriter::SetPath(const CString& path)
{
    m_path = path;
}

namespace {

// Temporary files of saves that died before their rename (a crash, a kill): only a writer that
// holds the directory's lock makes one, so any found by the lock's holder are dead, and each
// may hold a whole copy of the user's history.
void RemoveLeftovers(int dir, const std::string& base)
{
    const int listing = ::dup(dir);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    const std::string prefix = "." + base + ".";
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
            continue;
        struct stat info {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace

bool CLogWriter::CopyUntilDay(const CString& key)
{
    if (m_state != State::Idle)
        return false;
    m_state = State::Writing;
    m_target = CString(FollowLinks(m_path.Str()));
    const std::string directory = DirectoryOf(m_target.Str());

    // The lock sits on the directory because every save gives the log a new inode. It is held
    // from before the log is read until after the rename, so that two saves cannot both start
    // from the same old log and lose one of the days.
    m_dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0) {
        Fail(Failure::Write);
        return false;
    }
    int locked;
    while ((locked = ::flock(m_dir, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        Fail(Failure::Write);
        return false;
    }
    RemoveLeftovers(m_dir, BaseNameOf(m_target.Str()));

    struct stat old {};
    switch (LogOpenForReading(m_target, m_in, &old)) {
    case LogOpen::Opened:
        m_reader.emplace(m_in);
        break;
    case LogOpen::Missing:
        break;
    case LogOpen::Unreadable:
        Fail(Failure::Read);
        return false;
    }

    std::string name = directory + "/." + BaseNameOf(m_target.Str()) + ".XXXXXX";
    m_out = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_out < 0) {
        Fail(Failure::Write);
        return false;
    }
    m_tempName = CString(std::move(name));
    if (m_in) {
        // Best effort: only root may give a file away, and the log stays usable without it.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(m_out, old.st_uid, old.st_gid);
        if (::fchmod(m_out, old.st_mode & 07777) != 0) {
            Fail(Failure::Write);
            return false;
        }
    } else if (::fchmod(m_out, 0666 & ~CurrentUmask()) != 0) {
        Fail(Failure::Write);
        return false;
    }
    m_outBuffer.reserve(kWriteChunk + kLogLineBuffer);
    if (!m_reader)
        return false;

    // Every line is looked at, but the bytes go across in long runs rather than line by line,
    // and only a run that holds a bare LF needs to be looked at again.
    m_bareLfInRun = false;
    m_reader->BeginCopy([this](std::string_view bytes) {
        if (m_bareLfInRun) {
            m_afterCr = false;
            WriteWithCrLf(bytes);
        } else {
            Write(bytes);
        }
        m_bareLfInRun = false;
    });
    CLogLine line;
    bool lastLineEnded = true;
    for (;;) {
        const auto result = m_reader->Next(line);
        if (result == CLogLineReader::Error) {
            Fail(Failure::Read);
            m_reader->EndCopy(false);
            return false;
        }
        if (result == CLogLineReader::End) {
            m_reader->EndCopy(true);
            // The new section goes at the end, on a line of its own.
            if (!lastLineEnded)
                Write(kLogLineEnd);
            return false;
        }
        if (LogIsHeaderOf(line.text, key.View())) {
            m_reader->EndCopy(false);
            break;
        }
        lastLineEnded = line.ended;
        m_bareLfInRun |= line.ended && !line.crlf;
    }
    for (;;) {
        const auto result = m_reader->Next(line);
        if (result == CLogLineReader::Error) {
            Fail(Failure::Read);
            return false;
        }
        if (result == CLogLineReader::End)
            break;
        if (LogEndsSection(line)) {
            m_pendingLine = CString(line.text);
            m_pendingLineEnded = line.ended;
            m_hasPendingLine = true;
            break;
        }
    }
    return m_state == State::Writing;
}

void CLogWriter::WriteHeader(const CString& key)
{
    Write(LogHeaderLine(key).View());
}

void CLogWriter::WriteTotal(double total)
{
    Write(LogTotalLine(total).View());
}

void CLogWriter::WriteEntry(const CString& description, double points)
{
    Write(LogEntryLine(description, points).View());
}

bool CLogWriter::Commit()
{
    if (m_state != State::Writing)
        return false;
    if (m_hasPendingLine)
        WriteLine({m_pendingLine.View(), m_pendingLineEnded, false});
    if (m_reader) {
        // The rest needs no line rules, only its line ends made CR LF, so it goes across in
        // large chunks. A piece never ends between the CR and the LF of a line end, so the
        // copy starts on a clean line boundary.
        std::string_view chunk;
        m_afterCr = false;
        auto result = CLogLineReader::End;
        while (m_state == State::Writing && (result = m_reader->NextChunk(chunk)) == CLogLineReader::Line)
            WriteWithCrLf(chunk);
        if (result == CLogLineReader::Error) {
            Fail(Failure::Read);
            return false;
        }
    }
    Flush();
    if (m_state != State::Writing)
        return false;
    // The data must be on disk before the name points at it, or a crash could leave an empty log.
    if (::fsync(m_out) != 0) {
        Fail(Failure::Write);
        return false;
    }
    const int out = m_out;
    m_out = -1;
    if (::close(out) != 0) {
        Fail(Failure::Write);
        return false;
    }
    if (::rename(m_tempName.GetString(), m_target.GetString()) != 0) {
        Fail(Failure::Write);
        return false;
    }
    m_tempName.Empty();
    // Some file systems cannot sync a directory; they say so with EINVAL.
    if (::fsync(m_dir) != 0 && errno != EINVAL) {
        Fail(Failure::Write);
        return false;
    }
    Release();
    m_state = State::Done;
    return true;
}

void CLogWriter::Abandon()
{
    Release();
    if (m_state == State::Writing)
        m_state = State::Done;
}

void CLogWriter::Write(std::string_view bytes)
{
    if (m_state != State::Writing || m_out < 0)
        return;
    if (bytes.size() < kWriteChunk) {
        m_outBuffer.append(bytes);
        if (m_outBuffer.size() >= kWriteChunk)
            Flush();
        return;
    }
    // Large runs go straight from where they are.
    Flush();
    WriteAll(bytes);
}

void CLogWriter::WriteLine(const CLogLine& line)
{
    Write(line.text);
    if (line.ended)
        Write(kLogLineEnd);
}

void CLogWriter::WriteWithCrLf(std::string_view bytes)
{
    std::size_t start = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n', lf + 1)) {
        if (lf > 0 ? bytes[lf - 1] == '\r' : m_afterCr)
            continue;
        Write(bytes.substr(start, lf - start));
        Write(kLogLineEnd);
        start = lf + 1;
    }
    Write(bytes.substr(start));
    if (!bytes.empty())
        m_afterCr = bytes.back() == '\r';
}

void CLogWriter::Flush()
{
    WriteAll(m_outBuffer);
    m_outBuffer.clear();
}

void CLogWriter::WriteAll(std::string_view bytes)
{
    std::size_t done = 0;
    while (m_state == State::Writing && done < bytes.size()) {
        const ssize_t n = ::write(m_out, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            Fail(Failure::Write);
    }
}

void CLogWriter::Fail(Failure failure)
{
    if (m_state != State::Writing)
        return;
    // Only the output side: this can run inside the reader's own call, and the reader is
    // closed with the writer.
    ReleaseOutput();
    m_state = State::Failed;
    AfxMessageBox(failure == Failure::Read ? kLogNotFoundText : kLogNotSavedText, MB_OK | MB_ICONERROR);
}

void CLogWriter::Release()
{
    ReleaseOutput();
    m_reader.reset();
    if (m_in) {
        std::fclose(m_in);
        m_in = nullptr;
    }
}

void CLogWriter::ReleaseOutput()
{
    if (m_out >= 0) {
        ::close(m_out);
        m_out = -1;
    }
    if (!m_tempName.IsEmpty()) {
        ::unlink(m_tempName.GetString());
        m_tempName.Empty();
    }
    m_outBuffer.clear();
    // Closing the directory releases the lock, after the rename or the removal.
    if (m_dir >= 0) {
        ::close(m_dir);
        m_dir = -1;
    }
}
