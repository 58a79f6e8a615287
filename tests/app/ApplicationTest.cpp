#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"

namespace {

struct Box {
    std::string title;
    std::string text;
    bool operator==(const Box&) const = default;
};

void PrintTo(const Box& box, std::ostream* out) { *out << box.title << ": " << box.text; }

// The application with an error box that notes what it is asked to show.
class ApplicationTest : public testing::Test {
protected:
    std::vector<Box> boxes;
    Application application{[this](const std::string& title, const std::string& text) {
        boxes.push_back({title, text});
    }};
};

TEST_F(ApplicationTest, IsTheInstanceWhileItLives) {
    EXPECT_EQ(Application::instance(), &application);
    {
        Application inner{[](const std::string&, const std::string&) {}};
        EXPECT_EQ(Application::instance(), &inner);
    }
    EXPECT_EQ(Application::instance(), nullptr);
}

TEST_F(ApplicationTest, IsTitledAfterThisProgram) { EXPECT_EQ(application.title(), "App_tests"); }

TEST_F(ApplicationTest, AFailingHandlerShowsItsMessageByTheBoxRuleAndTheNextHandlerRuns) {
    int ran = 0;
    Application::runHandler([] { throw std::runtime_error("Item 13 may not be changed"); });
    Application::runHandler([&ran] { ++ran; });
    Application::runHandler([] { throw std::runtime_error("a\r\nb)"); });
    EXPECT_EQ(boxes, (std::vector<Box>{{"App_tests", "Item 13 may not be changed."},
                                       {"App_tests", "a\r\nb)"}}));
    EXPECT_EQ(ran, 1);
}

TEST_F(ApplicationTest, CancelledShowsNothing) {
    Application::runHandler([] { throw Cancelled(); });
    application.handleException(std::make_exception_ptr(Cancelled()));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ApplicationTest, AnExceptionOfNoStandardTypeShowsAFixedText) {
    Application::runHandler([] { throw 42; });
    EXPECT_EQ(boxes, (std::vector<Box>{{"App_tests", "Unknown error."}}));
}

TEST(ApplicationAbsent, AFailingHandlerGoesOnToTheCaller) {
    ASSERT_EQ(Application::instance(), nullptr);
    EXPECT_THROW(Application::runHandler([] { throw std::runtime_error("x"); }),
                 std::runtime_error);
}

}  // namespace
