// Pages: a device context that draws on the pages of a document, either a PDF made in memory or
// the printer the user chose in the desktop's print dialog; and that dialog. Drawing on a page
// is drawing in any CDC (a chart paints into one as into its window); a page is measured in
// units of 1/96 inch, whatever the printer's own resolution, so that a page of A4 is 794 by
// 1123 units. Text stays text: a PDF's words can be selected and searched.
//
// The calling sequence is the platform's: StartDoc, then StartPage and EndPage for each page,
// then EndDoc (or AbortDoc). Each returns a value above 0, or SP_ERROR when the device failed;
// after a failure the rest does nothing and fails too.
#pragma once

#include "Gdi.h"
#include "core/CString.h"
#include "core/Types.h"

#include <memory>
#include <string>

class CWnd;

enum : int { SP_ERROR = -1 };
// What GetDeviceCaps tells of the page: its width and height in drawing units, and the units
// per inch.
enum : int { HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };

class CPageDC : public CDC {
public:
    CPageDC();
    ~CPageDC() override;

    // Pages of a PDF in memory, A4 upright; its creator is the application's title.
    BOOL CreatePdf();
    // After a successful EndDoc of a PDF: its bytes.
    const std::string& GetPdfBytes() const { return m_pdf; }

    int GetDeviceCaps(int index) const;

    // The document's name is the PDF's title, or the printer's job.
    int StartDoc(LPCTSTR docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

private:
    friend class CPrintDialog;
    struct Device;
    std::unique_ptr<Device> m_device;
    std::string m_pdf;
};

// The choices of a print dialog, as the platform names them: the pages that can be chosen and the
// pages chosen (1-based, both included); PD_PAGENUMS when a range was chosen, else all pages.
// PD_PRINTTOFILE when the printer chosen is a file (the dialog's "print to file").
enum : DWORD { PD_ALLPAGES = 0x0000, PD_PAGENUMS = 0x0002, PD_PRINTTOFILE = 0x0020 };
struct PRINTDLG {
    DWORD Flags = PD_ALLPAGES;
    WORD nFromPage = 0, nToPage = 0;
    WORD nMinPage = 1, nMaxPage = 1;
};

// The desktop's print dialog: the printer, its settings, the pages and the copies. It goes through
// the printDialog seam when one is set, so tests never show it.
class CPrintDialog {
public:
    explicit CPrintDialog(CWnd* parent = nullptr);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // IDOK when the user chose to print, IDCANCEL otherwise.
    int DoModal();
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : m_pd.nMinPage; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : m_pd.nMaxPage; }
    // The file the pages go into when the user chose to print to a file (PD_PRINTTOFILE), in the
    // file system's bytes; empty for a printer.
    CString GetFileName() const { return m_fileName; }
    // After IDOK: pages on the printer chosen, with its settings. FALSE when there is none.
    BOOL CreatePrinterDC(CPageDC& dc);

    PRINTDLG m_pd;
    CString m_title; // the dialog's caption; empty: the desktop's own

private:
    struct Printer;
    std::unique_ptr<Printer> m_printer;
    CWnd* m_parent;
    CString m_fileName;
};
