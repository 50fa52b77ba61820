// The window's tests run in one application object with the program's look.

#include "lrcplayer/ui/PlayerLook.h"
#include "platform/Headless.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PrepareHeadlessQt();  // offscreen also while the build lists the tests
    QApplication app(argc, argv);
    ApplyPlayerLook();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
