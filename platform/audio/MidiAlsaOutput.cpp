/*
 * Lists writable ALSA sequencer ports, matches a LUMIVEX_MIDI_PORT value to one of them, and sends
 * MIDI to it. openChosenMidiOutput runs chooseMidiPort over ports() and then open, and returns the
 * caller's fallback on any miss. An open output owns a sequencer handle, a source port subscribed
 * to the destination and a three-byte encoder; shortMessage, longMessage and reset share them
 * under one mutex and send each event directly, without a queue. Each entry point that reaches
 * alsa-lib holds a QuietAlsa.
 */
#include "platform/audio/MidiAlsaOutput.h"

#include "platform/audio/MidiRecorder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

// alsa-lib 1.2.8 declares this function outside its extern "C" block.
#define snd_lib_error_set_local lumivex_unused_snd_lib_error_set_local
#include <alsa/asoundlib.h>
#undef snd_lib_error_set_local
// With the header's own declaration renamed away by the macro, the function is declared again with
// C linkage under its real name, so calls link to the library's unmangled symbol.
extern "C" snd_local_error_handler_t snd_lib_error_set_local(snd_local_error_handler_t func);

namespace platform {

namespace {

// Discards every message alsa-lib would print.
void quiet(const char*, int, const char*, int, const char*, va_list) {}

// Keeps alsa-lib's own messages off standard error on this thread while it
// lives: a missing sequencer is an answer, not something to print.
class QuietAlsa {
public:
    // Keeps the handler it replaced and puts it back on destruction, so nested instances restore
    // in reverse order.
    QuietAlsa() : m_previous(snd_lib_error_set_local(quiet)) {}
    ~QuietAlsa() { snd_lib_error_set_local(m_previous); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    snd_local_error_handler_t m_previous;
};

// Characters go through unsigned char because std::tolower is undefined for negative values other
// than EOF.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Blank text counts as unset, and case and surrounding spaces are ignored: "  FluidSynth " selects
// FluidSynth.
bool namesFluidSynth(std::string_view setting) {
    setting = trimmed(setting);
    return setting.empty() || lower(setting) == "fluidsynth";
}

// "client:port" with two decimal numbers.
std::optional<std::pair<int, int>> address(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    int client = 0, port = 0;
    const char* end = text.data() + text.size();
    auto [clientEnd, clientError] = std::from_chars(text.data(), text.data() + colon, client);
    auto [portEnd, portError] = std::from_chars(text.data() + colon + 1, end, port);
    if (clientError != std::errc() || clientEnd != text.data() + colon ||
        portError != std::errc() || portEnd != end || colon == 0 || colon + 1 == text.size())
        return std::nullopt;
    return std::pair{client, port};
}

// Midi Through is known by its client name alone, compared without case.
bool isMidiThrough(const MidiPort& port) {
    return lower(port.clientName) == "midi through";
}

// Closes the listing sequencer on every return from ports().
struct SeqCloser {
    void operator()(snd_seq_t* seq) const { snd_seq_close(seq); }
};

} // namespace

std::optional<MidiPort> chooseMidiPort(std::string_view setting,
                                       const std::vector<MidiPort>& ports) {
    if (namesFluidSynth(setting))
        return std::nullopt;
    setting = trimmed(setting);
    // A copy of the first port, in list order, that the predicate accepts; none when no port does.
    auto first = [&](auto matches) -> std::optional<MidiPort> {
        auto found = std::find_if(ports.begin(), ports.end(), matches);
        return found == ports.end() ? std::nullopt : std::optional(*found);
    };
    // A value that parses as an address matches only by numbers, so "128:0" with no such port
    // gives none even if a name contains that text.
    if (auto numbers = address(setting))
        return first([&](const MidiPort& p) {
            return p.client == numbers->first && p.port == numbers->second;
        });
    std::string wanted = lower(setting);
    if (wanted == "alsa")
        return first([](const MidiPort& p) { return !isMidiThrough(p); });
    // Exact names win over partial ones: with ports named "Synth Pro" and "Synth", "synth" picks
    // "Synth" even when it is listed second.
    if (auto exact = first([&](const MidiPort& p) {
            return lower(p.portName) == wanted || lower(p.clientName) == wanted;
        }))
        return exact;
    return first([&](const MidiPort& p) {
        return lower(p.portName).find(wanted) != std::string::npos ||
               lower(p.clientName).find(wanted) != std::string::npos;
    });
}

std::unique_ptr<MidiOutput>
openChosenMidiOutput(std::string_view setting,
                     const std::function<std::unique_ptr<MidiOutput>()>& fallback) {
    if (namesFluidSynth(setting))
        return fallback();
    if (auto port = chooseMidiPort(setting, MidiAlsaOutput::ports()))
        if (auto output = MidiAlsaOutput::open(port->client, port->port))
            return output;
    // %.*s prints the string_view by length because it need not end in a null byte; the line
    // appears only for a value other than FluidSynth's that failed.
    std::fprintf(stderr,
                 "LUMIVEX_MIDI_PORT=%.*s: no ALSA sequencer port of that name opens; "
                 "MIDI plays through FluidSynth\n",
                 int(setting.size()), setting.data());
    return fallback();
}

std::vector<MidiPort> MidiAlsaOutput::ports() {
    QuietAlsa quietAlsa;
    std::vector<MidiPort> found;
    snd_seq_t* opened = nullptr;
    // Listing opens without blocking; any failure from here on returns what has been found so far,
    // and the owners below free what was allocated.
    if (snd_seq_open(&opened, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0)
        return found;
    std::unique_ptr<snd_seq_t, SeqCloser> seq(opened);
    // The client that ports() itself opens is left out of the list.
    int self = snd_seq_client_id(opened);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    if (snd_seq_client_info_malloc(&client) < 0)
        return found;
    std::unique_ptr<snd_seq_client_info_t, void (*)(snd_seq_client_info_t*)> clientOwner(
        client, snd_seq_client_info_free);
    if (snd_seq_port_info_malloc(&port) < 0)
        return found;
    std::unique_ptr<snd_seq_port_info_t, void (*)(snd_seq_port_info_t*)> portOwner(
        port, snd_seq_port_info_free);
    // A port qualifies only with both direct and subscription write; ports marked NO_EXPORT are
    // skipped.
    constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    // A client number of -1 makes the first query return the first client; the port number is
    // reset to -1 for each client, so each client's ports are walked from the start.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(opened, client) >= 0) {
        int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(opened, port) >= 0) {
            unsigned caps = snd_seq_port_info_get_capability(port);
            if ((caps & writable) != writable || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            found.push_back({id, snd_seq_port_info_get_port(port),
                             snd_seq_client_info_get_name(client),
                             snd_seq_port_info_get_name(port)});
        }
    }
    return found;
}

// Opens in blocking mode for sending. Each failure after the make_unique drops `output`, and its
// destructor frees what had been opened.
std::unique_ptr<MidiAlsaOutput> MidiAlsaOutput::open(int client, int port) {
    QuietAlsa quietAlsa;
    auto output = std::make_unique<MidiAlsaOutput>();
    if (snd_seq_open(&output->m_seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        // Cleared so that the destructor does not close a handle this failed open did not give.
        output->m_seq = nullptr;
        return nullptr;
    }
    snd_seq_set_client_name(output->m_seq, "Lumivex");
    output->m_port = snd_seq_create_simple_port(
        output->m_seq, "Lumivex MIDI out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (output->m_port < 0 || snd_seq_connect_to(output->m_seq, output->m_port, client, port) < 0)
        return nullptr;
    // Three bytes are the longest short message.
    if (snd_midi_event_new(3, &output->m_encoder) < 0) {
        output->m_encoder = nullptr;
        return nullptr;
    }
    return output;
}

// Null members are skipped, so an output from a failed open is destroyed the same way as a full
// one.
MidiAlsaOutput::~MidiAlsaOutput() {
    QuietAlsa quietAlsa;
    if (m_encoder)
        snd_midi_event_free(m_encoder);
    if (m_seq)
        snd_seq_close(m_seq);
}

bool MidiAlsaOutput::send(const std::uint8_t* bytes, std::size_t length) {
    // The reset clears bytes and running status left by an earlier message, so they do not join
    // this one; an incomplete message encodes to no event and gives false.
    snd_midi_event_reset_encode(m_encoder);
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    long used = snd_midi_event_encode(m_encoder, bytes, long(length), &event);
    if (used <= 0 || event.type == SND_SEQ_EVENT_NONE)
        return false;
    return deliver(event);
}

bool MidiAlsaOutput::deliver(snd_seq_event_t& event) {
    // Sent from our port to all of its subscribers, directly rather than through a queue.
    snd_seq_ev_set_source(&event, m_port);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    return snd_seq_event_output_direct(m_seq, &event) >= 0;
}

bool MidiAlsaOutput::shortMessage(DWORD message) {
    auto status = std::uint8_t(message & 0xFF);
    // Below 0x80 is a data byte, and system exclusive starts and ends belong to longMessage. For
    // example, 0x00403C90 becomes 90 3C 40 (three bytes), and 0x000012C5 becomes C5 12 (two
    // bytes).
    if (status < 0x80 || status == 0xF0 || status == 0xF7)
        return false;
    // Data bytes above 127 would read as a new status.
    std::uint8_t bytes[3] = {status, std::uint8_t(message >> 8 & 0x7F),
                             std::uint8_t(message >> 16 & 0x7F)};
    std::lock_guard guard(m_mutex);
    QuietAlsa quietAlsa;
    return send(bytes, shortMessageLength(status));
}

bool MidiAlsaOutput::longMessage(const std::uint8_t* data, std::size_t length) {
    // Null or empty data sends nothing and counts as success.
    if (!data || length == 0)
        return true;
    std::lock_guard guard(m_mutex);
    QuietAlsa quietAlsa;
    if (data[0] == 0xF0) {
        // A whole system exclusive message goes as one event of any length.
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // The event points at the caller's bytes rather than a copy; they are sent before deliver
        // returns.
        snd_seq_ev_set_sysex(&event, unsigned(length), const_cast<std::uint8_t*>(data));
        return deliver(event);
    }
    // Other bytes (an escaped sequence) are sent as the messages they hold.
    snd_midi_event_reset_encode(m_encoder);
    bool sent = true;
    for (std::size_t i = 0; i < length; ++i) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // The encoder gathers bytes until a message is complete and returns 1 only then; other
        // bytes are held back.
        if (snd_midi_event_encode_byte(m_encoder, data[i], &event) != 1)
            continue;
        // deliver comes first so that later events are still sent after one fails; the result is
        // false if any failed.
        sent = deliver(event) && sent;
    }
    return sent;
}

void MidiAlsaOutput::reset() {
    std::lock_guard guard(m_mutex);
    QuietAlsa quietAlsa;
    // Control changes 123 and 121 are MIDI's All Notes Off and Reset All Controllers; failures of
    // single sends are not reported.
    constexpr std::uint8_t allNotesOff = 123, resetControllers = 121;
    for (int channel = 0; channel < 16; ++channel)
        for (std::uint8_t controller : {allNotesOff, resetControllers}) {
            // 0xB0 | channel is a control change on channels 0 to 15.
            std::uint8_t bytes[3] = {std::uint8_t(0xB0 | channel), controller, 0};
            send(bytes, 3);
        }
}

} // namespace platform
