#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <set>
#include <utility>

#include "appicon/ApplicationIcon.h"

namespace {

using Sizes = std::set<std::pair<int, int>>;

const Sizes kRenderedSizes{{16, 16}, {24, 24},   {32, 32},  {48, 48},
                           {64, 64}, {128, 128}, {256, 256}};

Sizes sizesOf(const QIcon& icon) {
    Sizes sizes;
    for (const QSize& size : icon.availableSizes()) sizes.emplace(size.width(), size.height());
    return sizes;
}

// The drawing's bill edge crosses the middle row; the corners stay transparent.
bool looksDrawn(const QImage& image) {
    const int middle = image.height() / 2;
    bool opaqueSomewhere = false;
    for (int x = 0; x < image.width(); ++x)
        opaqueSomewhere |= qAlpha(image.pixel(x, middle)) == 255;
    return opaqueSomewhere && qAlpha(image.pixel(0, 0)) == 0;
}

TEST(ApplicationIcon, HoldsEveryRenderedSizeDrawnAtThatSize) {
    const QIcon icon = applicationIcon();
    ASSERT_EQ(sizesOf(icon), kRenderedSizes);
    for (const auto& [width, height] : kRenderedSizes) {
        SCOPED_TRACE(width);
        const QImage image = icon.pixmap(QSize(width, height), 1.0).toImage();
        EXPECT_EQ(image.width(), width);
        EXPECT_EQ(image.height(), height);
        EXPECT_TRUE(looksDrawn(image));
    }
}

TEST(ApplicationIcon, IsTheIconOfEveryWindowOfTheProgram) {
    QWidget window;
    EXPECT_EQ(sizesOf(QApplication::windowIcon()), kRenderedSizes);
    EXPECT_EQ(sizesOf(window.windowIcon()), kRenderedSizes);
}

}  // namespace
