#include "shell/qt/ui/screen_scaling.h"

#include <QGuiApplication>

namespace zibbo {

void UseScreenScaling() {
    // The environment's rounding policy would win over the call below.
    for (const char* name : {"QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"}) {
        qunsetenv(name);
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

}  // namespace zibbo
