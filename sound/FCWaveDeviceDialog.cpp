/*
 * Lets the player pick an output device when no default exists. The list shows one row per device,
 * and choose returns that device's own number, not the row index. Confirming without a row asks
 * whether to go on without sound; No shows the list again, and Cancel ends at once.
 */
#include "sound/FCWaveDeviceDialog.h"

#include "foundation/UxLanguage.h"
#include "foundation/UxMarkedText.h"
#include "platform/text/CodePage.h"
#include "platform/dialogs/ListChoice.h"
#include "platform/dialogs/MessageBox.h"
#include "sound/FCWaveDevice.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT confirmStyle = MB_TASKMODAL | MB_SETFOREGROUND | MB_YESNO; // 0x12004

platform::ListChoice listOf(const std::vector<platform::AudioDeviceInfo>& devices) {
    // The prompt is marked text; UxMarkedText reduces it to plain text in languageCodePage()
    // before it is converted to UTF-8.
    const std::string markedText =
        "音声再生用の【0xC00000】規定のデバイスが取得できません【-1】でした。"
        "上記の音声デバイスから再生に利用するものを選択してください";
    return {platform::toUtf8("使用する音声デバイスの選択"),
            platform::toUtf8(UxMarkedText::plainText(markedText, languageCodePage())),
            {"id", "name", "ch", "play", "flag"},
            FCWaveDeviceDialog::rowsOf(devices)};
}

} // namespace

std::vector<std::vector<std::string>>
FCWaveDeviceDialog::rowsOf(const std::vector<platform::AudioDeviceInfo>& devices) {
    std::vector<std::vector<std::string>> rows;
    for (const platform::AudioDeviceInfo& device : devices) {
        char flags[16];
        // "0x", eight hex digits and the terminator fit in the 16 chars.
        std::snprintf(flags, sizeof flags, "0x%08X", unsigned(device.support));
        rows.push_back({std::to_string(device.number), device.name, std::to_string(device.channels),
                        device.stereo16 ? "OK" : "NG", flags});
    }
    return rows;
}

int FCWaveDeviceDialog::choose(const std::vector<platform::AudioDeviceInfo>& devices) {
    const platform::ListChoice list = listOf(devices);
    for (;;) {
        const int row = platform::chooseFromList(list);
        if (row >= 0)
            return devices[std::size_t(row)].number;
        // Any other negative row means the list was confirmed without a selection.
        if (row == platform::LIST_CANCELLED)
            return FCWaveDevice::noSound;
        if (platform::messageBox(nullptr,
                                 "選択されたデバイスがありません。"
                                 "このまま音無しで実行を継続してもよろしいですか？",
                                 "確認", confirmStyle) == IDYES)
            return FCWaveDevice::noSound;
    }
}
