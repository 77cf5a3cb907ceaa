// The query handler on its own, on CEF's UI thread, with recording router
// callbacks: pending map, answers, cancels, destruction and the lock order.
#include "ClientFixture.h"

#include "HovCefViewJsMsgHandler.h"
#include "HovQueryRequest.h"
#include "support/HostApp.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using clienttest::RecordingCallback;
using clienttest::runOnUi;

namespace {

class QueryReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<HovQueryRequest> received;
public slots:
    void processHovQueryRequest(HovQueryRequest request) { received.push_back(request); }
};

class JsMsgHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hovtest::app();
        // A view starts CEF, whose UI thread the handler runs on.
        view = std::make_unique<hovtest::RecordingView>("about:blank");
        handler = new HovCefViewJsMsgHandler(&receiver);
    }
    void TearDown() override
    {
        runOnUi([this] { delete handler; });
        view.reset();
    }

    CefRefPtr<RecordingCallback> query(int64 id, const std::string& text, bool* accepted = nullptr)
    {
        CefRefPtr<RecordingCallback> callback = new RecordingCallback;
        bool ok = false;
        EXPECT_TRUE(runOnUi([&] { ok = handler->OnQuery(nullptr, nullptr, id, text, false, callback.get()); }));
        if (accepted)
            *accepted = ok;
        return callback;
    }
    void cancel(int64 id)
    {
        EXPECT_TRUE(runOnUi([&] { handler->OnQueryCanceled(nullptr, nullptr, id); }));
    }

    QueryReceiver receiver;
    std::unique_ptr<hovtest::RecordingView> view;
    HovCefViewJsMsgHandler* handler = nullptr;
};

TEST_F(JsMsgHandlerTest, RefusesEveryQueryWithoutAView)
{
    HovCefViewJsMsgHandler* orphan = new HovCefViewJsMsgHandler(nullptr);
    bool accepted = true;
    CefRefPtr<RecordingCallback> callback = new RecordingCallback;
    ASSERT_TRUE(runOnUi([&] {
        accepted = orphan->OnQuery(nullptr, nullptr, 1, "x", false, callback.get());
        delete orphan;
    }));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(callback->answers(), 0);
}

TEST_F(JsMsgHandlerTest, TwoQueriesInFlightAnsweredInReverseOrder)
{
    auto first = query(1, "first");
    auto second = query(2, "second");
    ASSERT_TRUE(hovtest::waitUntil([&] { return receiver.received.size() == 2; }));
    // A value reaches its query's state only while the pending map holds it.
    EXPECT_EQ(receiver.received[0].request(), QString("first"));
    EXPECT_EQ(receiver.received[1].request(), QString("second"));

    receiver.received[1].responseSuccess("two");
    receiver.received[0].responseFailure(7, "one");
    EXPECT_EQ(second->log(), std::vector<std::string>{"success:two"});
    EXPECT_EQ(first->log(), std::vector<std::string>{"failure:7:one"});
    // Answered: out of the map, so every copy is empty and answers nothing.
    EXPECT_TRUE(receiver.received[0].request().isEmpty());
    EXPECT_TRUE(receiver.received[1].request().isEmpty());
    receiver.received[1].responseFailure(1, "late");
    EXPECT_EQ(second->answers(), 1);
}

TEST_F(JsMsgHandlerTest, CancelBeforeTheSlotRunsLeavesAnEmptyRequest)
{
    auto callback = query(5, "text");
    cancel(5);
    ASSERT_TRUE(hovtest::waitUntil([&] { return receiver.received.size() == 1; }));
    EXPECT_TRUE(receiver.received[0].request().isEmpty());
    receiver.received[0].responseSuccess("ignored");
    EXPECT_EQ(callback->answers(), 0);
    cancel(5);  // an id no longer pending is ignored
}

TEST_F(JsMsgHandlerTest, AnsweredPersistentQueryIgnoresALaterCancel)
{
    CefRefPtr<RecordingCallback> callback = new RecordingCallback;
    ASSERT_TRUE(runOnUi([&] { handler->OnQuery(nullptr, nullptr, 9, "p", true, callback.get()); }));
    ASSERT_TRUE(hovtest::waitUntil([&] { return receiver.received.size() == 1; }));
    receiver.received[0].responseSuccess("once");
    receiver.received[0].responseSuccess("twice");
    cancel(9);
    EXPECT_EQ(callback->log(), std::vector<std::string>{"success:once"});
}

TEST_F(JsMsgHandlerTest, DestructionCancelsEveryPendingQuery)
{
    auto a = query(1, "a");
    auto b = query(2, "b");
    ASSERT_TRUE(hovtest::waitUntil([&] { return receiver.received.size() == 2; }));
    ASSERT_TRUE(runOnUi([&] { delete handler; }));
    handler = new HovCefViewJsMsgHandler(&receiver);
    for (const HovQueryRequest& request : receiver.received) {
        EXPECT_TRUE(request.request().isEmpty());
        request.responseSuccess("late");
    }
    EXPECT_EQ(a->answers(), 0);
    EXPECT_EQ(b->answers(), 0);
}

// Answers from several threads (a success and a failure for every query) race
// cancels on CEF's UI thread, the lock order state -> handler under
// ThreadSanitizer: every query gets exactly one outcome, answered once or
// cancelled unanswered, and none is left pending.
TEST_F(JsMsgHandlerTest, AnswersRacingCancelsGiveEachQueryExactlyOneOutcome)
{
    const int kQueries = 300;
    std::vector<CefRefPtr<RecordingCallback>> callbacks;
    ASSERT_TRUE(runOnUi([&] {
        for (int i = 0; i < kQueries; ++i) {
            callbacks.push_back(new RecordingCallback);
            handler->OnQuery(nullptr, nullptr, i + 1, "q" + std::to_string(i), false, callbacks.back().get());
        }
    }));
    ASSERT_TRUE(hovtest::waitUntil([&] { return receiver.received.size() == size_t(kQueries); }));
    const std::vector<HovQueryRequest> requests = receiver.received;
    auto cancelled = [](int i) { return i % 3 == 0; };

    std::vector<int> atCancel(kQueries, -1);
    std::atomic<int> ready(0);
    std::vector<std::thread> answerers;
    for (int t = 0; t < 4; ++t) {
        answerers.emplace_back([&, t] {
            ++ready;
            while (ready.load() < 5) {
            }
            // Threads 0 and 2 take the even queries, 1 and 3 the odd ones; one
            // of each pair answers with success, the other with failure.
            for (int i = t % 2; i < kQueries; i += 2) {
                if (t < 2)
                    requests[i].responseSuccess(QString::number(t));
                else
                    requests[i].responseFailure(t, QString::number(t));
            }
        });
    }
    ASSERT_TRUE(runOnUi([&] {
        ++ready;
        while (ready.load() < 5) {
        }
        for (int i = kQueries - 1; i >= 0; --i)
            if (cancelled(i)) {
                handler->OnQueryCanceled(nullptr, nullptr, i + 1);
                // What the page has when the cancel returns is all it ever gets.
                atCancel[i] = callbacks[i]->answers();
            }
    }));
    for (auto& thread : answerers)
        thread.join();

    for (int i = 0; i < kQueries; ++i) {
        SCOPED_TRACE(i);
        const int answers = callbacks[i]->answers();
        EXPECT_LE(answers, 1);
        if (cancelled(i)) {
            EXPECT_EQ(answers, atCancel[i]);
        } else {
            EXPECT_EQ(answers, 1);
        }
        // Either way the query is over: every copy is empty.
        EXPECT_TRUE(requests[i].request().isEmpty());
    }
}

} // namespace

#include "JsMsgHandlerTest.moc"
