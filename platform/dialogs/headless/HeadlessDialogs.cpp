/*
 * The singleton fills its answer queue from LUMIVEX_DIALOG_ANSWERS when first used. Each
 * messageBox then takes the front answer, or the cancelling answer for its button type, writes a
 * quoted transcript line to standard error and keeps a record in a bounded deque. One mutex guards
 * the queue and the records, so boxes from several threads take answers and are recorded in one
 * order. parseAnswer and answerName read the same table in opposite directions.
 */
#include "platform/dialogs/headless/HeadlessDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace platform {

namespace {

struct AnswerName {
    int answer;
    const char* name;
};

// The names are lower case; parseAnswer compares them without regard to case, and answerName
// returns these same forms.
constexpr AnswerName answerNames[] = {
    {IDOK, "ok"},       {IDCANCEL, "cancel"},     {IDABORT, "abort"},
    {IDRETRY, "retry"}, {IDIGNORE, "ignore"},     {IDYES, "yes"},
    {IDNO, "no"},       {IDTRYAGAIN, "tryagain"}, {IDCONTINUE, "continue"},
};

// Escapes line breaks, quotes and backslashes so that each record stays on one line: say "hi"
// becomes "say \"hi\"". Other control characters pass unchanged.
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (char c : text) {
        if (c == '\n') {
            result += "\\n";
        } else if (c == '\r') {
            result += "\\r";
        } else {
            if (c == '"' || c == '\\') {
                result += '\\';
            }
            result += c;
        }
    }
    return result + "\"";
}

void writeTranscriptLine(const DialogRecord& record) {
    char flags[16];
    // Five hex digits with leading zeros, so flags 0x24 print as 0x00024.
    std::snprintf(flags, sizeof flags, "0x%05X", record.flags);
    std::string line = "messagebox: caption=" + quoted(record.caption) +
                       " text=" + quoted(record.text) + " flags=" + flags +
                       " answer=" + HeadlessDialogs::answerName(record.answer) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

HeadlessDialogs& HeadlessDialogs::instance() {
    // Built on the first call, so the environment variable is read then and not at process start.
    static HeadlessDialogs dialogs;
    return dialogs;
}

HeadlessDialogs::HeadlessDialogs() {
    const char* setting = std::getenv("LUMIVEX_DIALOG_ANSWERS");
    std::vector<int> answers = parseAnswerList(setting ? setting : "");
    m_answers.assign(answers.begin(), answers.end());
}

int HeadlessDialogs::messageBox(HWND, const std::string& textUtf8, const std::string& captionUtf8,
                                UINT flags) {
    std::lock_guard guard(m_lock);
    // The answer is taken under the lock, so two boxes shown at once never take the same queued
    // answer.
    DialogRecord record{captionUtf8, textUtf8, flags, takeAnswer(flags)};
    writeTranscriptLine(record);
    m_transcript.push_back(record);
    // Keeps at most transcriptLimit (64) records, so the 65th box drops the oldest. Every box
    // still writes its line to standard error.
    if (m_transcript.size() > transcriptLimit) {
        m_transcript.pop_front();
    }
    return record.answer;
}

void HeadlessDialogs::queueAnswer(int answer) {
    std::lock_guard guard(m_lock);
    m_answers.push_back(answer);
}

void HeadlessDialogs::clearAnswers() {
    std::lock_guard guard(m_lock);
    m_answers.clear();
}

std::vector<DialogRecord> HeadlessDialogs::transcript() const {
    std::lock_guard guard(m_lock);
    return {m_transcript.begin(), m_transcript.end()};
}

void HeadlessDialogs::clearTranscript() {
    std::lock_guard guard(m_lock);
    m_transcript.clear();
}

int HeadlessDialogs::cancellingAnswer(UINT flags) {
    // Only the type bits count; the icon and default-button bits are ignored. OK/Cancel,
    // Yes/No/Cancel, Retry/Cancel and any other type get IDCANCEL.
    switch (flags & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

int HeadlessDialogs::parseAnswer(std::string_view name) {
    while (!name.empty() && name.front() == ' ') {
        name.remove_prefix(1);
    }
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    for (const AnswerName& known : answerNames) {
        if (name.size() == std::char_traits<char>::length(known.name) &&
            strncasecmp(name.data(), known.name, name.size()) == 0) {
            return known.answer;
        }
    }
    int number = 0;
    for (char c : name) {
        // The check comes before each digit is added. So "1001" is accepted, while "10010" gives 0
        // because the number already exceeds 1000 at its last digit. An empty or all-space entry
        // also gives 0.
        if (c < '0' || c > '9' || number > 1000) {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

std::vector<int> HeadlessDialogs::parseAnswerList(std::string_view list) {
    std::vector<int> answers;
    while (!list.empty()) {
        size_t comma = list.find(',');
        // A 0 means unknown and is left out, so "retry,,bogus,yes" yields IDRETRY, then IDYES; an
        // explicit "0" is left out too.
        if (int answer = parseAnswer(list.substr(0, comma))) {
            answers.push_back(answer);
        }
        // After the last comma the rest is empty, which ends the loop.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return answers;
}

const char* HeadlessDialogs::answerName(int answer) {
    for (const AnswerName& known : answerNames) {
        if (known.answer == answer) {
            return known.name;
        }
    }
    return "other";
}

int HeadlessDialogs::takeAnswer(UINT flags) {
    // A queued answer is returned as it is, even when the box has no such button.
    if (m_answers.empty()) {
        return cancellingAnswer(flags);
    }
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace platform
