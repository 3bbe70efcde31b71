/*
 * Turns the result of a database check into table rows. setCheck flattens the invalid cheats and
 * the lint findings into one list, over which stand two lists of indices: the sorted order, then
 * the part of it that passes the kind filter, which the view sees as rows. A new check or sort
 * column rebuilds both in that order; a new filter rebuilds only the second. Each change runs
 * inside a model reset, so a view's old indexes do not outlive it.
 */
#include "window/health/check_findings_model.h"

#include "base/text_case.h"
#include "window/widgets/result_table.h"

#include <algorithm>
#include <numeric>

namespace kiv {

namespace {

constexpr std::string_view kInvalidName = "invalid";

} // namespace

// One more than the lint's rules, as kind 0 is the invalid cheat.
int CheckFindingsModel::kindCount() {
    return static_cast<int>(lintRules().size()) + 1;
}

// Kind 0 is tested first, so that kind - 1 cannot fall below the first rule; kind 1 reads rule 0.
bool CheckFindingsModel::kindChecked(int kind, bool withDat) {
    return kind == kInvalidCheat || withDat || !lintRules()[static_cast<std::size_t>(kind - 1)].needsDat;
}

std::string_view CheckFindingsModel::kindName(int kind) {
    return kind == kInvalidCheat ? kInvalidName : lintRuleName(static_cast<LintRule>(kind - 1));
}

void CheckFindingsModel::setCheck(DatabaseCheck check) {
    beginResetModel();
    findings_.clear();
    findings_.reserve(check.cheats.invalid.size() + check.lint.findings.size());
    for (InvalidCheat& cheat : check.cheats.invalid) {
        findings_.push_back(
            {kInvalidCheat, std::move(cheat.key), std::move(cheat.listedName), std::move(cheat.message)});
    }
    for (LintFinding& finding : check.lint.findings) {
        // Rule 0 becomes kind 1, which leaves 0 to the invalid cheats; kindName takes the one off
        // again.
        findings_.push_back({static_cast<int>(finding.rule) + 1, std::move(finding.key), std::move(finding.listedName),
                             std::move(finding.detail), finding.gameRow, finding.cheatRow});
    }
    // Counted over the whole report, so the counts do not follow the filter.
    std::fill(counts_.begin(), counts_.end(), 0);
    for (const Finding& finding : findings_) {
        ++counts_[static_cast<std::size_t>(finding.kind)];
    }
    orderFindings();
    filterFindings();
    endResetModel();
}

void CheckFindingsModel::setKindFilter(std::optional<int> kind) {
    beginResetModel();
    filter_ = kind;
    filterFindings();
    endResetModel();
}

void CheckFindingsModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    sortColumn_ = column;
    sortOrder_ = order;
    orderFindings();
    filterFindings();
    endResetModel();
}

void CheckFindingsModel::orderFindings() {
    sorted_.resize(findings_.size());
    std::iota(sorted_.begin(), sorted_.end(), std::size_t{0});
    if (sortColumn_ < 0 || sortColumn_ >= ColumnCount) {
        return;
    }
    // Compared in lower case, as far as a cell shows them; made once, so that each comparison is a plain
    // comparison of bytes.
    std::vector<std::string> keys(findings_.size());
    // The keys are indexed by finding, not by sorted place, since the sort compares the indices it
    // moves.
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        keys[i] = toLower(textOf(findings_[i], sortColumn_).substr(0, kShownBytes));
    }
    // Stable, so that equal texts keep the order of the report in both directions.
    const bool ascending = sortOrder_ == Qt::AscendingOrder;
    // Descending swaps the operands; negating the result would put equal keys before each other,
    // which the sort does not allow.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](std::size_t a, std::size_t b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
}

// Reads sorted_, so after a change of findings or order it must run after orderFindings.
void CheckFindingsModel::filterFindings() {
    shown_.clear();
    if (!filter_) {
        shown_ = sorted_;
        return;
    }
    std::copy_if(sorted_.begin(), sorted_.end(), std::back_inserter(shown_),
                 [&](std::size_t finding) { return findings_[finding].kind == *filter_; });
}

int CheckFindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int CheckFindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CheckFindingsModel::data(const QModelIndex& index, int role) const {
    if (!isCellRole(role) || !index.isValid()) {
        return {};
    }
    return resultCellText(textOf(at(index.row()), index.column()));
}

QVariant CheckFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static constexpr const char* kTitles[ColumnCount] = {"Rule", "Game", "Cheat", "Detail"};
    return resultColumnTitle(kTitles, section, orientation, role);
}

// For the last three columns the text points into the finding, so it lasts only until findings_
// changes.
std::string_view CheckFindingsModel::textOf(const Finding& finding, int column) {
    switch (column) {
    case RuleColumn:
        return kindName(finding.kind);
    case GameColumn:
        return finding.key;
    case CheatColumn:
        return finding.listedName;
    default:
        return finding.detail;
    }
}

} // namespace kiv
