// The Body Mass Index from height (cm) and weight (kg), following every keystroke.
#include "planner/DietDlg.h"

#include <cmath>

void CDietDlg::OnHeightChange()
{
    CString height;
    CString weight;
    m_heightEdit.GetWindowText(height);
    m_weightEdit.GetWindowText(weight);
    // Until both fields hold text, the label keeps what it shows.
    if (height.IsEmpty() || weight.IsEmpty())
        return;

    // Typing gives whole numbers, but pasted text is taken as it comes: "185cm" counts as 185,
    // "abc" as 0, and a long run of digits as a huge number or infinity. A height of 0 and
    // every such overflow show 0.0 rather than "inf" or "nan".
    const double centimetres = AfxAtof(height.View());
    const double divisor = centimetres * centimetres * 0.0001; // square metres
    double bmi = divisor != 0 ? AfxAtof(weight.View()) / divisor : 0.0;
    if (!std::isfinite(bmi))
        bmi = 0.0;

    CString text;
    text.Format("%.1f", bmi);
    m_bmiLabel.SetWindowText(text);
}

void CDietDlg::OnWeightChange()
{
    OnHeightChange();
}

void CDietDlg::FollowWeights() {}
