// The registry lookup and CefFrame::LoadString are the same functions whichever
// header a translation unit includes first, although <windows.h> renames both
// names (GetObject, LoadString) with macros.
#include "IncludeOrderProbe.h"

#include "Nuvola.h"

#include <gtest/gtest.h>

namespace {

using namespace includeorder;

TEST(IncludeOrder, RegistryLookupFindsTheSameObjectInEitherOrder)
{
    const std::wstring name = L"includeorder.dll@Widget";
    std::shared_ptr<Framework::Nuvola> registry = Framework::GetNuvola();
    int created = 0;
    ASSERT_TRUE(registry->registerFactory(
        name, [&created]() -> void* { return new Widget{++created}; },
        [](void* object) { delete static_cast<Widget*>(object); }));

    std::shared_ptr<Widget> first = makerfirst::lookUp(name);
    std::shared_ptr<Widget> second = windowsfirst::lookUp(name);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, created);

    first.reset();
    second.reset();
    registry->unregisterFactory(name);
}

TEST(IncludeOrder, LoadStringReachesTheFrameInEitherOrder)
{
    CefRefPtr<CefFrame> frame = makeRecordingFrame();
    makerfirst::loadText(frame, "<p>one</p>", "about:one");
    windowsfirst::loadText(frame, "<p>two</p>", "about:two");
    EXPECT_EQ((std::vector<std::string>{"<p>one</p>|about:one", "<p>two</p>|about:two"}),
              recordedLoads(frame));
}

} // namespace
