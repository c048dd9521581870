#include "platform/audio/MidiAlsaOutput.h"
#include "platform/audio/MidiRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using platform::MidiPort;

const std::vector<MidiPort> ports = {
    {14, 0, "Midi Through", "Midi Through Port-0"},
    {20, 0, "USB Keystation", "USB Keystation MIDI 1"},
    {128, 0, "TiMidity", "TiMidity port 0"},
    {128, 1, "TiMidity", "TiMidity port 1"},
    {129, 0, "FLUID Synth (4242)", "Synth input port (4242:0)"},
    {130, 0, "Keystation", "in"},
};

std::string address(const std::optional<MidiPort>& port) {
    return port ? std::to_string(port->client) + ":" + std::to_string(port->port) : "none";
}

} // namespace

TEST(MidiPortTest, TheSettingNamesAPortByNumberOrName) {
    struct Case {
        const char* setting;
        const char* chosen;
    } cases[] = {
        // FluidSynth: no port.
        {"", "none"},
        {"fluidsynth", "none"},
        {" FluidSynth ", "none"},
        // Numbers name one port; Midi Through only when asked for.
        {"128:1", "128:1"},
        {" 20:0 ", "20:0"},
        {"14:0", "14:0"},
        {"128:7", "none"},
        {"128:", "none"},
        {"x128:0", "none"},
        // The first port that is not Midi Through.
        {"alsa", "20:0"},
        {"ALSA", "20:0"},
        // An exact name comes before a part of an earlier one.
        {"keystation", "130:0"},
        {"TIMIDITY PORT 1", "128:1"},
        // A part of a port's or a client's name, ignoring case.
        {"timidity", "128:0"},
        {"port 1", "128:1"},
        {"through", "14:0"},
        {"fluid", "129:0"},
        {"synth", "129:0"},
        {"keystation midi", "20:0"},
        {"no such synth", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(address(platform::chooseMidiPort(c.setting, ports)), c.chosen) << c.setting;
    // Without another port, "alsa" does not fall back on Midi Through; no
    // port at all chooses nothing.
    EXPECT_EQ(address(platform::chooseMidiPort("alsa", {ports[0]})), "none");
    EXPECT_EQ(address(platform::chooseMidiPort("14:0", {})), "none");
}

TEST(MidiPortTest, APortThatDoesNotOpenFallsBackWithOneLine) {
    int opened = 0;
    platform::MidiOutput* made = nullptr;
    auto fallback = [&]() -> std::unique_ptr<platform::MidiOutput> {
        ++opened;
        auto output = std::make_unique<platform::MidiRecorder>();
        made = output.get();
        return output;
    };
    // No sequencer here, or no such port where there is one.
    for (const char* setting : {"191:250", "lumivex-no-such-port"}) {
        opened = 0;
        testing::internal::CaptureStderr();
        std::unique_ptr<platform::MidiOutput> output =
            platform::openChosenMidiOutput(setting, fallback);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened, 1) << setting;
        EXPECT_EQ(output.get(), made) << setting;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(setting), std::string::npos) << said;
    }
    for (const char* setting : {"", "fluidsynth"}) {
        opened = 0;
        testing::internal::CaptureStderr();
        std::unique_ptr<platform::MidiOutput> output =
            platform::openChosenMidiOutput(setting, fallback);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << setting;
        EXPECT_EQ(opened, 1) << setting;
        EXPECT_EQ(output.get(), made) << setting;
    }
    // When FluidSynth does not open either, there is no output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::openChosenMidiOutput("191:250", [] { return nullptr; }), nullptr);
    testing::internal::GetCapturedStderr();
}

TEST(MidiPortTest, AMissingSequencerOrPortOpensNothing) {
    EXPECT_EQ(platform::MidiAlsaOutput::open(191, 250), nullptr);
    EXPECT_EQ(platform::MidiAlsaOutput::open(-1, -1), nullptr);
    // Where a sequencer exists, the system client is not offered.
    for (const MidiPort& port : platform::MidiAlsaOutput::ports())
        EXPECT_NE(port.client, 0) << port.clientName;
}
