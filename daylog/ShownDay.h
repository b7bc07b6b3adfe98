// The day the main window shows, as a model without a display: its rows, the version of the day
// log they were loaded from, the steps to undo and redo, and the total. Every change of the rows
// (an add, a removal, an amount, a paste, a quick entry, a change from elsewhere, a merge) is an
// operation here; the day list shows what this holds and is never read back.
//
// A row keeps its points as shown (two decimals, as the text reads back and as a save writes
// them) and the points of one portion (daylog/Portion.h), so that going up and down in amounts
// never drifts by rounding. The total is the sum of the rows' points as shown, in their order,
// which is what a save writes as the day's total.
//
// Undo and redo: each change keeps the rows as they were before it, with the rows the caller had
// selected, so that every kind of change is taken back the same way; what was undone can be done
// again until the next change. Loading a day, or a change made elsewhere, forgets both.
#pragma once

#include "DaySave.h"
#include "LogDay.h"
#include "toolkit/core/CString.h"

#include <cstddef>
#include <functional>
#include <vector>

struct CShownRow {
    CString description; // as shown and logged, an amount's prefix included ("2 x Appel")
    double points = 0;   // as shown: two decimals
    double unitPoints = 0;
    bool operator==(const CShownRow&) const = default;
};

class CShownDay {
public:
    // What a change did to the rows, for the view to follow.
    struct CChange {
        enum class Kind {
            Reset,    // the rows are all new (a day loaded, an undo): show them again
            Inserted, // rows were added after the last: `rows` are the new ones, in order
            Removed,  // `rows` (as numbered before, ascending) are gone
            Changed,  // `rows` have another description or other points
        };
        Kind kind = Kind::Reset;
        std::vector<int> rows;
    };
    using Listener = std::function<void(const CChange&)>;
    void SetListener(Listener listener) { m_listener = std::move(listener); }

    // Points as a row shows them: rounded to two decimals as "%.2f" prints them; and a day's
    // rows so, as the shown day would hold them.
    static double ShownPoints(double points);
    static CLogDay AsShown(const CLogDay& day);

    // The day as loaded from the log (or an empty one) and the version of its section it was
    // read from; the rows become the day's, and the steps are forgotten.
    void Load(const CLogDay& day, const CLogDayVersion& version);
    // The rows were saved: they are now the loaded day, in the version written.
    void Saved(const CLogDayVersion& written);
    // The log's section of the day is now this version, the rows as they are.
    void SetLoadedVersion(const CLogDayVersion& version) { m_loadedVersion = version; }

    // The day as it was loaded or last saved (points as shown), and the version of its section.
    const CLogDay& LoadedDay() const { return m_loadedDay; }
    const CLogDayVersion& LoadedVersion() const { return m_loadedVersion; }

    int Count() const { return static_cast<int>(m_rows.size()); }
    const CShownRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // The rows as a day of the log: what a save writes.
    CLogDay Day() const;
    double TotalPoints() const { return m_totalPoints; }
    // Whether the rows differ from the day as loaded or last saved.
    bool IsChanged() const;

    // Changes, each one step to undo, kept with `selection`: the rows selected before it.
    // Adds a food of the database after the last row: its points as shown are one portion.
    int Add(const CString& description, double points, const std::vector<int>& selection);
    // Adds rows after the last, each read as a row of the log is (an amount's prefix counts).
    // The first new row's number, or -1 when there were none.
    int Append(const std::vector<CLogRow>& rows, const std::vector<int>& selection);
    // Removes the rows (the selection); false when there were none to remove.
    bool Remove(std::vector<int> rows);
    // Gives each of the rows the amount amountOf(its amount in quarters); false, and no step,
    // when no row changed.
    bool ChangeAmounts(const std::vector<int>& rows, const std::function<int(int quarters)>& amountOf);
    // The rows become the day's, in one step (a merge with another version of the day).
    void Replace(const CLogDay& day, const std::vector<int>& selection);
    // A change from elsewhere: the rows become the day's, which is now the loaded day; the steps
    // are forgotten, as they would bring back rows the log no longer holds.
    void Follow(const CLogDay& day, const CLogDayVersion& version);

    bool CanUndo() const { return !m_undoSteps.empty(); }
    bool CanRedo() const { return !m_redoSteps.empty(); }
    // Takes back the last change (Redo: does again the last one undone); `selectionNow` is kept
    // for going the other way, and `selectionThen` receives the rows selected at that step.
    bool Undo(const std::vector<int>& selectionNow, std::vector<int>& selectionThen);
    bool Redo(const std::vector<int>& selectionNow, std::vector<int>& selectionThen);
    void ForgetSteps();
    std::size_t UndoSteps() const { return m_undoSteps.size(); }
    std::size_t RedoSteps() const { return m_redoSteps.size(); }

private:
    struct CStep {
        std::vector<CShownRow> rows;
        std::vector<int> selected;
    };

    static CShownRow RowOfLog(const CLogRow& row);
    void SetRows(const CLogDay& day);
    void KeepStep(const std::vector<int>& selection);
    bool Step(std::vector<CStep>& from, std::vector<CStep>& to, const std::vector<int>& selectionNow,
              std::vector<int>& selectionThen);
    void UpdateTotal();
    void Tell(CChange::Kind kind, std::vector<int> rows = {});

    std::vector<CShownRow> m_rows;
    // The day's total: the sum of the rows' points as shown, as last computed.
    double m_totalPoints = 0;
    CLogDay m_loadedDay;
    CLogDayVersion m_loadedVersion;
    std::vector<CStep> m_undoSteps;
    std::vector<CStep> m_redoSteps;
    Listener m_listener;
};
