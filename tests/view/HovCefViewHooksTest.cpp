// The view's hooks as the browser client reaches them: direct load hooks on
// CEF's UI thread with their default bodies, queued slots on the GUI thread,
// and slots carrying std::wstring held back until the host registers it.
#include "ViewFixture.h"

#include "testing/SimPageModel.h"

using namespace hovtest;

namespace {

bool sameCall(const HookCall& call, const QVariantList& args)
{
    return call.args == args;
}

TEST_F(ViewTest, OnlyTheMainFrameEndsThePageButAnyFrameErrorDoes)
{
    cefsim::SimPage framed;
    framed.sub_frames.push_back({"child", "http://child.test/"});
    cefsim::SimPageModel::Set("http://framed.test/", framed);
    cefsim::SimPage broken;
    broken.load_error = ERR_CONNECTION_REFUSED;
    cefsim::SimPageModel::Set("http://broken-child.test/", broken);
    cefsim::SimPage withBrokenFrame;
    withBrokenFrame.sub_frames.push_back({"bad", "http://broken-child.test/"});
    cefsim::SimPageModel::Set("http://broken-frame.test/", withBrokenFrame);

    RecordingView* view = addView("http://framed.test/");
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd")) << [&]{ std::string s="DBG"; for (auto& c : view->calls()) s += " " + c.name; return s; }();
    ASSERT_TRUE(view->waitFor("onLoadEnd", 2));  // sub-frame and main frame
    pump(50);
    ASSERT_EQ(view->count("onMainPageLoadEnd"), 1);
    EXPECT_TRUE(sameCall(view->calls("onMainPageLoadEnd")[0], {true, false, QString()}));
    for (const HookCall& call : view->calls()) {
        if (call.name.rfind("onLoad", 0) == 0 || call.name == "onMainPageLoadEnd") {
            EXPECT_FALSE(call.onGuiThread) << call.name;  // CEF's UI thread, directly
        }
    }

    view->clearCalls();
    view->navigateToUrl("http://broken-frame.test/");
    ASSERT_TRUE(view->waitFor("onLoadError"));
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd", 2));
    const std::vector<HookCall> ends = view->calls("onMainPageLoadEnd");
    EXPECT_TRUE(sameCall(ends[0], {false, false, QString()}));
    EXPECT_TRUE(sameCall(ends[1], {true, false, QString()}));
    EXPECT_EQ(view->calls("onLoadError")[0].args[0].toInt(), int(ERR_CONNECTION_REFUSED));
}

class UnregisteredHostTest : public ViewTest {
protected:
    void SetUp() override
    {
        app();
        top = new QWidget();
        top->setLayout(new QGridLayout());
        top->resize(400, 300);
        top->show();
    }
};

TEST_F(UnregisteredHostTest, WideStringSlotsWaitForTheHostsTypeRegistration)
{
    RecordingView* view = addView("http://titled.test/");
    ASSERT_TRUE(view->waitFor("onMainPageLoadEnd"));
    pump(100);
    EXPECT_EQ(view->count("onAddressChange"), 0);
    EXPECT_EQ(view->count("onTitleChange"), 0);

    registerHostMetaTypes();
    view->navigateToUrl("http://titled-again.test/");
    ASSERT_TRUE(view->waitFor("onAddressChange"));
    const HookCall call = view->calls("onAddressChange")[0];
    EXPECT_TRUE(call.onGuiThread);
    EXPECT_EQ(call.args[0].toString(), "http://titled-again.test/");
}

} // namespace
