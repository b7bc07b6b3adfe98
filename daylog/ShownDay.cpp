/*
 * Each edit of the shown day runs the same course: the rows as they are go on the undo stack, the
 * rows change, the total is summed anew and the listener is told last, so that it finds rows and
 * total in step. Points are rounded as a row comes in, by SetRows, Add or Append, and again when
 * its amount changes. The day as loaded or last saved is kept beside the rows as the baseline for
 * IsChanged. Undo and Redo swap whole row lists between two stacks and leave that baseline alone.
 */
#include "ShownDay.h"

#include "Portion.h"

#include <algorithm>

// Goes through the text and back, so 1.239 becomes exactly the double that "1.24" reads as.
double CShownDay::ShownPoints(double points)
{
    CString text;
    text.Format("%.2f", points);
    return AfxAtof(text.View());
}

CLogDay CShownDay::AsShown(const CLogDay& day)
{
    CLogDay shown;
    shown.rows.reserve(day.rows.size());
    for (const CLogRow& row : day.rows)
        shown.rows.push_back({row.description, ShownPoints(row.points)});
    return shown;
}

CShownRow CShownDay::RowOfLog(const CLogRow& row)
{
    // A row written with an amount ("2 x Appel") keeps it, so that "+" and "-" go on from it.
    const double points = ShownPoints(row.points);
    // The points of one portion stay unrounded: "2 x Appel" at 3.00 points is 8 quarters, so 3.00
    // * 4 / 8 = 1.50.
    return {row.description, points,
            points * kPortionQuartersPerOne / PortionOfDescription(row.description.View()).quarters};
}

void CShownDay::SetRows(const CLogDay& day)
{
    m_rows.clear();
    m_rows.reserve(day.rows.size());
    for (const CLogRow& row : day.rows)
        m_rows.push_back(RowOfLog(row));
}

void CShownDay::Load(const CLogDay& day, const CLogDayVersion& version)
{
    ForgetSteps();
    SetRows(day);
    // Taken from the rows, not from `day`: its points may have more decimals, and the day would
    // then count as changed at once.
    m_loadedDay = Day();
    m_loadedVersion = version;
    UpdateTotal();
    Tell(CChange::Kind::Reset);
}

void CShownDay::Follow(const CLogDay& day, const CLogDayVersion& version)
{
    Load(day, version);
}

// The steps stay, so a save can still be undone past; the rows then differ from the baseline
// again. Call it before the rows change further, as the baseline is taken from them now.
void CShownDay::Saved(const CLogDayVersion& written)
{
    m_loadedDay = Day();
    m_loadedVersion = written;
}

CLogDay CShownDay::Day() const
{
    CLogDay day;
    day.rows.reserve(m_rows.size());
    for (const CShownRow& row : m_rows)
        day.rows.push_back({row.description, row.points});
    return day;
}

bool CShownDay::IsChanged() const
{
    // Comparing doubles exactly works because both sides hold points from ShownPoints. The order
    // of the rows counts too.
    return !std::equal(m_rows.begin(), m_rows.end(), m_loadedDay.rows.begin(), m_loadedDay.rows.end(),
                       [](const CShownRow& shown, const CLogRow& loaded) {
                           return shown.description == loaded.description && shown.points == loaded.points;
                       });
}

int CShownDay::Add(const CString& description, double points, const std::vector<int>& selection)
{
    KeepStep(selection);
    const double shown = ShownPoints(points);
    // One portion of the points as shown, as a row loaded from the log has them.
    m_rows.push_back({description, shown, shown});
    UpdateTotal();
    const int row = Count() - 1;
    Tell(CChange::Kind::Inserted, {row});
    return row;
}

int CShownDay::Append(const std::vector<CLogRow>& rows, const std::vector<int>& selection)
{
    // Leaves before KeepStep, so that an empty paste makes no step and keeps what can be redone.
    if (rows.empty())
        return -1;
    KeepStep(selection);
    const int first = Count();
    std::vector<int> added;
    for (const CLogRow& row : rows) {
        added.push_back(Count());
        m_rows.push_back(RowOfLog(row));
    }
    UpdateTotal();
    Tell(CChange::Kind::Inserted, std::move(added));
    return first;
}

bool CShownDay::Remove(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    // A number given twice would also remove the row that moved into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return row < 0 || row >= Count(); });
    if (rows.empty())
        return false;
    KeepStep(rows);
    // From the end, so the rows still to be removed keep their numbers.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_rows.erase(m_rows.begin() + *row);
    UpdateTotal();
    Tell(CChange::Kind::Removed, std::move(rows));
    return true;
}

bool CShownDay::ChangeAmounts(const std::vector<int>& rows, const std::function<int(int quarters)>& amountOf)
{
    // Copied beforehand, because only after the loop is it known whether there is a step to keep.
    std::vector<CShownRow> before = m_rows;
    std::vector<int> changed;
    for (const int row : rows) {
        if (row < 0 || row >= Count())
            continue;
        CShownRow& shown = m_rows[static_cast<std::size_t>(row)];
        CPortion portion = PortionOfDescription(shown.description.View());
        const int quarters = amountOf(portion.quarters);
        if (quarters == portion.quarters)
            continue;
        portion.quarters = quarters;
        shown.description = PortionDescription(portion);
        // Worked out from the unit, not from the points shown: 0.25 at one quarter shows 0.06, and
        // back at a whole portion it is 0.25 again, not 0.24.
        shown.points = ShownPoints(PortionPoints(shown.unitPoints, quarters));
        changed.push_back(row);
    }
    if (changed.empty())
        return false;
    m_undoSteps.push_back({std::move(before), rows});
    m_redoSteps.clear();
    UpdateTotal();
    Tell(CChange::Kind::Changed, std::move(changed));
    return true;
}

// The loaded day and its version stay as they were, so IsChanged compares the new rows with the
// old baseline.
void CShownDay::Replace(const CLogDay& day, const std::vector<int>& selection)
{
    KeepStep(selection);
    SetRows(day);
    UpdateTotal();
    Tell(CChange::Kind::Reset);
}

// Has to run before the rows change, as it copies them whole.
void CShownDay::KeepStep(const std::vector<int>& selection)
{
    m_undoSteps.push_back({m_rows, selection});
    m_redoSteps.clear();
}

void CShownDay::ForgetSteps()
{
    m_undoSteps.clear();
    m_redoSteps.clear();
}

bool CShownDay::Step(std::vector<CStep>& from, std::vector<CStep>& to, const std::vector<int>& selectionNow,
                     std::vector<int>& selectionThen)
{
    if (from.empty())
        return false;
    // The current rows go to the other stack before they are replaced, which is what makes the
    // step reversible.
    to.push_back({std::move(m_rows), selectionNow});
    m_rows = std::move(from.back().rows);
    selectionThen = std::move(from.back().selected);
    from.pop_back();
    UpdateTotal();
    Tell(CChange::Kind::Reset);
    return true;
}

bool CShownDay::Undo(const std::vector<int>& selectionNow, std::vector<int>& selectionThen)
{
    return Step(m_undoSteps, m_redoSteps, selectionNow, selectionThen);
}

bool CShownDay::Redo(const std::vector<int>& selectionNow, std::vector<int>& selectionThen)
{
    return Step(m_redoSteps, m_undoSteps, selectionNow, selectionThen);
}

void CShownDay::UpdateTotal()
{
    // Summed from zero each time; adding and subtracting differences would gather rounding errors.
    double sum = 0;
    for (const CShownRow& row : m_rows)
        sum += row.points;
    m_totalPoints = sum;
}

void CShownDay::Tell(CChange::Kind kind, std::vector<int> rows)
{
    if (m_listener)
        m_listener({kind, std::move(rows)});
}
