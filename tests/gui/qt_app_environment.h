#pragma once

// One QApplication for a whole GoogleTest executable, made before the first test. Include this
// in exactly one source file of a test executable.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace zibbo::testing {

class QtAppEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "zibbo-gui-test";
        static char* argv[] = {name, nullptr};
        // The label's environment may not reach every runner; these tests never need a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const kQtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace zibbo::testing
