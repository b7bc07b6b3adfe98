// The file dialog on QFileDialog.
#include "../FileDialog.h"

#include "../Wnd.h"
#include "../core/Folders.h"
#include "../core/Seams.h"
#include "Glue.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

#include <string>

namespace {

// "Description|pattern|...||" as the platform's filters have it, as Qt's "Description (pattern)".
QStringList NameFilters(const CString& filter)
{
    QStringList parts = AfxToScreen(filter.View()).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + ')');
    }
    return filters;
}

// The chosen file in the file system's bytes. The dialog works in text, in which a folder whose
// name is no UTF-8 has U+FFFD where its bytes were; it cannot show what is in such a folder,
// so a user reaches one only as the folder proposed, which is known in its bytes.
std::string PathBytes(const QString& chosen, const std::string& proposed)
{
    const std::string folder = proposed.substr(0, proposed.rfind('/') + 1);
    const QString folderText = QFile::decodeName(QByteArray(folder.data(), static_cast<qsizetype>(folder.size())));
    const bool inProposedFolder = !folder.empty() && chosen.startsWith(folderText);
    const QByteArray rest = QFile::encodeName(inProposedFolder ? chosen.mid(folderText.size()) : chosen);
    return (inProposedFolder ? folder : std::string()) +
           std::string(rest.constData(), static_cast<std::size_t>(rest.size()));
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : m_open(openFileDialog), m_defaultExt(defaultExt ? defaultExt : ""), m_fileName(fileName ? fileName : ""),
      m_flags(flags), m_filter(filter ? filter : ""), m_parent(parent)
{
}

int CFileDialog::DoModal()
{
    if (auto& seam = AfxGetSeams().fileDialog) {
        const std::optional<CString> chosen = seam(!m_open, m_title, m_fileName, m_filter);
        if (!chosen)
            return IDCANCEL;
        m_path = *chosen;
        return IDOK;
    }

    QWidget* owner = m_parent && m_parent->m_hWnd ? m_parent->m_hWnd->widget.data() : nullptr;
    QFileDialog dialog(owner, AfxToScreen(m_title.View()));
    dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!m_open && !(m_flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!m_defaultExt.IsEmpty())
        dialog.setDefaultSuffix(AfxToScreen(m_defaultExt.View()));
    const QStringList filters = NameFilters(m_filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // A bare name is proposed in the user's home folder rather than wherever the program was
    // started from.
    std::string proposed = m_fileName.Str();
    if (!proposed.empty() && proposed.find('/') == std::string::npos && !AfxGetUserHome().IsEmpty())
        proposed = AfxGetUserHome().Str() + (AfxGetUserHome() == "/" ? "" : "/") + proposed;
    const QString proposedText =
        QFile::decodeName(QByteArray(proposed.data(), static_cast<qsizetype>(proposed.size())));
    if (!proposedText.isEmpty()) {
        // A folder whose name is no UTF-8 is not there for the dialog, which would then take
        // the proposed path as relative to where it stands: it starts in the nearest folder
        // above that it can see, and the rest of the path is proposed from there.
        if (QDir::isAbsolutePath(proposedText)) {
            QString visible = QFileInfo(proposedText).absolutePath();
            while (!QFileInfo(visible).isDir() && visible != QDir::rootPath())
                visible = QFileInfo(visible).absolutePath();
            dialog.setDirectory(visible);
        }
        dialog.selectFile(proposedText);
    }
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return IDCANCEL;
        const QString chosen = dialog.selectedFiles().front();
        const CString path(PathBytes(chosen, proposed));
        // The dialog asks before replacing a file only where it sees one; in a folder whose name
        // is no UTF-8 it sees none, so that question is asked here.
        struct stat info {};
        if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) && !QFileInfo::exists(chosen) &&
            lstat(path.GetString(), &info) == 0) {
            const CString text = path.Mid(path.ReverseFind('/') + 1) + " bestaat al.\nWil je het vervangen?";
            if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
                continue;
        }
        m_path = path;
        return IDOK;
    }
}
