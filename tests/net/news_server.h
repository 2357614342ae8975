#pragma once

// The local HTTPS server of the news ticker's tests (https_news_server.py beside this file),
// started per test fixture on 127.0.0.1 with a throwaway certificate authority, and stopped by
// closing its standard input when the fixture ends.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace zibbo::testing {

class NewsServer {
  public:
    NewsServer() {
        std::string pattern = std::filesystem::temp_directory_path() / "news_server.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            error_ = "no temporary directory";
            return;
        }
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "www");
        Start();
    }

    ~NewsServer() {
        if (input_ >= 0) {
            ::close(input_);  // the server ends when its input closes
        }
        if (pid_ > 0) {
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (::waitpid(pid_, &status, WNOHANG) == 0) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    NewsServer(const NewsServer&) = delete;
    NewsServer& operator=(const NewsServer&) = delete;

    /// Empty when the server runs, else why it does not.
    const std::string& Error() const { return error_; }

    /// An address on the server whose certificate is for 127.0.0.1.
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// An address on the server whose certificate is for another host.
    std::string WrongHostUrl(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(wrongHostPort_) + path;
    }
    /// The certificate authority that signed both servers' certificates.
    const std::string& CaFile() const { return caFile_; }

    /// Serves `bytes` as /`name`.
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / "www" / name, std::ios::binary) << bytes;
    }

  private:
    void Start() {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            error_ = "no pipes";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string script = ZIBBO_SOURCE_DIR "/tests/net/https_news_server.py";
        const std::string dir = dir_.string();
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(dir.c_str()), nullptr};
        const int spawned = ::posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        if (spawned != 0) {
            pid_ = -1;
            ::close(out[0]);
            error_ = "python3 could not be started (scripts/deps.sh test installs it)";
            return;
        }
        // Certificates take a moment to make; a server that is not ready in 20 s is broken.
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd fd{out[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char buffer[256];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            line.append(buffer, static_cast<size_t>(n));
        }
        ::close(out[0]);
        std::istringstream words(line);
        std::string ready;
        words >> ready >> port_ >> wrongHostPort_ >> caFile_;
        if (ready != "READY" || port_ <= 0 || wrongHostPort_ <= 0) {
            error_ = "the test server did not start (needs python3 and openssl): '" + line + "'";
        }
    }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int input_ = -1;
    int port_ = 0;
    int wrongHostPort_ = 0;
    std::string caFile_;
    std::string error_;
};

}  // namespace zibbo::testing
