#pragma once

#include <string>

namespace zibbo {

/// Where the news ticker fetches its news file unless the settings file names another address.
inline constexpr char kDefaultTickerAddress[] = "https://www.blorpzibbo.com/tickertext/ticker.txt";

/// The user's settings. One process-wide record; every part reads it directly. It holds these
/// defaults until the settings file is loaded.
struct ProgramSettings {
    int PlaySpeed = 4;  // 1 (fastest) to 10; a play step waits (PlaySpeed + 5) x 100 ms
    bool AlwaysHint = true;
    bool MinimizeToTray = false;
    bool AlwaysOnTop = true;
    bool AlwaysPlayAgain = true;
    int PlayTime = 6;  // position in the "Play Time" list, 0 to 6; 6 is "Never Stop"
    bool PlaySoundOnStart2 = false;
    std::string SoundFile = "Fenwright.wav";
    bool UseUndos = true;
    bool UsePowerUps = true;
    bool rainbow = false;
    /// Read from the file but never written back, so a file keeps following the build's
    /// address until its owner sets one. An empty address leaves the band off.
    std::string TickerAddress = kDefaultTickerAddress;

    bool operator==(const ProgramSettings&) const = default;
};

/// The process-wide settings record.
ProgramSettings& Settings();

}  // namespace zibbo
