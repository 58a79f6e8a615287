#include <gtest/gtest.h>

#include <QCoreApplication>

#include "qt/QtApplication.h"

namespace {

TEST(QtApplication, IsNamedAfterTheTitleOfThisProgram) {
    EXPECT_EQ(QCoreApplication::applicationName(), "qt_tests");
    EXPECT_EQ(Application::instance()->title(), "qt_tests");
}

}  // namespace
