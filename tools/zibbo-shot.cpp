// zibbo-shot FILE.png: saves a capture of the whole X screen ($DISPLAY), as the assistant sees it.

#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "vision/image_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zibbo-shot FILE.png\n";
        return 2;
    }
    zibbo::X11OpenResult opened = zibbo::OpenX11Backend();
    if (!opened.backend) {
        std::cerr << "error: " << opened.error << "\n";
        return 1;
    }
    zibbo::ScreenPixels& screen = opened.backend->Screen();
    const zibbo::Size size = screen.ScreenSize();
    zibbo::Image picture;
    std::string why;
    if (!screen.Capture({0, 0, size.width - 1, size.height - 1}, picture) ||
        !zibbo::WriteImageFile(argv[1], picture, &why)) {
        std::cerr << "error: cannot save the screen to " << argv[1] << " " << why << "\n";
        return 1;
    }
    return 0;
}
