// A list box that shows a tip for the item under the mouse.
#pragma once

#include "toolkit/Controls.h"

// Gives the tip text of a list item (-1 for none): lines separated by LF, empty for no tip.
using TipTextCallback = CString (*)(int item);

class CTipListBox : public CListBox {
public:
    void SetTipCallback(TipTextCallback callback) { m_tipCallback = callback; }
    TipTextCallback GetTipCallback() const { return m_tipCallback; }

private:
    TipTextCallback m_tipCallback = nullptr;
};
