// Small helpers the end-to-end tests share: pausing, running a shell command and reading the
// " key=value" fields the practice table puts in its title (and the assistant in its log).

#pragma once

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace zibbo::e2e {

inline void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

inline bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// The value of " key=value" in a title or a log line; empty when the key is not there.
inline std::string Field(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(" " + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t begin = at + key.size() + 2;
    return text.substr(begin, text.find(' ', begin) - begin);
}

inline int Number(const std::string& text, const std::string& key) {
    return std::atoi(Field(text, key).c_str());
}

}  // namespace zibbo::e2e
