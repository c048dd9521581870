/*
 * Runs start-up in a fixed order: command line, then settings, then language, so that the editor
 * mode is known when the class name and title are chosen. The single-instance claim comes before
 * any window, and the main window gets the settings before it is created, because its creation
 * starts the game. IME mode and screen saver are changed around the message loop and put back
 * after it, and every escaped exception becomes a line on standard error and failureExitCode.
 */
#include "app/main/UxStartup.h"

#include "app/FCCmdParam.h"
#include "app/FCIniFile.h"
#include "app/UxSystemFlags.h"
#include "app/main/FCMainWindow.h"
#include "app/main/UxUserFolderAccess.h"
#include "app/main/UxVersionString.h"
#include "foundation/Diagnostic.h"
#include "foundation/FCMessageCatalog.h"
#include "foundation/UxLanguage.h"
#include "platform/Backend.h"
#include "platform/text/CodePage.h"
#include "surface/image/UxImageReader.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr const char* settingsFile = "Lumivex.ini";
constexpr const char* catalogueName = "Lumivex";

void reportFailure(const char* place, const char* message) {
    std::fprintf(stderr, "lumivex: %s: %s\n", platform::toUtf8(place ? place : "").c_str(),
                 platform::toUtf8(message ? message : "").c_str());
}

// Reports the exception being handled, at place when it carries none.
int reportEscapedFailure(const char* place) {
    try {
        // Rethrows the exception in flight, so this may be called only from inside a catch
        // handler; a Diagnostic brings its own place.
        throw;
    } catch (Diagnostic& failure) {
        reportFailure(failure.place(), failure.message());
    } catch (const std::exception& failure) {
        reportFailure(place, failure.what());
    } catch (...) {
        reportFailure(place, "unknown exception");
    }
    return UxStartup::failureExitCode;
}

} // namespace

UxStartup::UxStartup(HINSTANCE instance, const char* commandLine, int showCommand)
    : m_instance(instance), m_commandLine(commandLine ? commandLine : ""),
      m_showCommand(showCommand) {}

UxStartup::~UxStartup() {
    // Cleared first, so that a request from a later copy arriving during teardown posts nothing.
    m_frontWindow = nullptr;
    m_mainWindow.reset();
}

// Whatever escapes start-up or the game (not only a Diagnostic) ends the
// process in order, with a line on standard error.
int UxStartup::run() {
    try {
        return start();
    } catch (...) {
        return reportEscapedFailure("WinMain");
    }
}

int UxStartup::start() {
    // Cleared first, because readCommandLine and readSettings write only their own bits and
    // fields.
    systemFlags = 0;
    // Every system this runs on counts as a current one: the write test of
    // the user folder is always made.
    UxSystemFlags::set(UxSystemFlags::vistaBit, true);
    readCommandLine();
    readSettings();
    chooseLanguage();
    m_version = UxVersionString::make(m_settings.version);
    // Another running copy is not a failure: the process ends with 0.
    if (!holdSingleInstance()) {
        return 0;
    }
    m_mainWindow = std::make_unique<FCMainWindow>(m_instance, m_commandLine, m_showCommand,
                                                  m_settings.userFolder);
    // Both steps precede create below, since the game starts during creation and reads what
    // applySettings stored.
    m_mainWindow->loadLanguageModule(m_language.module);
    m_mainWindow->applySettings(m_settings, m_windowClassName, m_title);
    if (!UxUserFolderAccess::prepare(m_mainWindow->userFolder(), m_systemDataName,
                                     UxSystemFlags::has(UxSystemFlags::quietBit))) {
        FCString why(m_mainWindow->userFolder());
        why.append(" cannot be used; the game does not start");
        reportFailure("user folder", why);
        return failureExitCode;
    }
    // Reading the monitors also opens the desktop, which the screen saver
    // needs below.
    m_mainWindow->recordMonitors();
    if (!createMainWindow()) {
        return failureExitCode;
    }
    inhibitScreenSaver();
    m_imeControl.apply(UxSystemFlags::imeMode());
    const int code = runLoop();
    m_imeControl.restore();
    restoreScreenSaver();
    // Example: a loop ending with 0 after a game that failed still gives failureExitCode.
    return code != 0 || m_mainWindow->gameFailed() ? failureExitCode : 0;
}

void UxStartup::readCommandLine() {
    const UxCommandSwitches switches = FCCmdParam(m_commandLine).switches();
    // setField cuts the value to the field: an editor mode of 17 is stored as 1.
    UxSystemFlags::setField(UxSystemFlags::editorModeMask, switches.editorMode);
    UxSystemFlags::setField(UxSystemFlags::editorKindMask, switches.editorKind);
}

void UxStartup::readSettings() {
    FCIniFile file;
    file.open(settingsFile);
    m_settings.read(file);
    file.close();
    UxSystemFlags::set(UxSystemFlags::windowConfigDialogBit, m_settings.windowConfigDialog != 0);
    // Only exactly 1 is quiet; 2 counts as not quiet.
    UxSystemFlags::set(UxSystemFlags::quietBit, m_settings.quiet == 1);
    UxSystemFlags::set(UxSystemFlags::rememberMaximisedBit, m_settings.remembersMaximised());
    UxSystemFlags::set(UxSystemFlags::noAbortCheckBit, m_settings.skipsAbortCheck());
    UxSystemFlags::set(UxSystemFlags::resizableBit, m_settings.resize != 0);
    UxSystemFlags::setField(UxSystemFlags::resizeModeMask,
                            m_settings.resizeMode > 0 ? m_settings.resizeMode : 0);
    // The field has two bits: an imeControl of 5 becomes mode 1.
    UxSystemFlags::setField(UxSystemFlags::imeModeMask, m_settings.imeControl);
    if (m_settings.plugInFolder.length()) {
        UxImageReader::setPlugInFolder(m_settings.plugInFolder.text());
    }
    const bool editor = UxSystemFlags::isEditorMode();
    m_windowClassName = m_settings.className;
    if (editor) {
        m_windowClassName.append("EDIT");
    }
    // Example: CLASS "GAME" in editor mode gives window class GAMEEDIT.wndclass and data file
    // GAMEEDIT.system.dat.
    m_systemDataName = m_windowClassName;
    m_systemDataName.append(".system.dat");
    m_windowClassName.append(".wndclass");
    m_title = editor ? FCString("LAYOUT EDITOR") : m_settings.title;
}

void UxStartup::chooseLanguage() {
    m_language = UxLanguageChoice::parse(m_settings.language);
    // The code is set before the catalogue is loaded with languageCodePage().
    setLanguage(m_language.code);
    loadMessageCatalog(languageCodePage(), catalogueName);
}

// The single-instance name is CLASS as the settings give it, with "EDIT" in
// editor mode, so that a game and its editor preview run side by side.
bool UxStartup::holdSingleInstance() {
    FCString name(m_settings.className);
    if (UxSystemFlags::isEditorMode()) {
        name.append("EDIT");
    }
    const auto claim =
        m_singleInstance.acquire(name, UxSystemFlags::editorKind() != 0, [this](bool editor) {
            // Runs on the single-instance thread, so it only posts messages to the window's own
            // thread.
            const HWND window = m_frontWindow;
            // Requests that come before the window exists are dropped.
            if (!window) {
                return;
            }
            platform::postMessage(window, FCMainWindow::linkServiceMessage,
                                  FCMainWindow::bringToFrontCommand, 0);
            if (editor) {
                // Posted after bring-to-front, so the window comes forward before it takes the
                // scene name.
                platform::postMessage(window, FCMainWindow::linkServiceMessage,
                                      FCMainWindow::takeSceneNameCommand, 0);
            }
        });
    const std::string shownName = platform::toUtf8(name.text());
    if (claim == UxSingleInstance::Claim::otherCopyRuns) {
        std::fprintf(stderr,
                     "lumivex: this game (CLASS \"%s\") is already running; it was asked to "
                     "come to the front\n",
                     shownName.c_str());
        return false;
    }
    if (claim == UxSingleInstance::Claim::unchecked) {
        std::fprintf(stderr,
                     "lumivex: no folder of this user alone for the single-instance lock "
                     "(XDG_RUNTIME_DIR/lumivex or /tmp/lumivex-UID); a second copy of \"%s\" "
                     "would not be noticed\n",
                     shownName.c_str());
    }
    return true;
}

// A game that cannot start (its scenario module is missing) has said why;
// the process then ends without a game.
bool UxStartup::createMainWindow() {
    try {
        // Exceptions other than Diagnostic pass on to run.
        if (!m_mainWindow->create()) {
            reportFailure("FCMainWindow - create", "the main window cannot be created");
            return false;
        }
    } catch (Diagnostic& failure) {
        reportFailure(failure.place(), failure.message());
        return false;
    }
    m_frontWindow = m_mainWindow->handle();
    return true;
}

int UxStartup::runLoop() {
    try {
        return m_mainWindow->run();
    } catch (...) {
        // Caught here rather than in run, so start still restores the IME and the screen saver
        // afterwards.
        return reportEscapedFailure("FCAppWindow - run");
    }
}

void UxStartup::inhibitScreenSaver() {
    // Headless or without SDL video there is nothing to inhibit, and nothing is recorded for
    // restoring.
    if (platform::isHeadless() || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    // Recorded so that the restore turns the saver on only when it was on before.
    m_screenSaverWasOn = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    SDL_DisableScreenSaver();
}

void UxStartup::restoreScreenSaver() {
    if (m_screenSaverWasOn) {
        SDL_EnableScreenSaver();
    }
}
