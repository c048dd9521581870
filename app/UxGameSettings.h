#pragma once

#include "foundation/FCString.h"

class FCIniFile;

// The keys of the settings file "Lumivex.ini" in its sections [setting],
// [copyright], [release] and [option], with their defaults.
struct UxGameSettings {
    // [setting]
    FCString language{"JP"}; // I18N: code, optionally "," and the language module
    FCString className{"Lumivex"};
    int windowConfigDialog = 0; // WINCNF
    int scenarioStack = 2048;   // SS_SCENARIO, kilobytes as written
    FCString title{"Lumivex"};
    int fit = 0;
    int viewWidth = 800;  // W_VIEW
    int viewHeight = 600; // H_VIEW
    FCString userFolder{"userdata\\"};
    int displayMode = 0; // DPMODE
    int quiet = 0;
    int winConfig = 0;
    // PLUGIN_FOLDER: a folder of image plug-ins besides the executable's;
    // the game names it, so no other program can slip modules in.
    FCString plugInFolder;
    // [copyright]
    FCString aboutTitle;
    FCString url;
    FCString copyright;
    FCString version;
    // [release]
    int debug = 0;
    FCString scenario{"hoge"};
    FCString entry{"hege"};
    // [option]
    int imeControl = 2; // IMECtrl
    int flags = 0;      // FLAGS
    int recmax = -1;
    int noAbortCheck = -1; // NoAbortCheck
    int resize = 0;
    int resizeMode = 0;

    // Reads every key from an open file in the order of start-up; a missing
    // file or key keeps the default.
    void read(FCIniFile& file);

    // SS_SCENARIO clamped to 2048..32768 kilobytes.
    int scenarioStackKb() const;
    // recmax 1 or 0, otherwise [option] FLAGS bit 1.
    bool remembersMaximised() const;
    // NoAbortCheck 1 or 0, otherwise [option] FLAGS bit 4.
    bool skipsAbortCheck() const;
};
