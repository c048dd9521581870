// A modal choice of one row of a table, as a list-view dialog with OK and
// Cancel asks it. The desktop shows the table as text with one button per
// row; headless, LUMIVEX_LIST_ANSWER names the row by its first cell ("ok"
// is OK without a selection; unset or unknown is Cancel) and a transcript
// line goes to standard error. Texts are UTF-8.
#pragma once

#include <string>
#include <vector>

namespace platform {

constexpr int LIST_CANCELLED = -1;
constexpr int LIST_NO_SELECTION = -2;

struct ListChoice {
    std::string caption;
    std::string text;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// The index of the chosen row, LIST_NO_SELECTION or LIST_CANCELLED.
int chooseFromList(const ListChoice& choice);

// The table as lines of text: a header of the column names, then one line
// per row, cells padded to their column's widest.
std::string listAsText(const ListChoice& choice);

} // namespace platform
