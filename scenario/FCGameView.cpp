/*
 * Child window that holds the game. On creation it builds an FCOasys host, applies the start
 * settings to it and starts the scenario. Afterwards, on the main thread, it paints the host's
 * picture, passes clicks up to the top-level window and answers the host's user and application
 * messages. When the host reports the end of the scenario, it records whether the scenario failed
 * and posts WM_CLOSE to the main window; the destructor deletes the host.
 */
#include "scenario/FCGameView.h"

#include "foundation/FCMessageCatalog.h"
#include "platform/dialogs/MessageBox.h"
#include "scenario/FCOasys.h"
#include "scenario/UxViewLayout.h"
#include "surface/FCVSurface24.h"

#include <algorithm>

namespace {

constexpr int smallestStackKb = 2048;
constexpr int largestStackKb = 32768;

} // namespace

FCGameView::FCGameView(HWND mainWindow, const UxGameStart& start)
    : FCChildWindow(mainWindow, 0, 0, start.width, start.height), m_mainWindow(mainWindow),
      m_start(start) {}

FCGameView::~FCGameView() {
    delete m_host;
    m_host = nullptr;
}

int FCGameView::kind() const {
    return 4;
}
UINT FCGameView::classStyle() {
    return CS_BYTEALIGNCLIENT;
}
HBRUSH FCGameView::background() {
    return nullptr;
}
const char* FCGameView::className() {
    return "FCGameView";
}

void FCGameView::onCreated() {
    startGame();
}

void FCGameView::startGame() {
    m_host = new FCOasys(m_handle);
    // The size is given in KB and passed in bytes, clamped to 2048–32768 KB: 100 becomes 2048 KB,
    // which is 2,097,152 bytes, and 40000 becomes 32768 KB.
    m_host->setStackSize(std::clamp(m_start.stackKb, smallestStackKb, largestStackKb) * 1024);
    if (m_start.noAbortCheck) {
        // An empty confirmation text makes the host's forceExit skip the question.
        m_host->setConfirmationText("");
    }
    // Load throws when the module cannot be loaded, so none of the settings below and no start
    // happen after such a failure.
    m_host->load(m_start.scenarioModule);
    m_host->setMainWindow(m_mainWindow);
    m_host->setResizeMode(m_start.resizeMode);
    m_host->setGameSize(m_start.width, m_start.height, m_start.gameRect);
    m_host->setHostFlags(m_start.hostFlags);
    FCString entry(m_start.entry);
    // Editor mode also drops the confirmation and replaces the entry: mode 2 runs "layouter", and
    // any other nonzero mode runs "_posit".
    if (m_start.editorMode) {
        m_host->setConfirmationText("");
        m_host->setEditorMode(m_start.editorMode);
        entry = m_start.editorMode == 2 ? "layouter" : "_posit";
    }
    m_host->setInitArgument(m_start.userFolder);
    m_host->start(entry);
}

LRESULT FCGameView::onEraseBkgnd(WPARAM, LPARAM) {
    return 0;
}

LRESULT FCGameView::onSize(WPARAM wParam, LPARAM lParam) {
    // Minimised and other size notifications change nothing.
    if (wParam != SIZE_RESTORED && wParam != SIZE_MAXIMIZED) {
        return 0;
    }
    if (m_start.layout) {
        m_start.layout->layoutView(LOWORD(lParam), HIWORD(lParam));
    }
    // The settle timer goes to the main window, not to this view.
    platform::setTimer(m_mainWindow, UxViewLayout::settleTimer, UxViewLayout::settleDelayMs,
                       nullptr);
    return 0;
}

void FCGameView::onPaint(PAINTSTRUCT& paint) {
    const std::shared_ptr<const FCVSurface24> picture = m_host ? m_host->picture() : nullptr;
    if (!picture) {
        return;
    }
    // Only the part of the clip that lies inside the picture is copied. A clip 800 wide over a
    // picture 640 wide copies columns 0–639, and a clip that starts right of the picture copies
    // nothing.
    platform::drawPixels(paint.hdc, [&picture](const platform::PixelAccess& pixels) {
        const RECT& clip = pixels.clip;
        const int right = std::min<int>(clip.right, picture->width());
        const int bottom = std::min<int>(clip.bottom, picture->height());
        for (int y = clip.top; y < bottom && clip.left < right; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(picture->row(y));
            std::copy(row + clip.left, row + right, pixels.at(clip.left, y));
        }
    });
}

LRESULT FCGameView::onLButtonDown(WPARAM wParam, LPARAM lParam) {
    // The short casts keep points left of or above the view negative. The point then goes through
    // screen coordinates into the top-level window's client coordinates, and is sent as that
    // window's own click.
    POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
    const HWND top = topLevel();
    platform::clientToScreen(m_handle, &point);
    platform::screenToClient(top, &point);
    return platform::sendMessage(top, WM_LBUTTONDOWN, wParam,
                                 LPARAM(MAKELONG(WORD(point.x), WORD(point.y))));
}

LRESULT FCGameView::onUser(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case maximiseMessage:
        platform::postMessage(m_mainWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return 0;
    case restoreMessage:
        platform::postMessage(topLevel(), WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
    // wParam and lParam are the sender's int pointers, and a null one is skipped. The answers are
    // the zoomed state and the outer width of the main window.
    case windowStateMessage: {
        RECT rect{};
        platform::getWindowRect(m_mainWindow, &rect);
        if (auto* flag = reinterpret_cast<int*>(wParam)) {
            *flag = platform::isZoomed(m_mainWindow) ? 1 : 0;
        }
        if (auto* width = reinterpret_cast<int*>(lParam)) {
            *width = rect.right - rect.left;
        }
        return 0;
    }
    case windowQueryMessage:
        // This query always answers 0.
        if (auto* result = reinterpret_cast<int*>(wParam)) {
            *result = 0;
        }
        return 0;
    case placementMessage:
        return platform::sendMessage(m_mainWindow, mainPlacementMessage, placementKey, lParam);
    case FCOasys::scenarioEndedMessage:
        scenarioEnded();
        return 0;
    default:
        return FCChildWindow::onUser(message, wParam, lParam);
    }
}

void FCGameView::scenarioEnded() {
    if (m_host) {
        // A game the player ended by the close box has not failed.
        m_gameFailed = m_host->waitForScenario() != 0 && !m_host->isAborted();
    }
    // The close is posted, not sent, so the main window closes only after this handler has
    // returned.
    platform::postMessage(m_mainWindow, WM_CLOSE, 0, 0);
}

LRESULT FCGameView::onApp(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == FCOasys::confirmExitMessage) {
        // Any other wParam answers 0, so only a message that carries the guard is answered with
        // the player's choice.
        return wParam == FCOasys::confirmationGuard ? confirmExit() : 0;
    }
    return FCChildWindow::onApp(message, wParam, lParam);
}

int FCGameView::confirmExit() {
    FCString text = catalogText(m_start.editorMode ? editorExitText : gameExitText);
    // When the catalogue has no text for this mode, the host's confirmation text is used as the
    // question.
    if (text.length() == 0 && m_host) {
        text = m_host->confirmationText();
    }
    const FCString caption = catalogText(exitCaption);
    const int answer = platform::messageBox(m_mainWindow, text, caption,
                                            MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
    // Every answer other than IDYES counts as IDNO.
    return answer == IDYES ? IDYES : IDNO;
}
