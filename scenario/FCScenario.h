#pragma once

#include "foundation/FCCriticalSection.h"
#include "foundation/FCRandom.h"
#include "foundation/FCSignature.h"
#include "foundation/FCString.h"
#include "foundation/FCXList.h"
#include "scenario/FCDll.h"
#include "scenario/FCReg.h"
#include "scenario/FCStrReg.h"
#include "sound/FCCd.h"
#include "sound/FCWaveDevice.h"
#include "sound/midi/FCMidi.h"

#include <map>

class FCOasys;

// The object that the system makes for the game's modules, which reach
// everything else through it: the host, the registers, the sound devices,
// the objects the game registers and the chaining fields that name the next
// entry function and its module. It lives as long as the scenario thread.
class FCScenario {
public:
    // Kind of the registered objects that are told to end at cleanup.
    static constexpr int endingObjectKind = 110;
    static constexpr int tableBytes = 256;

    explicit FCScenario(FCOasys* host);
    FCScenario(const FCScenario&) = delete;
    FCScenario& operator=(const FCScenario&) = delete;
    // Cleanup: the EUDC setting restored, sounds stopped, ending objects
    // told, the host's viewports destroyed, the objects let go.
    virtual ~FCScenario();
    // Names the game, makes the registers, reads the system registers from
    // the system data file and becomes the host's current scenario. A count
    // of 0 keeps the registers as they are.
    virtual void setup(const char* name, int registerCount, int stringRegisterCount,
                       int systemRegisterCount, int eudcFlag, const char* dataFolder);
    virtual void setup(FCOasys* host, const char* name, int registerCount, int stringRegisterCount,
                       int systemRegisterCount, int eudcFlag, const char* dataFolder);

    // The data folder, the signature name and ".system.dat".
    FCString systemDataPath() const;
    // Writes the system registers to a new file that replaces the old one;
    // one thread at a time.
    void saveSystemData();
    void setSystemRegister(int index, int value, bool saveNow);
    // Makes the font file path the user's EUDC font while the game runs.
    void installEudcFont(const char* path);
    void restoreEudcFont();

    // Objects the game registers; an owned one is deleted when the list is
    // emptied. The kind-110 ones are told to end at cleanup.
    void addObject(FCSignature* object, bool owns);
    FCSignature* findObject(const char* name);
    bool removeObject(FCSignature* object);
    // Whether a registered object was made by code of module (its class
    // lives there): such a module must stay loaded while the object exists.
    bool hasObjectsOf(const FCDll& module);
    // Keeps a module loaded until the objects are gone.
    void keepModule(FCDll* module);
    // Gives the game's texts, the chaining fields and the string registers
    // representations of their own before a module switch.
    void rehomeStrings();

    // Chaining: the entry to run next (empty ends the game) and its module.
    const FCString& nextEntry() const { return m_nextEntry; }
    const FCString& nextModule() const { return m_nextModule; }
    void setNextEntry(const char* name) { m_nextEntry = name; }
    void setNextModule(const char* fileName) { m_nextModule = fileName; }

    FCOasys* host() const { return m_host; }
    const FCSignature& signature() const { return m_signature; }
    FCReg& registers() { return m_registers; }
    FCStrReg& stringRegisters() { return m_stringRegisters; }
    FCReg& systemRegisters() { return m_systemRegisters; }
    FCWaveDevice& waveDevice() { return m_waveDevice; }
    FCMidi& midi() { return m_midi; }
    FCCd& cd() { return m_cd; }
    FCRandom& random() { return m_random; }
    FCCriticalSection& lock() { return m_lock; }
    int eudcFlag() const { return m_eudcFlag; }
    const FCString& dataFolder() const { return m_dataFolder; }
    void setResidentModule(FCDll* module) { m_residentModule = module; }
    FCDll* residentModule() const { return m_residentModule; }

    // Members whose meaning is the game's own.
    BYTE* gameTable() { return m_gameTable; }
    FCString& gameText(int which) { return m_gameTexts[which & 1]; }
    std::map<int, FCString>& gameMap() { return m_gameMap; }
    int& gameValue(int which) { return m_gameValues[which & 1]; }
    int& gameFlag() { return m_gameFlag; }
    int& gameTail() { return m_gameTail; }

private:
    void loadSystemData();
    void stopEverything();
    void endObjects();
    void destroyViewports();

    FCOasys* m_host;
    FCSignature m_signature;
    FCReg m_registers;
    FCStrReg m_stringRegisters;
    FCWaveDevice m_waveDevice;
    FCMidi m_midi;
    FCCd m_cd;
    FCString m_systemEudcFont;
    FCString m_gameEudcFont;
    FCRandom m_random;
    int m_gameFlag = 0;
    FCCriticalSection m_lock;
    FCXList<FCSignature> m_objects;
    FCReg m_systemRegisters;
    BYTE m_gameTable[tableBytes] = {};
    int m_counters[2] = {0, 0};
    FCXList<FCDll> m_modules;
    int m_eudcFlag = 0;
    FCString m_gameTexts[2];
    FCString m_nextEntry;
    FCString m_nextModule;
    FCDll* m_residentModule = nullptr;
    FCString m_dataFolder;
    FCCriticalSection m_fileLock;
    std::map<int, FCString> m_gameMap;
    int m_gameValues[2] = {256, 256};
    int m_gameTail = 0;
    bool m_systemEudcSaved = false;
};
