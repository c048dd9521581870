#include "scenario/FCScenario.h"

#include "app/FCRegistry.h"
#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "foundation/FCFileUty.h"
#include "foundation/FCPathName.h"
#include "scenario/FCOasys.h"

namespace {

constexpr const char* eudcKey = "EUDC\\932";
constexpr const char* eudcValue = "SystemDefaultEUDCFont";
// The dialog and its controls that the wave device shows for a device choice.
constexpr int deviceDialog = 910;
constexpr int deviceList = 943;
constexpr int deviceText = 944;
// Window kinds destroyed at cleanup, in this order: pop-up viewports, layer
// viewports, viewports.
constexpr int viewportKinds[] = {6, 14, 5};
// The time given to the MIDI stop at cleanup; only a fade-out request would
// use it, so the music ends at once.
constexpr int midiStopTime = 2000;

// The EUDC setting of the user; EUDC is meant to be off while it changes,
// which needs nothing here: fonts read the setting when they are made.
void writeEudcFont(const char* path) {
    FCRegistry key;
    if (key.open(HKEY_CURRENT_USER, eudcKey)) {
        key.setString(eudcValue, path);
    }
}

FCString readEudcFont() {
    FCRegistry key;
    key.open(HKEY_CURRENT_USER, eudcKey);
    return key.getString(eudcValue);
}

} // namespace

FCScenario::FCScenario(FCOasys* host)
    : m_host(host), m_waveDevice(deviceDialog, deviceList, deviceText) {
    m_random.reseed(-1);
}

FCScenario::~FCScenario() {
    if (m_eudcFlag) {
        restoreEudcFont();
    }
    FCAutoLock guard(m_lock);
    stopEverything();
    endObjects();
    destroyViewports();
    m_objects.clear();
    m_nextModule.clear();
    m_nextEntry.clear();
}

// A game that is being ended while minimised cannot reach the window
// thread; its windows then go when the window thread ends.
void FCScenario::destroyViewports() {
    if (!m_host) {
        return;
    }
    try {
        for (int kind : viewportKinds) {
            m_host->destroyWindowsOfKind(kind);
        }
    } catch (const Diagnostic&) {
    }
}

void FCScenario::stopEverything() {
    m_waveDevice.stop(-1);
    m_midi.stop(0, midiStopTime);
    m_cd.stop();
}

void FCScenario::endObjects() {
    for (FCSignature* object : m_objects) {
        if (object && object->kind() == endingObjectKind) {
            object->end(1);
        }
    }
}

void FCScenario::setup(const char* name, int registerCount, int stringRegisterCount,
                       int systemRegisterCount, int eudcFlag, const char* dataFolder) {
    m_eudcFlag = eudcFlag;
    m_dataFolder = dataFolder ? dataFolder : "";
    m_signature.setName(name ? name : "");
    m_registers.create(registerCount);
    m_stringRegisters.create(stringRegisterCount);
    m_systemRegisters.create(systemRegisterCount);
    m_counters[0] = m_counters[1] = 0;
    if (m_eudcFlag && !m_systemEudcSaved) {
        m_systemEudcFont = readEudcFont();
        m_systemEudcSaved = true;
    }
    loadSystemData();
    if (m_host) {
        m_host->setCurrentScenario(this);
    }
}

void FCScenario::setup(FCOasys* host, const char* name, int registerCount, int stringRegisterCount,
                       int systemRegisterCount, int eudcFlag, const char* dataFolder) {
    m_host = host;
    setup(name, registerCount, stringRegisterCount, systemRegisterCount, eudcFlag, dataFolder);
}

FCString FCScenario::systemDataPath() const {
    FCString name(m_dataFolder);
    name.append(m_signature.name());
    name.append(".system.dat");
    return FCPathName(name.text()).text();
}

// A file that cannot be read keeps the registers as made by setup: a broken
// file must not stop the game from starting, and the next save repairs it.
void FCScenario::loadSystemData() {
    const FCString path = systemDataPath();
    if (!FCFileUty::exists(path)) {
        return;
    }
    FCAutoLock guard(m_fileLock);
    FCFile file;
    if (file.open(path, OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL,
                  true) != 0) {
        return;
    }
    try {
        m_systemRegisters.load(file);
    } catch (const CannotReadException&) {
    }
}

void FCScenario::saveSystemData() {
    FCAutoLock guard(m_fileLock);
    FCFile file;
    file.open(systemDataPath(), CREATE_ALWAYS, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
              FILE_ATTRIBUTE_NORMAL, false);
    m_systemRegisters.save(file);
    file.close();
}

// The file lock also covers the change, so that a save from another thread
// (the editor link) never reads a register while it is written.
void FCScenario::setSystemRegister(int index, int value, bool saveNow) {
    FCAutoLock guard(m_fileLock);
    *m_systemRegisters.item(index) = value;
    if (saveNow) {
        saveSystemData();
    }
}

void FCScenario::installEudcFont(const char* path) {
    const FCPathName font(path ? path : "");
    if (path && *path && FCFileUty::exists(font)) {
        writeEudcFont(font);
        m_gameEudcFont = font.text();
    }
}

void FCScenario::restoreEudcFont() {
    writeEudcFont(m_systemEudcFont == m_gameEudcFont ? "" : m_systemEudcFont.text());
}

void FCScenario::addObject(FCSignature* object, bool owns) {
    FCAutoLock guard(m_lock);
    m_objects.append(object, owns);
}

FCSignature* FCScenario::findObject(const char* name) {
    FCAutoLock guard(m_lock);
    for (FCSignature* object : m_objects) {
        if (object && *object == name) {
            return object;
        }
    }
    return nullptr;
}

bool FCScenario::removeObject(FCSignature* object) {
    FCAutoLock guard(m_lock);
    return m_objects.remove(object, true);
}

bool FCScenario::hasObjectsOf(const FCDll& module) {
    FCAutoLock guard(m_lock);
    for (FCSignature* object : m_objects) {
        // The first word of a polymorphic object is its class's table.
        if (object && module.contains(*reinterpret_cast<void**>(object))) {
            return true;
        }
    }
    return false;
}

void FCScenario::keepModule(FCDll* module) {
    FCAutoLock guard(m_lock);
    m_modules.append(module, true);
}

void FCScenario::rehomeStrings() {
    for (FCString& text : m_gameTexts) {
        text = FCString(text.text());
    }
    m_nextEntry = FCString(m_nextEntry.text());
    m_nextModule = FCString(m_nextModule.text());
    m_stringRegisters.rehome();
}
