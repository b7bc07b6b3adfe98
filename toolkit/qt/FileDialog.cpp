// The file dialog on QFileDialog.
#include "../FileDialog.h"

#include "../Wnd.h"
#include "../core/Seams.h"
#include "Glue.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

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
    QString proposed = QFile::decodeName(QByteArray(m_fileName.GetString()));
    if (!proposed.isEmpty() && !proposed.contains(QLatin1Char('/')))
        proposed = QDir::home().filePath(proposed);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    const QByteArray path = QFile::encodeName(dialog.selectedFiles().front());
    m_path = CString(path.constData(), static_cast<int>(path.size()));
    return IDOK;
}
