// Message boxes without a display: never blocks. Each box takes the next
// queued answer; the queue starts with LUMIVEX_DIALOG_ANSWERS (a comma-separated
// list of answer names such as "retry,cancel,yes" or ID numbers) and tests may
// add to it. With nothing queued the box takes the answer that ends it without
// going on: Cancel where there is a Cancel button, No for Yes/No, Abort for
// Abort/Retry/Ignore, OK for OK alone. Each box writes a transcript line in
// UTF-8 to standard error and is kept in memory (the last transcriptLimit).
#pragma once

#include "platform/dialogs/MessageBox.h"

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DialogRecord {
    std::string caption; // UTF-8
    std::string text;    // UTF-8
    UINT flags;
    int answer;
};

class HeadlessDialogs : public DialogBackend {
public:
    static constexpr size_t transcriptLimit = 64;

    static HeadlessDialogs& instance();

    int messageBox(HWND owner, const std::string& textUtf8, const std::string& captionUtf8,
                   UINT flags) override;

    void queueAnswer(int answer);
    void clearAnswers();
    std::vector<DialogRecord> transcript() const;
    void clearTranscript();

    // The answer of a box of this type when nothing is queued.
    static int cancellingAnswer(UINT flags);
    // "ok", "cancel", "abort", "retry", "ignore", "yes", "no", "tryagain",
    // "continue" (any case) or a number; 0 for anything else.
    static int parseAnswer(std::string_view name);
    // The answers of a comma-separated list; unknown names are left out.
    static std::vector<int> parseAnswerList(std::string_view list);
    static const char* answerName(int answer);

private:
    HeadlessDialogs();
    int takeAnswer(UINT flags);

    mutable std::mutex m_lock;
    std::deque<int> m_answers;
    std::deque<DialogRecord> m_transcript;
};

} // namespace platform
