// The Body Mass Index from height (cm) and weight (kg), following every keystroke; the height as
// last typed is kept in the settings, the weight follows the weighings of the shown day.
#include "daylog/Overview.h"
#include "daylog/WeightFile.h"
#include "planner/DietDlg.h"
#include "planner/Settings.h"

#include <algorithm>
#include <cmath>

namespace {

// A number as the field holds it. Typing gives digits with at most one "," or "." in the
// weight, but pasted text is taken as it comes: "185cm" counts as 185, "abc" as 0, and a long
// run of digits as a huge number or infinity.
double FieldNumber(CString text)
{
    text.Replace(",", ".");
    return AfxAtof(text.View());
}

// The height as it is kept: the whole centimetres the field holds, or none (empty).
CString HeightSetting(const CString& field)
{
    const double cm = std::floor(FieldNumber(field));
    CString text;
    if (cm >= 1 && cm < 1000)
        text.Format("%d", static_cast<int>(cm));
    return text;
}

// A weighing as the user would type it: "82,5", and "82" for 82.0.
CString WeightFieldText(int tenths)
{
    CString text;
    if (tenths % 10 == 0)
        text.Format("%d", tenths / 10);
    else
        text.Format("%d,%d", tenths / 10, tenths % 10);
    return text;
}

} // namespace

void CDietDlg::OnHeightChange()
{
    CString height;
    CString weight;
    m_heightEdit.GetWindowText(height);
    m_weightEdit.GetWindowText(weight);
    // Without both numbers there is no BMI: "0" rather than a value of a height or weight no
    // longer there.
    if (height.IsEmpty() || weight.IsEmpty()) {
        m_bmiLabel.SetWindowText("0");
        return;
    }

    // A height of 0 and every overflow show 0.0 rather than "inf" or "nan".
    const double centimetres = FieldNumber(height);
    const double divisor = centimetres * centimetres * 0.0001; // square metres
    double bmi = divisor != 0 ? FieldNumber(weight) / divisor : 0.0;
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

void CDietDlg::ShowKeptHeight()
{
    const CString kept = HeightSetting(AfxGetApp()->GetProfileString(kSettingsWeightSection, kSettingsHeightKey));
    if (!kept.IsEmpty())
        m_heightEdit.SetWindowText(kept);
}

// Written when the field loses the focus and when the program ends, rather than at every key:
// each write takes the data folder's lock and replaces the file. Only a height that differs
// from the one kept is written, so a start and an end without typing leave the file alone.
void CDietDlg::KeepHeight()
{
    if (!m_heightEdit.m_hWnd)
        return;
    CString field;
    m_heightEdit.GetWindowText(field);
    const CString height = HeightSetting(field);
    CWinApp* app = AfxGetApp();
    if (HeightSetting(app->GetProfileString(kSettingsWeightSection, kSettingsHeightKey)) == height)
        return;
    // A field emptied (or holding no height) forgets the height, so the next start has none.
    app->WriteProfileString(kSettingsWeightSection, kSettingsHeightKey,
                            height.IsEmpty() ? nullptr : height.GetString());
}

void CDietDlg::FollowWeights()
{
    if (m_weightPath.IsEmpty() || !m_weightEdit.m_hWnd)
        return;
    // An unreadable file leaves the field as it is: the weight window tells what is wrong.
    CWeightFile file;
    if (WeightReadFile(m_weightPath, file).Failed())
        return;
    const std::vector<CWeighing> weighings = file.Weighings();
    const int shown = OverviewDayNumber(m_date.GetYear(), m_date.GetMonth(), m_date.GetDay());
    const auto after = std::upper_bound(weighings.begin(), weighings.end(), shown,
                                        [](int day, const CWeighing& w) { return day < w.day; });
    CString now;
    m_weightEdit.GetWindowText(now);
    // Nothing weighed by that day: a weight typed to see its BMI stays, but a weighing put here
    // for another day goes, as it was no weight of this one (or was removed from the file).
    if (after == weighings.begin()) {
        if (!m_followedWeight.IsEmpty() && now == m_followedWeight)
            m_weightEdit.SetWindowText("");
        m_followedWeight.Empty();
        return;
    }
    const CString text = WeightFieldText(std::prev(after)->tenths);
    if (!(now == text))
        m_weightEdit.SetWindowText(text);
    m_followedWeight = text;
}
