/*
 * Runs the settings reader and writer against a real directory, to check what they leave on disk
 * as well as what they return. Each test gets a fresh directory and one settings path in it; Put
 * and Get go round the INI functions and work on raw bytes, while Entries reveals stray temporary
 * files. The later tests kill saves half-way in a forked child and then check the leftovers, their
 * permissions and the clean-up by the next save.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "settings/file_bytes.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class IniFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so the pattern must be a mutable
        // string; afterwards it holds the real path.
        std::string pattern = fs::temp_directory_path() / "ini_file_test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "Fenwright.ini";
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner full access again in case a test took it away, since entries can't be
        // removed from a directory without write permission. Errors are swallowed so that clean-up
        // doesn't fail a test.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Get() const {
        const FileBytes file = ReadFileBytes(path_);
        EXPECT_EQ(file.status, FileBytes::Status::kRead);
        return file.bytes;
    }
    // Entries of the directory, so tests see any temporary file left behind.
    int Entries() const {
        return static_cast<int>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreated) {
    EXPECT_EQ(IniReadInt(path_, "SPEED", "PlaySpeed:", 4), 4);
    EXPECT_EQ(IniReadString(path_, "SOUND", "SoundFile:", "Fenwright.wav"), "Fenwright.wav");
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(IniFileTest, WritesCreateAndEditTheFile) {
    ASSERT_TRUE(IniWriteString(path_, "S", "a", "1"));
    ASSERT_TRUE(IniWriteString(path_, "T", "b", "2"));
    ASSERT_TRUE(IniWriteString(path_, "S", "c", "3"));
    // Section and key match without regard to ASCII case, so this overwrites a=1 with 4 and keeps
    // the file's spelling; no second section or key appears.
    ASSERT_TRUE(IniWriteString(path_, "s", "A", "4"));
    EXPECT_EQ(Get(), "[S]\r\na=4\r\nc=3\r\n[T]\r\nb=2\r\n");
    EXPECT_EQ(IniReadInt(path_, "S", "a", 0), 4);
    EXPECT_EQ(Entries(), 1);
}

TEST_F(IniFileTest, RewriteKeepsPermissions) {
    Put("[S]\r\na=1\r\n");
    // Mode 0640 differs from the owner-only mode a save's temporary file has, so a replacement
    // that didn't copy the old mode would show up here.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(IniWriteString(path_, "S", "a", "2"));
    EXPECT_EQ(fs::status(path_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Get(), "[S]\r\na=2\r\n");
}

TEST_F(IniFileTest, WritingThroughASymlinkReplacesItsTarget) {
    const fs::path real = dir_ / "real.ini";
    std::ofstream(real, std::ios::binary) << "[S]\r\na=1\r\n";
    fs::create_symlink(real, path_);
    ASSERT_TRUE(IniWriteString(path_, "S", "a", "2"));
    // The link itself must survive; a rename onto the link's own path would have put a plain file
    // in its place.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Get(), "[S]\r\na=2\r\n");
}

TEST_F(IniFileTest, FailedWritesLeaveEverythingAsItWas) {
    EXPECT_FALSE(IniWriteString((dir_ / "no-such-dir" / "x.ini").string(), "S", "a", "1"));
    // The missing parent directory isn't created either.
    EXPECT_EQ(Entries(), 0);

    // Read-only: refused even for root, as Windows refuses a file with the read-only attribute.
    const std::string original = "; mine\r\n[S]\r\na=1\r\n";
    Put(original);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(IniWriteString(path_, "S", "a", "2"));
    EXPECT_EQ(IniReadInt(path_, "S", "a", 0), 1);
    EXPECT_EQ(Get(), original);
    EXPECT_EQ(Entries(), 1);
}

TEST_F(IniFileTest, ADirectoryWhereTheFileShouldBeReadsAsMissing) {
    fs::create_directory(path_);
    EXPECT_EQ(IniReadInt(path_, "S", "a", 7), 7);
    EXPECT_FALSE(IniWriteString(path_, "S", "a", "1"));
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(Entries(), 1);
}

TEST_F(IniFileTest, AFifoWhereTheFileShouldBeDoesNotHang) {
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    EXPECT_EQ(IniReadInt(path_, "S", "a", 7), 7);
    EXPECT_FALSE(IniWriteString(path_, "S", "a", "1"));
}

TEST_F(IniFileTest, NulBytesAndLongLinesSurviveARewrite) {
    const std::string before = "[S]\0junk\r\nbig="s + std::string(1 << 16, 'x') + "\r\nn=\0 9\r\n"s;
    Put(before);
    // The limit applies to what is read: 32766 of the 65536 characters come back, while the
    // rewrite below must keep them all.
    EXPECT_TRUE(IniReadString(path_, "S", "big", "") == std::string(32766, 'x'));
    EXPECT_EQ(IniReadInt(path_, "S", "n", 5), 5);  // the value reads as empty
    ASSERT_TRUE(IniWriteString(path_, "S", "n", "6"));
    std::string expected = before;
    // The last line is 7 bytes: n, =, NUL, space, 9, CR, LF. Replacing the first 5 keeps its line
    // end, and everything before it stays as it was.
    expected.replace(expected.size() - 7, 5, "n=6");
    EXPECT_TRUE(Get() == expected);  // too long to print
}

TEST_F(IniFileTest, RandomBytesReadWithoutHarmAndTakeAWrite) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(1000 + round * 500, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        Put(bytes);
        IniReadString(path_, "SOUND", "SoundFile:", "d");
        IniReadInt(path_, "SPEED", "PlaySpeed:", 4);
        // Whatever the bytes hold, the value just written must be the one found afterwards, so
        // writer and reader have to agree on which section and key come first.
        ASSERT_TRUE(IniWriteString(path_, "SPEED", "PlaySpeed:", "8"));
        EXPECT_EQ(IniReadInt(path_, "SPEED", "PlaySpeed:", 4), 8) << "round " << round;
    }
}

// Saves killed at any moment: what they leave behind is readable by its owner only, whatever the
// umask, and the next save removes it.
TEST_F(IniFileTest, KilledSavesLeaveNothingOthersCanReadAndTheNextSaveCleansUp) {
    Put("[S]\r\na=1\r\n");
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    // With no umask, any group or other permission bits left out of a temporary file were left out
    // by the save itself.
    const mode_t saved = ::umask(0);
    // Four MiB makes each save last long enough for a kill to land in the middle of it.
    const std::string big = "[S]\r\na=" + std::string(4 << 20, 'x') + "\r\n";
    std::mt19937 random(7);
    int leftovers = 0;
    for (int round = 0; round < 40 && leftovers < 3; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child loops until it is killed, so it never returns into the test framework or
            // runs TearDown on the shared directory.
            for (;;) {
                ReplaceFileAtomically(path_, big);
            }
        }
        ::usleep(2000 + random() % 20000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path() != path_) {
                ++leftovers;
                EXPECT_EQ(
                    entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all),
                    fs::perms::none)
                    << entry.path();
            }
        }
    }
    ::umask(saved);
    EXPECT_GT(leftovers, 0) << "no save was killed half-way; the test proves nothing";
    // The file holds one whole version, and the next save removes the dead saves' files.
    const std::string now = Get();
    EXPECT_TRUE(now == "[S]\r\na=1\r\n" || now == big);
    // The big version is over the size a save takes for a settings file; start from a small one.
    Put("[S]\r\na=1\r\n");
    ASSERT_TRUE(IniWriteString(path_, "S", "a", "2"));
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A save in progress in another, living copy keeps its temporary file.
TEST_F(IniFileTest, ALiveSavesTemporaryFileIsLeftAlone) {
    // The parent process outlives this test, so its id in the name marks the file as belonging to
    // a save that may still be running.
    const fs::path live = dir_ / (".Fenwright.ini.tmp-" + std::to_string(::getppid()) + "-1");
    std::ofstream(live) << "half";
    ASSERT_TRUE(IniWriteString(path_, "S", "a", "1"));
    EXPECT_TRUE(fs::exists(live));
}

}  // namespace
}  // namespace zibbo
