/*
 * Runs a game on the scenario thread. run makes a protocol on the thread's stack, and play makes
 * the resident module and the scenario and runs the entry chain under guarded. guarded turns any
 * exception into a shown message. Each chained function names its successor entry and module in
 * the scenario, and nextFunction resolves that name through the host. Lifecycle entries follow,
 * then cleanUp always runs.
 */
#include "scenario/UxEntryProtocol.h"

#include "foundation/Diagnostic.h"
#include "platform/system/MessageQueue.h"
#include "platform/window/Window.h"
#include "scenario/FCDll.h"
#include "scenario/FCOasys.h"
#include "scenario/FCScenario.h"

#include <exception>
#include <functional>

namespace {

constexpr unsigned errorExitCode = 256;
constexpr const char* defaultResident = "resident.dll";

// Failures that are not Diagnostics (a module's own exceptions) end the game
// the same way, with their text shown once.
void showForeignFailure(HWND owner, const char* what) {
    Diagnostic("FCOasys - scenario", what ? what : "不明な例外が発生しました").show(owner);
}

// Shows the exception being handled, whatever its type.
void showCurrentFailure(HWND owner) {
    // Rethrowing the exception being handled lets the catch clauses pick its type; this only works
    // when called from inside a handler, as guarded does.
    try {
        throw;
    } catch (Diagnostic& failure) {
        failure.show(owner);
    } catch (const std::exception& failure) {
        showForeignFailure(owner, failure.what());
    } catch (...) {
        showForeignFailure(owner, nullptr);
    }
}

// Runs call; a failure runs beforeShowing, then shows itself. False after
// a failure.
template <typename Call>
bool guarded(HWND owner, Call call, const std::function<void()>& beforeShowing = {}) {
    try {
        call();
        return true;
    } catch (...) {
        if (beforeShowing) {
            beforeShowing();
        }
        showCurrentFailure(owner);
    }
    return false;
}

} // namespace

UxEntryProtocol::UxEntryProtocol(FCOasys& host) : m_host(host) {}

UxEntryProtocol::~UxEntryProtocol() = default;

unsigned UxEntryProtocol::run(void* host) {
    // The host's own thread argument is the FCOasys; cleanUp runs whatever play returns.
    UxEntryProtocol protocol(*static_cast<FCOasys*>(host));
    const bool failed = protocol.play();
    protocol.cleanUp();
    return failed ? errorExitCode : 0;
}

bool UxEntryProtocol::play() {
    const HWND owner = m_host.hostWindow();
    // If the module holder or scenario cannot be made, play reports an error without running
    // anything; cleanUp still resets both pointers and posts the end message.
    const bool made = guarded(owner, [this] {
        m_resident = std::make_unique<FCDll>();
        m_scenario = std::make_unique<FCScenario>(&m_host);
        m_scenario->setResidentModule(m_resident.get());
    });
    if (!made) {
        return true;
    }
    const FCString& residentName = m_host.residentModuleName();
    m_resident->load(residentName.length() ? residentName.text() : defaultResident, 0);
    // The input of the ending game is shut off before the error's box, so
    // that nothing typed at the box reaches the game.
    const bool failed = !guarded(
        owner, [this] { runChain(); }, [this] { endChain(); });
    if (failed) {
        callLifecycle("EXCEPTION_ENTRY");
    }
    callLifecycle("EXIT_ENTRY");
    m_host.setEnding(false);
    return failed;
}

void UxEntryProtocol::runChain() {
    if (auto init = reinterpret_cast<InitEntry>(m_resident->procAddress("INIT_ENTRY"))) {
        const FCString& argument = m_host.initArgument();
        init(m_scenario.get(), argument.length() ? argument.text() : nullptr, 0, 0, 0);
    }
    // Seeding the fields with the host's module and entry means an entry function that changes
    // nothing is called again; the chain ends only when some entry sets an empty entry name.
    m_scenario->setNextModule(m_host.module().fileName());
    m_scenario->setNextEntry(m_host.entryName());
    auto function = reinterpret_cast<ChainedEntry>(m_host.module().procAddress(m_host.entryName()));
    while (function) {
        function(m_scenario.get());
        // Quit is checked only after a function returns, so the running entry always completes,
        // but no further one starts.
        function = nextFunction();
        if (quitRequested()) {
            break;
        }
    }
    // On an exception this line is skipped; guarded then runs endChain itself before showing the
    // error.
    endChain();
}

UxEntryProtocol::ChainedEntry UxEntryProtocol::nextFunction() {
    if (m_scenario->nextEntry().length() == 0) {
        return nullptr;
    }
    // The comparison is with the host's module, not the previous entry's, so every step into
    // another module rehomes the strings again.
    if (m_scenario->nextModule() != m_host.module().fileName()) {
        m_scenario->rehomeStrings();
    }
    return reinterpret_cast<ChainedEntry>(
        m_host.lookup(m_scenario->nextEntry(), m_scenario->nextModule()));
}

bool UxEntryProtocol::quitRequested() {
    bool quit = false;
    MSG msg;
    while (platform::peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Every pending message is removed, and only a thread message (no window) counts as quit.
        quit = quit || (!msg.hwnd && msg.message == FCOasys::quitMessage);
    }
    return quit;
}

void UxEntryProtocol::endChain() {
    m_host.setCurrentScenario(nullptr);
    m_host.setEnding(true);
}

void UxEntryProtocol::callLifecycle(const char* name) {
    auto entry = reinterpret_cast<LifecycleEntry>(m_resident->procAddress(name));
    if (entry) {
        guarded(m_host.hostWindow(), [&] { entry(m_scenario.get(), 0, 0, 0, 0); });
    }
}

// Runs however the game ended, so that the host window always learns it.
void UxEntryProtocol::cleanUp() {
    // Destroying the scenario stops sounds and destroys viewports, and it can throw. guarded keeps
    // such a failure from skipping the rest of cleanUp. The scenario holds a pointer to the
    // resident module, so it goes first.
    guarded(m_host.hostWindow(), [this] { m_scenario.reset(); });
    m_resident.reset();
    platform::postMessage(m_host.hostWindow(), FCOasys::scenarioEndedMessage, 0, 0);
}
