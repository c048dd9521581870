// One running copy per CLASS: the lock and the socket live in a folder of
// the user alone; a later copy reaches the first; a peer that connects and
// says nothing keeps neither later copies nor the end waiting.
#include "app/main/UxSingleInstance.h"
#include "tests/host/DemoGame.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Claim = UxSingleInstance::Claim;

constexpr auto patience = std::chrono::seconds(10);

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lvxrun.XXXXXX").string();
        m_runtime = mkdtemp(pattern.data());
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_oldRuntime = old ? std::make_unique<std::string>(old) : nullptr;
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    void TearDown() override {
        if (m_oldRuntime) {
            setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        fs::remove_all(m_runtime);
    }

    fs::path folder() const { return m_runtime / "lumivex"; }
    // The one socket in the folder.
    std::string socketPath() const {
        for (const auto& entry : fs::directory_iterator(folder())) {
            if (entry.is_socket()) {
                return entry.path().string();
            }
        }
        return {};
    }

    fs::path m_runtime;
    std::unique_ptr<std::string> m_oldRuntime;
};

// A peer that connects and then says nothing.
class SilentPeer {
public:
    explicit SilentPeer(const std::string& path) : m_socket(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        connected = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SilentPeer() { close(m_socket); }
    bool connected = false;

private:
    int m_socket;
};

TEST_F(SingleInstanceTest, LaterCopyReachesTheFirstThroughAPrivateFolder) {
    std::atomic<int> fronts{0}, editorFronts{0};
    UxSingleInstance first;
    ASSERT_EQ(
        first.acquire("Game", false, [&](bool editor) { ++(editor ? editorFronts : fronts); }),
        Claim::first);
    struct stat info;
    ASSERT_EQ(stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());

    EXPECT_EQ(UxSingleInstance().acquire("Game", false, nullptr), Claim::otherCopyRuns);
    EXPECT_EQ(UxSingleInstance().acquire("Game", true, nullptr), Claim::otherCopyRuns);
    EXPECT_TRUE(DemoGame::waitUntil([&] { return fronts == 1 && editorFronts == 1; }));
    // Another CLASS, and one of characters that a file name cannot hold,
    // are games of their own.
    EXPECT_EQ(UxSingleInstance().acquire("Other", false, nullptr), Claim::first);
    EXPECT_EQ(UxSingleInstance().acquire("a/b\\c d", false, nullptr), Claim::first);
    EXPECT_EQ(UxSingleInstance().acquire(std::string(300, 'x').c_str(), false, nullptr),
              Claim::first);
}

// A copy that ends frees the name at once; a socket file left by a copy
// that did not end in order is no obstacle.
TEST_F(SingleInstanceTest, NameIsFreeAgainAfterTheFirstCopyEnds) {
    std::string leftOver;
    {
        UxSingleInstance first;
        ASSERT_EQ(first.acquire("Game", false, nullptr), Claim::first);
        leftOver = socketPath();
    }
    std::ofstream(leftOver) << "stale";
    UxSingleInstance again;
    EXPECT_EQ(again.acquire("Game", false, nullptr), Claim::first);
    EXPECT_EQ(UxSingleInstance().acquire("Game", false, nullptr), Claim::otherCopyRuns);
}

// A folder that others may enter, or that belongs to someone else, is not
// trusted: the copy runs without the check. The same folder made private
// (its mode just inside the limit) is taken.
TEST_F(SingleInstanceTest, FolderOpenToOthersOrOfAnotherOwnerIsNotTrusted) {
    fs::create_directory(folder());
    for (const mode_t mode : {0777, 0750, 0701}) {
        SCOPED_TRACE(mode);
        chmod(folder().c_str(), mode);
        EXPECT_EQ(UxSingleInstance().acquire("Game", false, nullptr), Claim::unchecked);
    }
    chmod(folder().c_str(), 0700);
    EXPECT_EQ(UxSingleInstance().acquire("Game", false, nullptr), Claim::first);
    if (getuid() == 0) {
        ASSERT_EQ(chown(folder().c_str(), 12345, 12345), 0);
        EXPECT_EQ(UxSingleInstance().acquire("Game", false, nullptr), Claim::unchecked);
    }
}

// A peer that connects and sends nothing delays a later copy by at most
// the time-out of one request, and does not keep the first copy from
// ending.
TEST_F(SingleInstanceTest, SilentPeerBlocksNeitherLaterCopiesNorTheEnd) {
    std::atomic<int> fronts{0};
    auto first = std::make_unique<UxSingleInstance>();
    ASSERT_EQ(first->acquire("Game", false, [&](bool) { ++fronts; }), Claim::first);
    SilentPeer silent(socketPath());
    ASSERT_TRUE(silent.connected);
    EXPECT_EQ(UxSingleInstance().acquire("Game", false, nullptr), Claim::otherCopyRuns);
    EXPECT_TRUE(DemoGame::waitUntil([&] { return fronts == 1; }));

    SilentPeer another(socketPath());
    ASSERT_TRUE(another.connected);
    auto ending = std::async(std::launch::async, [&first] { first.reset(); });
    EXPECT_EQ(ending.wait_for(patience), std::future_status::ready);
}

} // namespace
