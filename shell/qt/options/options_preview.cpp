// zibbo-options: runs the options command on its own, on the settings file the program uses (or
// on the file given as the only argument), and prints the settings record after OK.
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "res/icon_resources.h"

#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "shell/qt/options/options_command.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [settings-file]\n", argv[0]);
        return 2;
    }
    if (argc == 2) {
        zibbo::OverrideSettingsFilePath(argv[1]);
    }
    zibbo::LoadSettings();
    zibbo::OptionsServices services;
    services.playSound = [](const std::string& path) {
        std::printf("play %s\n", path.c_str());
        std::fflush(stdout);
    };
    // The program's own icons, as the main window hands them over.
    services.icon = [](int id) {
        QIcon icon;
        for (int size : zibbo::IconResourceSizes(id)) {
            const auto bytes = zibbo::IconResource(id, size);
            QPixmap pixmap;
            if (pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()), "PNG")) {
                icon.addPixmap(pixmap);
            }
        }
        return icon;
    };
    if (!zibbo::RunOptionsCommand(nullptr, services)) {
        std::printf("cancelled\n");
        return 1;
    }
    const zibbo::ProgramSettings& s = zibbo::Settings();
    std::printf("saved to %s\n", zibbo::SettingsFilePath().path.c_str());
    std::printf("PlaySpeed %d, PlayTime %d, AlwaysOnTop %d, SoundFile %s\n", s.PlaySpeed,
                s.PlayTime, s.AlwaysOnTop ? 1 : 0, s.SoundFile.c_str());
    return 0;
}
