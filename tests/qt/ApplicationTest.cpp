/*
 * Checks that the Qt application's name and window title both come from this program's name.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "qt/QtApplication.h"

namespace {

TEST(QtApplication, IsNamedAfterTheTitleOfThisProgram) {
    EXPECT_EQ(QCoreApplication::applicationName(), "Qt_tests");
    EXPECT_EQ(Application::instance()->title(), "Qt_tests");
}

}  // namespace
