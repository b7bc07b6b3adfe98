// What the program's charts of days share (the overview's bars, the weight window's dots): a
// static of a dialog template taken over; a period of days, first to last, placed left to right
// in columns of equal width; margins for the labels that grow with the chart's font; the axes
// and the period's first and last date below them; an item the arrow keys and the mouse pick
// (and, where the chart wants it, the item under the mouse), each change told to the parent by
// WM_COMMAND with the notification codes below; the frame while it has the focus. A chart paints
// into its window, or into any device context it is given (a page of a report), with the same
// code.
//
// A chart derived from it gives its items (GetCount, ItemFromPoint), its margins and draws its
// plot (Draw); the base does the rest.
#pragma once

#include "daylog/Overview.h"
#include "toolkit/Controls.h"
#include "toolkit/Gdi.h"

#include <optional>

// The periods to choose from, as the windows show them and the settings keep them ("4 weken",
// "8 weken", "Jaar", "Alles"), in the order of OverviewPeriod.
const char* ChartPeriodName(OverviewPeriod period);
std::optional<OverviewPeriod> ChartPeriodOfName(const CString& name);

class CChart : public CStatic {
public:
    // Notifications to the parent: the selected item changed, the item under the mouse changed,
    // an item was clicked (after it was selected).
    enum : UINT { kSelChange = 1, kHotChange = 2, kActivate = 3 };

    virtual int GetCount() const = 0;
    // The selected item, -1 for none. Selecting by program sends no notification.
    int GetCurSel() const { return m_sel; }
    void SetCurSel(int index) { Select(index, false); }
    // The item under the mouse, -1 for none (only where the chart follows the mouse).
    int GetHot() const { return m_hot; }

    // Paints the chart into dc, the whole of client, as its window paints itself; also a chart
    // that has no window (a page of a report is drawn so), and then without selection or focus.
    void Paint(CDC& dc, const CRect& client);

protected:
    // How the chart behaves beyond the common part.
    struct CBehaviour {
        bool followsMouse = false;   // the item under the mouse is framed, its changes told (kHotChange)
        bool clickActivates = false; // a click also tells kActivate
        const char* emptyText = "";  // said in the middle of the plot when the period has no item
    };
    // Room around the plot, in pixels at the 11-pixel font the windows were first drawn in.
    struct CMargins {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    // The colours the base draws with: the background, the text (values, dates, the selected
    // item's frame), the axes and the focus frame.
    struct CFrameColors {
        COLORREF back, text, axis, focus;
    };
    // Those colours in the palette in use (on paper: black on white), each with a contrast of at
    // least kAfxReadableContrast against the background (Readable), which the charts' own colours
    // are drawn with too.
    static constexpr COLORREF kAxisColor = RGB(128, 128, 128);
    static constexpr COLORREF kFocusColor = RGB(0, 90, 200);
    static CFrameColors PaletteFrameColors(bool paper);
    static COLORREF Readable(COLORREF wanted, const CFrameColors& frame);

    explicit CChart(CBehaviour behaviour) : m_behaviour(behaviour) {}

    // The period shown; the item selected and the one under the mouse are forgotten.
    void SetPeriod(int first, int last);
    int FirstDay() const { return m_first; }
    int LastDay() const { return m_last; }

    // The derived chart's part.
    virtual CMargins Margins() const = 0;
    virtual CFrameColors FrameColors() const = 0;
    virtual int ItemFromPoint(CPoint point) const = 0;
    // Draws the plot's contents, after the background and the axes and before the dates and the
    // frames; the dc's text colour is the frame's text colour, its background mode transparent.
    virtual void Draw(CDC& dc, const CRect& plot, const CRect& client) = 0;
    // Frames the selected item and the one under the mouse (either -1 for none).
    virtual void DrawItemFrames(CDC& dc, const CRect& plot, int selected, int hot) = 0;

    // Whether the chart has an area to be drawn in: its window, or what Paint was given (a chart
    // with no window paints only so).
    bool HasArea() const { return m_hWnd || m_paintArea; }
    // Whether it is being painted on paper (a page of a report): then it is drawn for a white
    // sheet, whatever the desktop's colours.
    bool OnPaper() const { return m_paintDC && m_paintDC->IsPrinting(); }
    // The area the chart covers (its window's client area, or what Paint was given) and the plot
    // inside its margins.
    CRect ClientArea() const;
    CRect PlotArea() const;
    // A length made for the 11-pixel font, grown with the chart's own font (the desktop's).
    int Scaled(int pixels) const;
    // Where a day's column starts, and its middle, in a plot.
    int DayLeft(int dayNumber, const CRect& plot) const;
    int DayMiddle(int dayNumber, const CRect& plot) const;
    // A day as the charts write it: "12-05-2002".
    static CString DateText(int dayNumber);

    void Select(int index, bool notify);
    void Notify(UINT code);

    void PreSubclassWindow() override;
    const CMessageTable& GetMessageMap() const override;

private:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnKeyDown(WPARAM key, LPARAM);
    void OnFocusChange(CWnd*);

    CBehaviour m_behaviour;
    int m_first = 0, m_last = 0;
    int m_sel = -1;
    int m_hot = -1;
    bool m_trackingLeave = false;
    // While Paint paints into a device context of another's: the area it was given.
    std::optional<CRect> m_paintArea;
    CDC* m_paintDC = nullptr;
};
