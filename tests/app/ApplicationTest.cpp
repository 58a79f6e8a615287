#include <gtest/gtest.h>

#include <memory>
#include <new>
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

void noBox(const std::string&, const std::string&) {}

TEST_F(ApplicationTest, OneMadeMeanwhileStandsInForItUntilItGoes) {
    EXPECT_EQ(Application::instance(), &application);
    {
        Application inner{noBox};
        EXPECT_EQ(Application::instance(), &inner);
    }
    EXPECT_EQ(Application::instance(), &application);
}

TEST_F(ApplicationTest, OnesThatGoOutOfOrderLeaveTheNewestThatLives) {
    auto middle = std::make_unique<Application>(noBox);
    auto newest = std::make_unique<Application>(noBox);
    middle.reset();
    EXPECT_EQ(Application::instance(), newest.get());
    newest.reset();
    EXPECT_EQ(Application::instance(), &application);
}

TEST(ApplicationAbsent, NoneIsTheInstanceOnceTheLastGoes) {
    { Application only{noBox}; }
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

// A box that itself fails, as one whose text cannot be converted does: the failure stops
// there, and the next handler runs.
TEST(FailingErrorBox, IsDroppedAndTheNextHandlerRuns) {
    int boxes = 0;
    Application application{[&boxes](const std::string&, const std::string&) {
        ++boxes;
        throw std::runtime_error("No conversion from CP950 to UTF-8");
    }};
    int ran = 0;
    EXPECT_NO_THROW(
        Application::runHandler([] { throw std::runtime_error("Missing Database property"); }));
    EXPECT_NO_THROW(application.handleException(std::make_exception_ptr(std::bad_alloc())));
    Application::runHandler([&ran] { ++ran; });
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(ran, 1);
}

TEST(ApplicationAbsent, AFailingHandlerGoesOnToTheCaller) {
    ASSERT_EQ(Application::instance(), nullptr);
    EXPECT_THROW(Application::runHandler([] { throw std::runtime_error("x"); }),
                 std::runtime_error);
}

}  // namespace
