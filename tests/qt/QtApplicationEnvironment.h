#pragma once
// The one QApplication a Qt test program shares: made when the tests run, not when
// they are listed, and gone before the program ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace zortana::testing {

class QtApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "zortana_qt_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

}  // namespace zortana::testing
