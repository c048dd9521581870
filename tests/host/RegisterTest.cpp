// Integer and string registers: sizes, bad indexes, their records in files
// and what a damaged record does; the system data of the scenario object.
#include "foundation/Diagnostic.h"
#include "foundation/FCFile.h"
#include "platform/dialogs/headless/HeadlessDialogs.h"
#include "platform/text/CodePage.h"
#include "scenario/FCReg.h"
#include "scenario/FCScenario.h"
#include "scenario/FCStrReg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder from mkdtemp and an empty headless dialog transcript and answer
// list. Because the dialogs are one shared instance, boxTexts then holds only boxes shown by the
// current test. TearDown removes the folder together with every file the test wrote.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lvxreg.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern must be a writable std::string whose
        // data() is passed. The name it returns becomes the folder.
        m_folder = mkdtemp(pattern.data());
        platform::HeadlessDialogs::instance().clearTranscript();
        platform::HeadlessDialogs::instance().clearAnswers();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Names with spaces, such as "large count", are joined onto the folder as given.
    std::string path(const char* name) const { return (m_folder / name).string(); }

    // Raw bytes with no record framing. This builds foreign and damaged files that save cannot
    // produce. The temporary ofstream is closed at the end of the statement, before any later load
    // opens the file.
    void writeBytes(const char* name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Only the text of each box is kept, in the order shown. Tests compare the count and search
    // for substrings.
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : platform::HeadlessDialogs::instance().transcript()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // CREATE_ALWAYS replaces an earlier file of the same name. An open result of 0 is success. A
    // failed ASSERT here ends only this helper; it is still reported as a failure of the test.
    template <typename Registers> void save(const char* name, Registers& registers) {
        FCFile file;
        ASSERT_EQ(file.open(path(name).c_str(), CREATE_ALWAYS, GENERIC_WRITE, 0,
                            FILE_ATTRIBUTE_NORMAL, true),
                  0);
        registers.save(file);
        file.close();
    }

    // The file is opened read-only and load reads from its start. Exceptions from load, such as
    // CannotReadException, reach the caller, and the EXPECT_THROW checks below rely on this.
    template <typename Registers> void load(const char* name, Registers& registers) {
        FCFile file;
        ASSERT_EQ(file.open(path(name).c_str(), OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ,
                            FILE_ATTRIBUTE_NORMAL, true),
                  0);
        registers.load(file);
    }

    fs::path m_folder;
};

// Little-endian, lowest byte first. For example, 0x12345678 becomes 78 56 34 12, and a negative
// count cast to uint32_t keeps its two's complement bits, so -1 becomes FF FF FF FF.
void appendInt(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    }
}

// The record header: the signature as a string record, then the count.
std::vector<std::uint8_t> recordHead(const char* signature, std::int32_t count) {
    std::vector<std::uint8_t> bytes;
    appendInt(bytes, 0x7FFFFFFF);
    appendInt(bytes, 0);
    appendInt(bytes, std::uint32_t(std::strlen(signature) + 1));
    bytes.insert(bytes.end(), signature, signature + std::strlen(signature) + 1);
    appendInt(bytes, std::uint32_t(count));
    return bytes;
}

// A create with a count of zero or below is ignored. The 10 registers made first stay, with 99
// still in the last.
TEST_F(RegisterTest, CreateWithNoCountKeepsTheRegisters) {
    FCReg registers;
    registers.create(10);
    *registers.item(9) = 99;
    registers.create(0);
    registers.create(-3);
    EXPECT_EQ(registers.count(), 10);
    EXPECT_EQ(*registers.item(9), 99);
}

// With 10 registers, index 12 shows one box naming the index and the range 0 ～ 9. item then
// returns the address of register 0, so the two pointers compare equal.
TEST_F(RegisterTest, IndexOutOfRangeSaysSoAndGivesRegisterZero) {
    FCReg registers;
    registers.create(10);
    *registers.item(0) = 7;
    EXPECT_EQ(registers.item(12), registers.item(0));
    const auto texts = boxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("12"), std::string::npos);
    // The transcript is UTF-8.
    EXPECT_NE(texts[0].find(reinterpret_cast<const char*>(u8"0 ～ 9")), std::string::npos);
    // The caption names the class and the method that refused the index.
    EXPECT_EQ(platform::HeadlessDialogs::instance().transcript()[0].caption, "FCReg - item()");
}

// item before any create makes a single register and shows one box mentioning create. Only that
// one box appears, even though 3 lies beyond the single register, and the "x" is read back from
// register 0.
TEST_F(RegisterTest, ItemBeforeCreateMakesOneRegister) {
    FCStrReg registers;
    *registers.item(3) = "x";
    EXPECT_EQ(registers.count(), 1);
    EXPECT_STREQ(registers.item(0)->text(), "x");
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("create"), std::string::npos);
}

// -1 checks the sign and 0x12345678 checks that all four bytes keep their order. The string holds
// non-ASCII characters and a line break. Register 0 of texts is never set and comes back empty.
TEST_F(RegisterTest, RecordsRoundTrip) {
    FCReg numbers;
    numbers.create(3);
    *numbers.item(0) = -1;
    *numbers.item(2) = 0x12345678;
    FCStrReg texts;
    texts.create(2);
    *texts.item(1) = "一行目\n二行目";
    save("numbers", numbers);
    save("texts", texts);

    FCReg numbersBack;
    FCStrReg textsBack;
    load("numbers", numbersBack);
    load("texts", textsBack);
    ASSERT_EQ(numbersBack.count(), 3);
    EXPECT_EQ(*numbersBack.item(0), -1);
    EXPECT_EQ(*numbersBack.item(2), 0x12345678);
    ASSERT_EQ(textsBack.count(), 2);
    EXPECT_STREQ(textsBack.item(1)->text(), "一行目\n二行目");
    EXPECT_STREQ(textsBack.item(0)->text(), "");
}

// Whatever the foreign record begins with (another signature, a first word
// that reads as a count far beyond the file, too few bytes for a word), an
// optional probe for a record leaves the registers and the file position.
TEST_F(RegisterTest, ForeignRecordLeavesRegistersAndPosition) {
    FCStrReg texts;
    texts.create(1);
    // A string-register file, so its signature differs from the one FCReg expects.
    save("texts", texts);
    std::vector<std::uint8_t> largeCount;
    // The first word reads as 0x00100000, that is 1048576, while only 8 bytes follow it.
    appendInt(largeCount, 0x00100000);
    largeCount.insert(largeCount.end(), 8, 'x');
    writeBytes("large count", largeCount);
    std::vector<std::uint8_t> largestCount;
    // As a signed word this is -16; read unsigned, it far exceeds the 4-byte file.
    appendInt(largestCount, 0xFFFFFFF0);
    writeBytes("largest count", largestCount);
    // Two bytes, too few for even one word.
    writeBytes("two bytes", {1, 2});
    for (const char* name : {"texts", "large count", "largest count", "two bytes"}) {
        SCOPED_TRACE(name);
        FCReg numbers;
        numbers.create(4);
        FCFile file;
        ASSERT_EQ(file.open(path(name).c_str(), OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ,
                            FILE_ATTRIBUTE_NORMAL, true),
                  0);
        // A probe that finds no record of its own returns quietly. This is unlike a matching
        // signature with a damaged count, which throws.
        EXPECT_NO_THROW(numbers.load(file));
        EXPECT_EQ(numbers.count(), 4);
        // seek(1, 0) is the same call as seek(FILE_CURRENT, 0) used elsewhere. It moves nowhere
        // and returns the position, which must still be 0 after the probe.
        EXPECT_EQ(file.seek(1, 0), 0u);
    }
    EXPECT_TRUE(boxTexts().empty());
}

// String records of the older form (the byte count, then the bytes) take
// as little as 4 bytes each; a count that the rest of the file cannot hold
// even so is still refused.
TEST_F(RegisterTest, OldFormStringRecordsAreRead) {
    // The older form is a byte count followed by the bytes, with no terminator and without the two
    // leading words that recordHead writes. Each record is therefore 4 bytes plus its text.
    auto oldForm = [](std::vector<std::uint8_t>& bytes, const std::string& text) {
        appendInt(bytes, std::uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    };
    std::vector<std::uint8_t> shortStrings;
    oldForm(shortStrings, "FCStrReg");
    // The count follows the signature, which is in the same old form: 8 then "FCStrReg".
    appendInt(shortStrings, 3);
    for (const char* text : {"ab", "", "x"}) {
        oldForm(shortStrings, text);
    }
    writeBytes("short strings", shortStrings);
    FCStrReg texts;
    ASSERT_NO_THROW(load("short strings", texts));
    ASSERT_EQ(texts.count(), 3);
    EXPECT_STREQ(texts.item(0)->text(), "ab");
    EXPECT_STREQ(texts.item(1)->text(), "");
    EXPECT_STREQ(texts.item(2)->text(), "x");

    // Three empty old-form strings take 12 bytes after the header. A count of 3 fits. A count of 4
    // needs at least 16 bytes, so it is refused before anything changes, and the 2 registers made
    // by create stay.
    for (const std::int32_t count : {3, 4}) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> empties = recordHead("FCStrReg", count);
        for (int i = 0; i < 3; ++i) {
            oldForm(empties, "");
        }
        writeBytes("empties", empties);
        FCStrReg registers;
        registers.create(2);
        if (count == 3) {
            ASSERT_NO_THROW(load("empties", registers));
            EXPECT_EQ(registers.count(), 3);
        } else {
            EXPECT_THROW(load("empties", registers), CannotReadException);
            EXPECT_EQ(registers.count(), 2);
        }
    }
}

TEST_F(RegisterTest, DamagedCountsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        const char* signature;
        std::int32_t count;
        // The number of 13-byte string records appended after the header.
        int valuesWritten;
    };
    const Case cases[] = {
        {"negative count", "FCReg", -1, 0},
        {"count beyond the file", "FCReg", 1000000, 2},
        {"huge count", "FCReg", 0x7FFFFFFF, 0},
        {"negative string count", "FCStrReg", -5, 0},
        {"string count beyond the file", "FCStrReg", 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = recordHead(c.signature, c.count);
        for (int i = 0; i < c.valuesWritten; ++i) {
            // Each pass adds 13 bytes: three words, the last a byte count of 1, then one zero
            // byte. However they are read, 2 × 13 bytes cannot hold 1000000 integers, and 13 bytes
            // cannot hold 50 strings of at least 4 bytes each.
            appendInt(bytes, 0x7FFFFFFF);
            appendInt(bytes, 0);
            appendInt(bytes, 1);
            bytes.push_back(0);
        }
        writeBytes("bad", bytes);
        FCReg numbers;
        numbers.create(2);
        FCStrReg texts;
        texts.create(2);
        if (std::string(c.signature) == "FCReg") {
            EXPECT_THROW(load("bad", numbers), CannotReadException);
        } else {
            EXPECT_THROW(load("bad", texts), CannotReadException);
        }
        // Both sets are checked, so a refused load changes neither the set being loaded nor the
        // other one.
        EXPECT_EQ(numbers.count(), 2);
        EXPECT_EQ(texts.count(), 2);
    }
}

TEST_F(RegisterTest, RecordCutShortIsRefused) {
    std::vector<std::uint8_t> bytes = recordHead("FCStrReg", 2);
    appendInt(bytes, 0x7FFFFFFF);
    appendInt(bytes, 0);
    // Only 20 bytes follow, so reading fails inside the first of the two records. Even then the 3
    // registers made before remain.
    appendInt(bytes, 40); // more bytes than follow
    bytes.insert(bytes.end(), 20, 'a');
    writeBytes("short", bytes);
    FCStrReg texts;
    texts.create(3);
    EXPECT_THROW(load("short", texts), CannotReadException);
    EXPECT_EQ(texts.count(), 3);
}

class SystemDataTest : public RegisterTest {
protected:
    // The data folder in the class library's form, with its separator.
    std::string dataFolder() const { return m_folder.string() + "/"; }
};

TEST_F(SystemDataTest, FileDecidesTheCount) {
    {
        // The inner block ends this scenario before the second one reads the file.
        FCScenario scenario(nullptr);
        scenario.setup("game", 1, 1, 5, 0, dataFolder().c_str());
        // Called with true, this leaves game.system.dat in the folder. The check below confirms
        // it.
        scenario.setSystemRegister(4, 44, true);
    }
    EXPECT_TRUE(fs::exists(m_folder / "game.system.dat"));
    FCScenario scenario(nullptr);
    // Here setup asks for 8, but the file saved with 5 decides the count, and register 4 keeps its
    // 44.
    scenario.setup("game", 1, 1, 8, 0, dataFolder().c_str());
    EXPECT_EQ(scenario.systemRegisters().count(), 5);
    EXPECT_EQ(*scenario.systemRegisters().item(4), 44);
}

TEST_F(SystemDataTest, DamagedFileKeepsTheRegistersAsMade) {
    // A count of 400 with no values after it. setup keeps the 3 zeroed registers it made and shows
    // no box.
    writeBytes("game.system.dat", recordHead("FCReg", 400));
    FCScenario scenario(nullptr);
    scenario.setup("game", 1, 1, 3, 0, dataFolder().c_str());
    EXPECT_EQ(scenario.systemRegisters().count(), 3);
    EXPECT_EQ(*scenario.systemRegisters().item(0), 0);
    EXPECT_TRUE(boxTexts().empty());
}

// Saves from two threads at once never leave a torn or foreign file.
TEST_F(SystemDataTest, ConcurrentSavesLeaveOneWholeFile) {
    FCScenario scenario(nullptr);
    scenario.setup("game", 1, 1, 64, 0, dataFolder().c_str());
    // Each thread sets its own register 20 times, saving each time, so the two threads' saves
    // overlap.
    auto saver = [&](int value) {
        for (int i = 0; i < 20; ++i) {
            scenario.setSystemRegister(value, value, true);
        }
    };
    std::thread first(saver, 1);
    std::thread second(saver, 2);
    first.join();
    second.join();
    FCReg back;
    // Loading through the fixture throws on a cut or damaged record. A count of 64 shows that one
    // complete record was left.
    load("game.system.dat", back);
    EXPECT_EQ(back.count(), 64);
    int stray = 0;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        // Any entry other than the data file counts as stray.
        stray += entry.path().filename() != "game.system.dat";
    }
    EXPECT_EQ(stray, 0);
}

} // namespace
