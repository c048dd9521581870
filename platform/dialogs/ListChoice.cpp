/*
 * chooseFromList takes the headless path when the backend is headless and the SDL2 choice box
 * otherwise. listAsText measures each column's widest cell in UTF-8 characters and lays out the
 * header and the rows through lineOf. The desktop path shows that table above one button per row,
 * each labelled with the row's first two cells.
 */
#include "platform/dialogs/ListChoice.h"

#include "platform/Backend.h"
#include "platform/dialogs/sdl/SdlChoiceBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Characters, not bytes, decide the padding of UTF-8 cells.
std::size_t characterCount(const std::string& text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts each byte that is not a continuation byte (10xxxxxx), so the two bytes of "é"
        // count as one.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string lineOf(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        line += cells[i];
        // The last cell gets no padding, so lines end without spaces. With widths {4, 2}, the
        // cells {"ab", "x"} give "ab", then 4 − 2 + 2 = 4 spaces, then "x".
        if (i + 1 < cells.size())
            line += std::string(widths[i] - characterCount(cells[i]) + 2, ' ');
    }
    return line + "\n";
}

int chooseOnDesktop(const ListChoice& choice) {
    std::vector<std::string> labels;
    for (const auto& row : choice.rows)
        labels.push_back(row.size() > 1 ? row[0] + ": " + row[1] : row.empty() ? "" : row[0]);
    const int answer =
        showSdlChoiceBox(choice.caption, choice.text + "\n\n" + listAsText(choice), labels);
    // The box gives -1 for Cancel or when it cannot be shown, so the desktop path never returns
    // LIST_NO_SELECTION.
    return answer < 0 ? LIST_CANCELLED : answer;
}

int chooseHeadless(const ListChoice& choice) {
    const char* setting = std::getenv("LUMIVEX_LIST_ANSWER");
    const std::string wanted = setting ? setting : "";
    int answer = wanted == "ok" ? LIST_NO_SELECTION : LIST_CANCELLED;
    for (std::size_t i = 0; i < choice.rows.size(); ++i)
        if (!choice.rows[i].empty() && choice.rows[i][0] == wanted)
            answer = int(i);
    std::fprintf(stderr, "listbox: caption=\"%s\" rows=%zu answer=%s\n", choice.caption.c_str(),
                 choice.rows.size(),
                 answer >= 0                   ? wanted.c_str()
                 : answer == LIST_NO_SELECTION ? "ok"
                                               : "cancel");
    return answer;
}

} // namespace

int chooseFromList(const ListChoice& choice) {
    return isHeadless() ? chooseHeadless(choice) : chooseOnDesktop(choice);
}

std::string listAsText(const ListChoice& choice) {
    std::vector<std::size_t> widths;
    // Widths start from the column names, so no column is narrower than its name. Cells beyond the
    // number of columns are left out of the text.
    for (const std::string& column : choice.columns)
        widths.push_back(characterCount(column));
    for (const auto& row : choice.rows)
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], characterCount(row[i]));
    std::string text = lineOf(choice.columns, widths);
    for (const auto& row : choice.rows)
        text += lineOf(row, widths);
    return text;
}

} // namespace platform
