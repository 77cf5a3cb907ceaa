#include <QGuiApplication>

#include <gtest/gtest.h>

// Qt's xcb plugin reads X events on its own thread and hands them to the GUI
// thread through atomics inside the (uninstrumented) Qt library, which
// ThreadSanitizer cannot see; only those Qt frames are suppressed.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:QXcbConnection::processXcbEvents\n"
           "race:QXcbEventQueue\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
