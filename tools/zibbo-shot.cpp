// zibbo-shot FILE: saves the whole screen of the X display as a PNG, through the same capture the
// assistant reads the game with.

#include <iostream>
#include <string>

#include "platform/image.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "vision/image_file.h"

int main(int argc, char** argv) {
    using namespace zibbo;
    if (argc != 2) {
        std::cerr << "usage: zibbo-shot FILE.png\n";
        return 2;
    }
    X11OpenResult opened = OpenX11Backend();
    if (!opened.backend) {
        std::cerr << "zibbo-shot: " << opened.error << "\n";
        return 1;
    }
    InstallBackend(opened.backend.get());
    const Size size = Platform().Screen().ScreenSize();
    Image screen;
    const bool captured =
        Platform().Screen().Capture({0, 0, size.width - 1, size.height - 1}, screen);
    InstallBackend(nullptr);
    std::string why;
    if (!captured || !WriteImageFile(argv[1], screen, &why)) {
        std::cerr << "zibbo-shot: cannot save " << argv[1] << ": "
                  << (captured ? why : "the capture failed") << "\n";
        return 1;
    }
    return 0;
}
