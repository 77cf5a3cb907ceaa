// The sub-process's page bridge: "TriggerEventMessage" delivered to the page,
// "NotifyRequestMessage" sent by the page's commands.
#include <atomic>

#include "router_fixture.h"

using namespace router_test;
using cefsim::SimQueryControl;
using cefsim::SimValue;

namespace {

// Checks both directions of the page bridge on the browser and client that the fixture sets up.
// One test sends process messages to the renderer and reads back the events recorded for the page.
// The other makes the page issue a command and inspects received_, which the fixture's client
// fills with messages the router declines.
class RouterPageTest : public RouterFixture {};

TEST_F(RouterPageTest, TriggerEventReachesThePageListeners) {
  // The listener runs on the renderer thread while the test body reads both results from its own
  // thread, hence the atomics.
  std::atomic<int> listener_calls{0};
  std::atomic<bool> listener_on_renderer{false};
  SimQueryControl::AddEventListener(id_, [&](const cefsim::SimPageEvent& event) {
    listener_on_renderer = CefCurrentlyOn(TID_RENDERER);
    if (event.name == "onAppQuit")
      ++listener_calls;
  });

  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("TriggerEventMessage");
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  args->SetString(0, "onAppQuit");
  args->SetBool(1, true);
  // The smallest 32-bit int, built by subtraction because the literal 2147483648 does not fit an
  // int before the minus is applied.
  args->SetInt(2, -2147483647 - 1);
  args->SetDouble(3, 2.5);
  args->SetString(4, "a");
  args->SetNull(5);
  // Carries the event name alone, so its values must come out empty: index 0 is not counted among
  // them.
  CefRefPtr<CefProcessMessage> bare = CefProcessMessage::Create("TriggerEventMessage");
  bare->GetArgumentList()->SetString(0, "onRequestRecentContactCoordinates");
  ASSERT_TRUE(browser_->SendProcessMessage(PID_RENDERER, message));
  ASSERT_TRUE(browser_->SendProcessMessage(PID_RENDERER, bare));

  ASSERT_TRUE(SimQueryControl::WaitForEvents(id_, 2));
  auto events = SimQueryControl::Events(id_);
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ("onAppQuit", events[0].name);
  EXPECT_TRUE(events[0].delivered);
  EXPECT_EQ("http://example.test/", events[0].frame_url);
  const std::vector<SimValue> expected = {SimValue::Bool(true), SimValue::Int(-2147483647 - 1),
                                          SimValue::Double(2.5), SimValue::String("a"), SimValue::Null()};
  EXPECT_EQ(expected, events[0].values);
  EXPECT_EQ("onRequestRecentContactCoordinates", events[1].name);
  EXPECT_TRUE(events[1].values.empty());

  EXPECT_EQ(1, listener_calls.load());
  EXPECT_TRUE(listener_on_renderer.load());
}

TEST_F(RouterPageTest, PageCommandSendsNotifyRequestMessage) {
  ASSERT_TRUE(SimQueryControl::SendCommand(
      id_, "RecordStatsActionIntString",
      {SimValue::String("category"), SimValue::String("action"), SimValue::Int(-1), SimValue::Int(5),
       SimValue::String("\xC3\xA9t\xC3\xA9")}));
  ASSERT_TRUE(messages_.WaitFor([&] { return !received_.empty(); }));

  // Held until the test ends, because the client appends to received_ under this mutex and m
  // refers into that vector.
  std::lock_guard<std::mutex> lock(messages_.mutex());
  ASSERT_EQ(1u, received_.size()) << "the router does not take page commands";
  const ReceivedMessage& m = received_[0];
  EXPECT_TRUE(m.on_ui);
  EXPECT_EQ("NotifyRequestMessage", m.name);
  // The command's name comes first and its five arguments follow in order: 1 + 5 = 6 entries.
  ASSERT_EQ(6u, m.args->GetSize());
  EXPECT_EQ("RecordStatsActionIntString", m.args->GetString(0).ToString());
  EXPECT_EQ("category", m.args->GetString(1).ToString());
  EXPECT_EQ("action", m.args->GetString(2).ToString());
  EXPECT_EQ(-1, m.args->GetInt(3));
  EXPECT_EQ(5, m.args->GetInt(4));
  EXPECT_EQ("\xC3\xA9t\xC3\xA9", m.args->GetString(5).ToString());
}

}  // namespace
