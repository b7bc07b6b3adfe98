// Text at the screen boundary, and the desktop's handler for files and links.
#include "Glue.h"

#include "../core/Encoding.h"

QString AfxToScreen(std::string_view bytes)
{
    const std::string utf8 = AfxToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string AfxFromScreen(const QString& text)
{
    return text.toStdString();
}

// The character after an ampersand is copied unseen, so "&&" survives as one: "&Cut && Paste"
// gives "Cut & Paste". An ampersand at the very end is dropped.
QString AfxWithoutPrefix(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        out += text[i];
    }
    return out;
}

QByteArray AfxFileUrl(std::string_view path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return "file://" + bytes.toPercentEncoding("/");
}
