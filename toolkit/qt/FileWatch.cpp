// Change notices on QFileSystemWatcher. The watcher follows a file's inode, not its name: a file
// replaced by a rename (atomic saves, sync tools) is no longer watched, or still watched as the
// old file. So each file's folder is watched too, and at each notice the file is stat'ed and
// watched again when its inode is another one.
#include "Glue.h"

#include "../FileWatch.h"

#include <QDateTime>
#include <QFile>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

// Enough of a file's state to tell that it is another file or was written.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true,
            st.st_dev,
            st.st_ino,
            st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

QString QtPath(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// At most this long after the first change of a burst, its notice goes out however busy the
// files stay.
constexpr qint64 kLongestWaitMs = 1000;

class FileWatch : public QObject {
public:
    FileWatch(QWidget* window, UINT message, const std::vector<CString>& paths, int delayMs, UINT_PTR id)
        : QObject(window), m_window(window), m_message(message), m_delayMs(delayMs), m_id(id)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tell(); });
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
            for (Entry& e : m_entries)
                if (!e.folder && e.qtPath == path)
                    e.touched = true;
            Arm();
        });
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
            for (Entry& e : m_entries)
                if (e.folder && e.qtPath == path)
                    e.touched = true;
            Arm();
        });
        std::set<std::string> folders;
        for (const CString& p : paths) {
            Entry e;
            e.path = p.Str();
            e.qtPath = QtPath(e.path);
            struct stat st {};
            e.folder = ::stat(e.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            folders.insert(e.folder ? e.path : FolderOf(e.path));
            if (!e.folder) {
                e.stamp = StampOf(e.path);
                Rewatch(e);
            }
            m_entries.push_back(std::move(e));
        }
        for (const std::string& folder : folders)
            m_watcher.addPath(QtPath(folder));
    }

    bool Watching() const { return !m_watcher.files().isEmpty() || !m_watcher.directories().isEmpty(); }

private:
    struct Entry {
        std::string path;
        QString qtPath;
        bool folder = false;
        bool touched = false; // a notice named it since the last report
        Stamp stamp;          // files: as at the last report
        ino_t watchedInode = 0;
    };

    // Watches the file again when the name now stands for another inode than the one watched.
    void Rewatch(Entry& e)
    {
        if (!e.stamp.exists) {
            m_watcher.removePath(e.qtPath);
            e.watchedInode = 0;
            return;
        }
        if (e.watchedInode == e.stamp.inode && m_watcher.files().contains(e.qtPath))
            return;
        m_watcher.removePath(e.qtPath);
        if (m_watcher.addPath(e.qtPath))
            e.watchedInode = e.stamp.inode;
    }

    void Arm()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (!m_timer.isActive())
            m_burstStart = now;
        const qint64 left = kLongestWaitMs - (now - m_burstStart);
        m_timer.start(static_cast<int>(std::clamp<qint64>(left, 0, m_delayMs)));
    }

    void Tell()
    {
        std::vector<WPARAM> changed;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Entry& e = m_entries[i];
            bool tell = e.touched;
            e.touched = false;
            if (!e.folder) {
                const Stamp now = StampOf(e.path);
                tell = tell || !(now == e.stamp);
                e.stamp = now;
                Rewatch(e);
            } else if (!m_watcher.directories().contains(e.qtPath)) {
                m_watcher.addPath(e.qtPath); // a folder made again
            }
            if (tell)
                changed.push_back(i);
        }
        // Posted, as the platform posts its notices: each is handled after what is under way.
        HWND h = m_window ? AfxOwnHandleOf(m_window) : nullptr;
        if (!h)
            return;
        for (WPARAM index : changed)
            CWnd::FromHandle(h)->PostMessage(m_message, index, static_cast<LPARAM>(m_id));
    }

    QPointer<QWidget> m_window;
    UINT m_message;
    int m_delayMs;
    UINT_PTR m_id;
    std::vector<Entry> m_entries;
    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    qint64 m_burstStart = 0;
};

std::map<UINT_PTR, QPointer<FileWatch>>& Watches()
{
    static std::map<UINT_PTR, QPointer<FileWatch>> watches;
    return watches;
}

} // namespace

UINT_PTR AfxWatchFiles(CWnd* wnd, UINT message, const std::vector<CString>& paths, UINT delayMs)
{
    if (!wnd || !wnd->m_hWnd || !wnd->m_hWnd->widget || paths.empty())
        return 0;
    static UINT_PTR lastId = 0;
    const UINT_PTR id = ++lastId;
    auto* watch = new FileWatch(wnd->m_hWnd->widget, message, paths, static_cast<int>(delayMs), id);
    if (!watch->Watching()) {
        delete watch;
        return 0;
    }
    // Watches of windows gone are gone with them; their ids are dropped here.
    std::erase_if(Watches(), [](const auto& entry) { return entry.second.isNull(); });
    Watches()[id] = watch;
    return id;
}

void AfxUnwatchFiles(UINT_PTR watch)
{
    const auto it = Watches().find(watch);
    if (it == Watches().end())
        return;
    delete it->second.data();
    Watches().erase(it);
}
