// Pages on QPdfWriter and QPrinter, and the print dialog on QPrintDialog.
#include "../Print.h"

#include "../Wnd.h"
#include "../core/Seams.h"
#include "Glue.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The drawing units: 1/96 inch, the pixel of a desktop at 100 %, which the charts and their fonts
// were made for.
constexpr int kUnitsPerInch = 96;

} // namespace

// Holds either a PDF writer or a printer, with the painter that draws on it. The order of the
// members matters: they are destroyed from the last up, so the painter goes before its device, and
// the writer before the buffer and bytes it writes to.
struct CPageDC::Device {
    // The PDF's bytes grow in memory; the buffer writes into them.
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    double scale = 1; // device pixels per drawing unit
    // Stays set once an error or an abort has happened; StartDoc() and StartPage() then refuse
    // until a new Device is made.
    bool failed = false;
    bool started = false;
    int pages = 0;

    QPagedPaintDevice* Paged() const
    {
        // The casts give both branches one pointer type; the result is null when neither device is
        // set.
        return pdf ? static_cast<QPagedPaintDevice*>(pdf.get()) : static_cast<QPagedPaintDevice*>(printer.get());
    }
    int Resolution() const { return pdf ? pdf->resolution() : printer ? printer->resolution() : kUnitsPerInch; }
    // The sheet in drawing units: all of the paper, as the margins are the drawing's own.
    QSizeF Sheet() const
    {
        const QPagedPaintDevice* paged = Paged();
        if (!paged)
            return {};
        // A point is 1/72 inch, so A4 at 595 by 842 points becomes about 793.3 by 1122.7 units,
        // which GetDeviceCaps() rounds down to 793 by 1122.
        return paged->pageLayout().fullRectPoints().size() * (kUnitsPerInch / 72.0);
    }
    // Every page starts with the same state: units of 1/96 inch from the sheet's corner.
    void PreparePage()
    {
        // The painter lives through the whole document, so whatever the previous page left in its
        // transform, font or pen is replaced here.
        painter.resetTransform();
        if (scale != 1)
            painter.scale(scale, scale);
        painter.setFont(QApplication::font());
        painter.setPen(Qt::black);
    }
};

CPageDC::CPageDC()
{
    m_bPrinting = TRUE;
}

// A document still open is aborted, not finished.
CPageDC::~CPageDC()
{
    if (m_device && m_device->painter.isActive())
        AbortDoc();
    // It points into m_device and must not outlive it.
    m_painter = nullptr;
}

// Starts afresh with a new Device and no bytes. The buffer has to be open before the writer is put
// on it.
BOOL CPageDC::CreatePdf()
{
    m_device = std::make_unique<Device>();
    m_pdf.clear();
    if (!m_device->buffer.open(QIODevice::WriteOnly))
        return m_device->failed = true, FALSE;
    m_device->pdf = std::make_unique<QPdfWriter>(&m_device->buffer);
    m_device->pdf->setPageSize(QPageSize(QPageSize::A4));
    m_device->pdf->setPageOrientation(QPageLayout::Portrait);
    // Without margins the origin is the corner of the sheet, as the drawing code expects.
    m_device->pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    // The same as the drawing unit, so StartDoc() gets a scale of 1.
    m_device->pdf->setResolution(kUnitsPerInch);
    m_device->pdf->setCreator(AfxToScreen(AfxGetAppTitle().View()));
    return TRUE;
}

// Sizes are in drawing units, and the resolution is given as 96 whatever the printer's own is, so
// layout comes out alike on both devices. Without a device the sizes are 0.
int CPageDC::GetDeviceCaps(int index) const
{
    const QSizeF sheet = m_device ? m_device->Sheet() : QSizeF();
    switch (index) {
    case HORZRES:
        return static_cast<int>(std::floor(sheet.width()));
    case VERTRES:
        return static_cast<int>(std::floor(sheet.height()));
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kUnitsPerInch;
    default:
        return 0;
    }
}

// Needs a Device from CreatePdf() or CreatePrinterDC() and refuses a second start while a document
// is open. The title is set before begin(), which starts the output.
int CPageDC::StartDoc(LPCTSTR docName)
{
    if (!m_device || m_device->failed || m_device->started)
        return SP_ERROR;
    Device& d = *m_device;
    const QString name = AfxToScreen(docName ? docName : "");
    if (d.pdf)
        d.pdf->setTitle(name);
    else
        d.printer->setDocName(name);
    if (!d.painter.begin(d.Paged()))
        return d.failed = true, SP_ERROR;
    d.started = true;
    // A printer at 600 dots per inch gives 6.25.
    d.scale = static_cast<double>(d.Resolution()) / kUnitsPerInch;
    // Drawing goes to this painter until EndDoc() or AbortDoc() takes it away.
    m_painter = &d.painter;
    return 1;
}

int CPageDC::StartPage()
{
    if (!m_device || m_device->failed || !m_device->started)
        return SP_ERROR;
    Device& d = *m_device;
    // The first page is there from the start; every later one is a new sheet.
    if (d.pages > 0 && !d.Paged()->newPage())
        return d.failed = true, SP_ERROR;
    ++d.pages;
    d.PreparePage();
    return 1;
}

// Only reports the state. The sheet changes at the next StartPage(), so no blank page follows the
// last one.
int CPageDC::EndPage()
{
    return m_device && !m_device->failed && m_device->started ? 1 : SP_ERROR;
}

int CPageDC::EndDoc()
{
    if (!m_device || !m_device->started)
        return SP_ERROR;
    Device& d = *m_device;
    m_painter = nullptr;
    d.started = false;
    // end() stands first so that it runs even after a failed page; that earlier failure still
    // makes the document fail, and m_pdf stays empty.
    if (!d.painter.end() || d.failed)
        return d.failed = true, SP_ERROR;
    if (d.pdf) {
        // The order counts: the writer goes first, then the buffer is closed, and only then are
        // the bytes complete enough to copy.
        d.pdf.reset(); // the writer has written its last bytes
        d.buffer.close();
        m_pdf.assign(d.bytes.constData(), static_cast<std::size_t>(d.bytes.size()));
    } else if (d.printer->printerState() == QPrinter::Error) {
        return d.failed = true, SP_ERROR;
    }
    return 1;
}

int CPageDC::AbortDoc()
{
    if (!m_device)
        return SP_ERROR;
    Device& d = *m_device;
    m_painter = nullptr;
    // Before the painter ends, since ending it normally would complete the print job.
    if (d.printer)
        d.printer->abort();
    if (d.painter.isActive())
        d.painter.end();
    d.started = false;
    d.failed = true;
    m_pdf.clear();
    return 1;
}

// ---- the print dialog ---------------------------------------------------------------------

struct CPrintDialog::Printer {
    // Filled by an accepted DoModal() and emptied by CreatePrinterDC().
    std::unique_ptr<QPrinter> printer;
};

CPrintDialog::CPrintDialog(CWnd* parent) : m_printer(std::make_unique<Printer>()), m_parent(parent) {}

// Defined here, where Printer is a complete type, as its unique_ptr needs for deletion.
CPrintDialog::~CPrintDialog() = default;

namespace {

// A report is made for A4, upright; the dialog lets the user choose otherwise.
std::unique_ptr<QPrinter> NewPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    // Puts the origin at the corner of the paper instead of the printable area, matching the PDF's
    // zero margins.
    printer->setFullPage(true);
    return printer;
}

} // namespace

// Drops the printer of an earlier run first, so after a cancel CreatePrinterDC() has none to hand
// out. The page range is always filled in on IDOK, also when all pages are chosen.
int CPrintDialog::DoModal()
{
    m_printer->printer.reset();
    m_fileName.Empty();
    m_pd.Flags = PD_ALLPAGES;
    const int minPage = m_pd.nMinPage, maxPage = std::max(m_pd.nMinPage, m_pd.nMaxPage);
    // When this is set, its answer replaces the dialog and the output is a PDF file.
    if (auto& seam = AfxGetSeams().printDialog) {
        const std::optional<AfxSeams::PrintChoice> chosen = seam(m_title, minPage, maxPage);
        if (!chosen)
            return IDCANCEL;
        m_printer->printer = NewPrinter();
        m_printer->printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->printer->setOutputFileName(QString::fromLocal8Bit(chosen->outputFile.GetString()));
        // A range that starts below 1 or runs backwards, such as 3 to 2, counts as all pages.
        const bool range = chosen->fromPage > 0 && chosen->toPage >= chosen->fromPage;
        m_pd.Flags = (range ? PD_PAGENUMS : PD_ALLPAGES) | PD_PRINTTOFILE;
        m_fileName = chosen->outputFile;
        m_pd.nFromPage = static_cast<WORD>(range ? chosen->fromPage : minPage);
        m_pd.nToPage = static_cast<WORD>(range ? chosen->toPage : maxPage);
        return IDOK;
    }
    std::unique_ptr<QPrinter> printer = NewPrinter();
    QWidget* owner = m_parent && m_parent->m_hWnd ? m_parent->m_hWnd->widget.data() : nullptr;
    QPrintDialog dialog(printer.get(), owner);
    if (!m_title.IsEmpty())
        dialog.setWindowTitle(AfxToScreen(m_title.View()));
    dialog.setMinMax(minPage, maxPage);
    // With a single page there is no range to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, maxPage > minPage);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    const bool range = printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0;
    m_pd.Flags = range ? PD_PAGENUMS : PD_ALLPAGES;
    // "Print to file": Qt's PDF into the file named in the dialog.
    if (!printer->outputFileName().isEmpty()) {
        m_pd.Flags |= PD_PRINTTOFILE;
        const QByteArray name = QFile::encodeName(printer->outputFileName());
        m_fileName = CString(std::string(name.constData(), static_cast<std::size_t>(name.size())));
    }
    m_pd.nFromPage = static_cast<WORD>(range ? printer->fromPage() : minPage);
    // The end is held to the last page: 2 to 9 in a document of 5 pages becomes 2 to 5.
    m_pd.nToPage = static_cast<WORD>(range ? std::min(printer->toPage(), maxPage) : maxPage);
    m_printer->printer = std::move(printer);
    return IDOK;
}

// The printer moves into the DC, so each accepted dialog serves one call; a second call returns
// FALSE.
BOOL CPrintDialog::CreatePrinterDC(CPageDC& dc)
{
    if (!m_printer->printer)
        return FALSE;
    dc.m_device = std::make_unique<CPageDC::Device>();
    dc.m_pdf.clear();
    dc.m_device->printer = std::move(m_printer->printer);
    // Drawn in 1/96 inch whatever the printer's resolution; the painter scales up to it.
    dc.m_device->printer->setCreator(AfxToScreen(AfxGetAppTitle().View()));
    return TRUE;
}
