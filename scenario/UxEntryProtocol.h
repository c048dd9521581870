#pragma once

#include <memory>

class FCDll;
class FCOasys;
class FCScenario;

// The scenario thread: loads the resident module, calls "INIT_ENTRY", runs
// the chain of entry functions (each names its successor and possibly
// another module in the scenario object), then "EXCEPTION_ENTRY" after an
// error and "EXIT_ENTRY" in every case, cleans up and tells the host window
// that the game has ended (1213).
class UxEntryProtocol {
public:
    // The thread procedure; argument: the host. 0, or 256 after an error.
    static unsigned run(void* host);

    // Signatures of the entry functions (C linkage in the modules).
    using InitEntry = int (*)(FCScenario*, const char*, int, int, int);
    using LifecycleEntry = void (*)(FCScenario*, int, int, int, int);
    using ChainedEntry = void (*)(FCScenario*);

private:
    explicit UxEntryProtocol(FCOasys& host);
    ~UxEntryProtocol();
    // True when the game ended by an error.
    bool play();
    void runChain();
    ChainedEntry nextFunction();
    // Whether the thread was told to quit (thread message 1124).
    static bool quitRequested();
    void endChain();
    // A lifecycle entry of the resident module, when it has one; an error in
    // it is shown and does not stop the ending.
    void callLifecycle(const char* name);
    void cleanUp();

    FCOasys& m_host;
    std::unique_ptr<FCDll> m_resident;
    std::unique_ptr<FCScenario> m_scenario;
};
