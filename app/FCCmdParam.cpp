/*
 * Splits a command line into switch and argument tokens, then reads the known switches out of
 * them. parse fills the token list that switches later walks, so switches sees only what the last
 * parse produced. The constructor that takes a line parses it at once, with switch words left in
 * their case.
 */
#include "app/FCCmdParam.h"

#include <cctype>
#include <cstring>

namespace {

const char* skipBlanks(const char* p) {
    return p + std::strspn(p, " \t");
}
const char* wordEnd(const char* p) {
    return p + std::strcspn(p, " \t");
}

FCIdString token(const char* from, const char* to, int id) {
    FCString text;
    text.append(from, int(to - from));
    return FCIdString(text, id);
}

} // namespace

FCCmdParam::FCCmdParam() = default;

FCCmdParam::FCCmdParam(const char* commandLine) {
    parse(commandLine);
}

FCCmdParam::~FCCmdParam() = default;

void FCCmdParam::parse(const char* commandLine, bool lowerCaseSwitches) {
    m_tokens.clear();
    // A null line counts as empty. Blanks between tokens are skipped, so several blanks make no
    // empty tokens.
    for (const char* p = skipBlanks(commandLine ? commandLine : ""); *p; p = skipBlanks(p)) {
        if (*p == '"') {
            const char* close = std::strchr(p + 1, '"');
            // An unclosed quote ends parsing. The tokens before it are kept and the rest of the
            // line is dropped.
            if (!close) {
                return;
            }
            m_tokens.push_back(token(p + 1, close, argumentToken));
            // p moves just past the closing quote, so "a b"c gives the two tokens a b and c.
            p = close + 1;
        } else if (*p == '/') {
            // A lone "/" gives an empty switch word, which switches() then matches to no letter.
            const char* end = wordEnd(p + 1);
            m_tokens.push_back(token(p + 1, end, switchToken));
            if (lowerCaseSwitches) {
                m_tokens.back().toLower();
            }
            p = end;
        } else {
            const char* end = wordEnd(p);
            m_tokens.push_back(token(p, end, argumentToken));
            p = end;
        }
    }
}

UxCommandSwitches FCCmdParam::switches() const {
    UxCommandSwitches result;
    const FCString* firstBare = nullptr;
    bool targetNamed = false;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].id() != switchToken) {
            // Only the first bare argument is kept. Arguments that a switch consumes are skipped
            // by ++i below and never count as bare.
            firstBare = firstBare ? firstBare : &m_tokens[i];
            continue;
        }
        // A switch that is the last token has no argument and is ignored.
        if (i + 1 == m_tokens.size()) {
            break;
        }
        const FCIdString& argument = m_tokens[++i];
        switch (std::toupper(static_cast<unsigned char>(*m_tokens[i - 1].text()))) {
        case 'E':
            // Only the low 4 bits are kept: "/E 18" gives 18 & 0xF = 2.
            result.editorMode = argument.toInt() & 0xF;
            break;
        case 'P':
            result.editorKind = argument.toInt() & 0xF;
            break;
        case 'C':
            result.editorTarget = argument;
            targetNamed = true;
            break;
        case 'U':
            result.userFolder = argument;
            break;
        }
    }
    // A /C anywhere wins over the first bare argument, whichever comes first.
    if (!targetNamed && firstBare) {
        result.editorTarget = *firstBare;
    }
    return result;
}
