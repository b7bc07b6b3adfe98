#include "LogWriter.h"

#include "toolkit/core/WholeFile.h"

#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

} // namespace

CLogWriter::~CLogWriter()
{
    Abandon();
}

void CLogWriter::SetPath(const CString& path)
{
    m_path = path;
}

bool CLogWriter::CopyUntilDay(const CString& key)
{
    if (m_state != State::Idle)
        return false;
    m_state = State::Writing;
    m_target = CString(FileFollowLinks(m_path.Str()));
    const std::string directory = FileDirectoryOf(m_target.Str());

    // Held from before the log is read until after the rename.
    if (const CFileResult locked = m_lock.Acquire(directory, FileBaseNameOf(m_target.Str())); locked.Failed()) {
        Fail(locked.problem, locked.error);
        return false;
    }
    // Temporary files of saves that died before their rename (a crash, a kill), each of which
    // may hold a whole copy of the user's history.
    if (m_lock.Locked())
        FileRemoveLeftovers(m_target.Str());

    struct stat old {};
    switch (LogOpenForReading(m_target, m_in, &old)) {
    case LogOpen::Opened:
        m_reader.emplace(m_in);
        break;
    case LogOpen::Missing:
        break;
    case LogOpen::Unreadable:
        Fail(FileProblem::LogUnreadable, errno);
        return false;
    }
    // The rename would replace a log the user has made read-only, as the folder allows it; the
    // file's own protection is the user's word.
    if (m_in && ::faccessat(AT_FDCWD, m_target.GetString(), W_OK, AT_EACCESS) != 0) {
        Fail(FileProblem::LogNotSaved, errno);
        return false;
    }

    std::string name;
    m_out = FileMakeTempBeside(m_target.Str(), name);
    if (m_out < 0) {
        Fail(FileProblem::LogNotSaved, errno);
        return false;
    }
    m_tempName = CString(std::move(name));
    if (m_in) {
        // A log that would change hands (another user saving it, where only root may give a
        // file away) is not replaced: its user could lose it.
        if (!FileKeepOwner(m_out, old) || ::fchmod(m_out, old.st_mode & 07777) != 0) {
            Fail(FileProblem::LogNotSaved, errno);
            return false;
        }
    } else if (::fchmod(m_out, 0666 & ~static_cast<mode_t>(FileUmask())) != 0) {
        Fail(FileProblem::LogNotSaved, errno);
        return false;
    }
    m_outBuffer.reserve(2 * kWriteChunk);
    if (!m_reader)
        return false;

    // Every line is looked at, but the bytes go across in long runs rather than line by line,
    // and only a run that holds a bare LF needs to be looked at again.
    m_bareLfInRun = false;
    m_reader->BeginCopy([this](std::string_view bytes) {
        if (m_bareLfInRun)
            WriteWithCrLf(bytes);
        else
            WriteAsIs(bytes);
        m_bareLfInRun = false;
    });
    CLogLine line;
    bool lastLineEnded = true;
    for (;;) {
        const auto result = m_reader->Next(line);
        if (result == CLogLineReader::Error) {
            Fail(FileProblem::LogUnreadable, m_reader->ErrorNumber());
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
        if (LogIsHeaderOf(line, key.View())) {
            m_reader->EndCopy(false);
            break;
        }
        lastLineEnded = line.ended;
        m_bareLfInRun |= line.ended && !line.crlf;
    }
    m_oldSection.Add(line);
    // The lines to keep (those neither total nor entry, and the line after the section) are set
    // aside exactly as they stand, however long, to go after the new entries.
    for (bool first = true;; first = false) {
        m_reader->BeginCopy([this](std::string_view bytes) {
            if (m_state == State::Writing && !m_setAside.Add(bytes, m_target.Str()))
                Fail(FileProblem::LogNotSaved, errno);
        });
        const auto result = m_reader->Next(line);
        if (result == CLogLineReader::Error) {
            m_reader->EndCopy(false);
            Fail(FileProblem::LogUnreadable, m_reader->ErrorNumber());
            return false;
        }
        if (result == CLogLineReader::End) {
            m_reader->EndCopy(false);
            break;
        }
        if (LogEndsSection(line)) {
            m_reader->EndCopy(true);
            m_hasPendingLine = true;
            break;
        }
        m_oldSection.Add(line);
        const bool keep = LogClassify(line, first) == LogSectionLine::Other;
        m_reader->EndCopy(keep);
        if (keep) {
            CLogSectionText::Line summary{line.length, line.cut ? line.digest : LogDigest(line.text)};
            m_carried.push_back(summary);
            m_lastCarriedEnded = line.ended;
        }
    }
    return m_state == State::Writing;
}

namespace {

std::string_view WithoutLineEnd(std::string_view line)
{
    return line.substr(0, line.size() - kLogLineEnd.size());
}

} // namespace

void CLogWriter::WriteHeader(const CString& key)
{
    const CString line = LogHeaderLine(key);
    Write(line.View());
    m_newSection.Add(WithoutLineEnd(line.View()));
}

void CLogWriter::WriteTotal(double total)
{
    const CString line = LogTotalLine(total);
    Write(line.View());
    m_newSection.Add(WithoutLineEnd(line.View()));
}

void CLogWriter::WriteEntry(const CString& description, double points)
{
    const CString line = LogEntryLine(description, points);
    Write(line.View());
    m_newSection.Add(WithoutLineEnd(line.View()));
}

void CLogWriter::WriteDay(const CString& key, const CLogDay& day)
{
    for (const CString& line : LogDayLines(key, day)) {
        Write(line.View());
        m_newSection.Add(WithoutLineEnd(line.View()));
    }
}

bool CLogWriter::Commit()
{
    if (m_state != State::Writing)
        return false;
    for (const CLogSectionText::Line& line : m_carried)
        m_newSection.AddLine(line);
    m_afterCr = false;
    if (!m_setAside.ForEach([this](std::string_view bytes) { WriteWithCrLf(bytes); })) {
        Fail(FileProblem::LogNotSaved, errno);
        return false;
    }
    // A kept line that ended the file gets a line end, as every line of the new section has.
    if (!m_carried.empty() && !m_lastCarriedEnded && !m_hasPendingLine)
        Write(kLogLineEnd);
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
            Fail(FileProblem::LogUnreadable, m_reader->ErrorNumber());
            return false;
        }
    }
    Flush();
    if (m_state != State::Writing)
        return false;
    // The data must be on disk before the name points at it, or a crash could leave an empty log.
    if (::fsync(m_out) != 0) {
        Fail(FileProblem::LogNotSaved, errno);
        return false;
    }
    const int out = m_out;
    m_out = -1;
    if (::close(out) != 0) {
        Fail(FileProblem::LogNotSaved, errno);
        return false;
    }
    if (::rename(m_tempName.GetString(), m_target.GetString()) != 0) {
        Fail(FileProblem::LogNotSaved, errno);
        return false;
    }
    m_tempName.Empty();
    // The new log is in place now, and the day is saved. Syncing the directory makes the rename
    // survive a crash; some file systems cannot do it, and a failure here cannot be undone, so
    // it does not turn the save into a failed one.
    if (!(FileSystemFaultSeam() && FileSystemFaultSeam()(FileSystemCall::SyncDirectory) != 0))
        (void)::fsync(m_lock.Folder());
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

void CLogWriter::WriteAsIs(std::string_view bytes)
{
    Write(bytes);
    if (!bytes.empty())
        m_afterCr = bytes.back() == '\r';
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
    if (m_state == State::Writing && !AfxWriteAll(m_out, bytes))
        Fail(FileProblem::LogNotSaved, errno);
}

void CLogWriter::Fail(FileProblem problem, int error)
{
    if (m_state != State::Writing)
        return;
    // Only the output side: this can run inside the reader's own call, and the reader is
    // closed with the writer.
    ReleaseOutput();
    m_state = State::Failed;
    m_problem = {problem, error};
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
    m_setAside.Clear();
    // The lock goes after the rename or the removal.
    m_lock.Release();
}

CLogSetAside::~CLogSetAside()
{
    Clear();
}

bool CLogSetAside::Add(std::string_view bytes, const std::string& besides)
{
    if (m_file < 0 && (besides.empty() || m_memory.size() + bytes.size() <= kInMemory)) {
        m_memory.append(bytes);
        return true;
    }
    if (m_file < 0) {
        // Beside the log, on the same file system as the new log, and without a name: nothing
        // stays behind whatever happens to the save.
        std::string name;
        m_file = FileMakeTempBeside(besides, name);
        if (m_file < 0)
            return false;
        ::unlink(name.c_str());
        const std::string memory = std::move(m_memory);
        m_memory.clear();
        if (!WriteAll(memory))
            return false;
    }
    return WriteAll(bytes);
}

bool CLogSetAside::WriteAll(std::string_view bytes)
{
    return AfxWriteAll(m_file, bytes);
}

bool CLogSetAside::ForEach(const std::function<void(std::string_view)>& take)
{
    if (m_file < 0) {
        take(m_memory);
        return true;
    }
    std::vector<char> buffer(kWriteChunk);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(m_file, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        at += n;
    }
}

void CLogSetAside::Clear()
{
    m_memory.clear();
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
}
