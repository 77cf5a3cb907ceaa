// HovQueryRequest and HovQueryRequestState: one answer ends a query, a
// cancelled or finished query answers nothing, and no copy keeps it alive.
#include "HovQueryRequest.h"
#include "HovQueryRequestState.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QVariant>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records what the router would pass back to the page.
class RecordingCallback : public CefMessageRouterBrowserSide::Callback {
public:
    // An entry written by Success() carries code 0, because a success has no code of its own;
    // tests can then compare the same fields for both kinds of answer.
    struct Answer {
        bool success;
        int code;
        std::string text;
        std::wstring wide; // CEF's UTF-16 text, read back as wide text
    };

    // Both overrides lock, since answers arrive from a worker thread in one test and from several
    // threads at once in another.
    void Success(const CefString& response) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back(Answer{true, 0, response.ToString(), response.ToWString()});
    }
    void Failure(int error_code, const CefString& error_message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back(Answer{false, error_code, error_message.ToString(), error_message.ToWString()});
    }
    // Hands out a copy made under the lock, so a caller can walk the answers without holding the
    // mutex.
    std::vector<Answer> recorded()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return answers;
    }

private:
    std::mutex mutex;
    std::vector<Answer> answers;
    // Supplies CEF's reference counting, including HasOneRef(), which the tests use to see that a
    // state has let go of its callback.
    IMPLEMENT_REFCOUNTING(RecordingCallback);
};

class QueryRequestTest : public ::testing::Test {
protected:
    // The fixture holds one reference itself, so HasOneRef() turns true once the state has dropped
    // its own.
    CefRefPtr<RecordingCallback> callback = new RecordingCallback();
    int completions = 0;

    // The completion lambda captures the fixture, so a state made here must not outlive the test.
    // The callback is read at the time of the call: a test that swaps it has to do so first.
    std::shared_ptr<HovQueryRequestState> makeState(const QString& text = "ask")
    {
        return std::make_shared<HovQueryRequestState>(text, callback.get(), [this] { ++completions; });
    }
};

// A default-constructed value has no state behind it, so its text is empty and both answer calls
// must simply return.
TEST_F(QueryRequestTest, EmptyValueAnswersNothing)
{
    HovQueryRequest empty;
    EXPECT_TRUE(empty.request().isEmpty());
    empty.responseSuccess("x");
    empty.responseFailure(1, "y");
    EXPECT_TRUE(callback->recorded().empty());
}

TEST_F(QueryRequestTest, AnswersReachTheCallbackUnchanged)
{
    struct Case {
        bool success;
        int code;
        QString text;
    };
    const std::vector<Case> cases = {
        {true, 0, QString::fromUtf8("r\xC3\xA9ponse \xE2\x9C\x93")},
        {true, 0, QString()}, // an empty success is a success
        {false, -7, QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC")},
        {true, 0, QString::fromUtf8("\xF0\x9F\x98\x80 pair")}, // beyond the BMP: a surrogate pair
        {false, 2147483647, QString()},
    };
    for (const Case& c : cases) {
        callback = new RecordingCallback();
        completions = 0;
        std::shared_ptr<HovQueryRequestState> state = makeState(QString::fromUtf8("q\xC3\xBC"));
        HovQueryRequest live(state);
        EXPECT_EQ(live.request(), QString::fromUtf8("q\xC3\xBC"));
        if (c.success)
            live.responseSuccess(c.text);
        else
            live.responseFailure(c.code, c.text);
        const auto answers = callback->recorded();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].success, c.success);
        EXPECT_EQ(answers[0].code, c.code);
        EXPECT_EQ(answers[0].text, c.text.toStdString());
        // The text reaches CEF as UTF-16, not byte by byte.
        EXPECT_EQ(answers[0].wide, c.text.toStdWString());
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(QueryRequestTest, FirstAnswerEndsTheQueryForEveryCopy)
{
    // The handler's map holds the only lasting reference; completion drops it.
    std::shared_ptr<HovQueryRequestState> pending;
    // The lambda refers to the very pointer that owns the state, so answering removes the lasting
    // owner while the state is still handling that answer.
    pending = std::make_shared<HovQueryRequestState>("ask", callback.get(), [&] { pending.reset(); });
    HovQueryRequest first(pending);
    HovQueryRequest second = first;
    HovQueryRequest third;
    third = second;
    third = third; // self-assignment keeps the value
    EXPECT_EQ(third.request(), "ask");

    first.responseSuccess("one");
    second.responseFailure(3, "two");
    third.responseSuccess("three");
    const auto answers = callback->recorded();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, "one");
    // The first answer reset pending, so the copies have no state left to reach and read as empty,
    // although none of them was changed itself.
    EXPECT_TRUE(first.request().isEmpty());
    EXPECT_TRUE(second.request().isEmpty());
    EXPECT_TRUE(callback->HasOneRef()); // the state let go of the callback
}

TEST_F(QueryRequestTest, SecondAnswerThroughAStillHeldStateAnswersNothing)
{
    // Another holder keeps the state alive past the first answer.
    std::shared_ptr<HovQueryRequestState> state = makeState();
    // Unlike in the test above, the state outlives its answer here. The silence must therefore
    // come from the state remembering that it is finished, not from a reference that has expired.
    HovQueryRequest request(state);
    request.responseSuccess("one");
    request.responseSuccess("two");
    request.responseFailure(1, "three");
    EXPECT_EQ(callback->recorded().size(), 1u);
    EXPECT_EQ(completions, 1);
}

TEST_F(QueryRequestTest, AnswerAfterCancelDoesNothing)
{
    std::shared_ptr<HovQueryRequestState> state = makeState();
    HovQueryRequest request(state);
    // Cancelling drops the callback at once, even while the state is held, and does not run the
    // completion handler: whoever cancels removes the map entry itself, as the race test below
    // does.
    state->cancel();
    EXPECT_TRUE(callback->HasOneRef());
    request.responseSuccess("late");
    request.responseFailure(1, "late");
    EXPECT_TRUE(callback->recorded().empty());
    EXPECT_EQ(completions, 0);
    state.reset();
    EXPECT_EQ(completions, 0); // a cancelled state does not complete on destruction
}

TEST_F(QueryRequestTest, UnansweredStateCompletesOnceOnDestruction)
{
    std::shared_ptr<HovQueryRequestState> state = makeState();
    HovQueryRequest request(state);
    // The value does not keep the state alive, so this runs the destructor. An unanswered query
    // counts as completed, but nothing is sent to the callback.
    state.reset();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(callback->recorded().empty());
    EXPECT_TRUE(callback->HasOneRef());
    request.responseSuccess("late");
    EXPECT_EQ(completions, 1);
}

TEST_F(QueryRequestTest, AnswerFromAnotherThread)
{
    std::shared_ptr<HovQueryRequestState> pending = makeState();
    HovQueryRequest request(pending);
    // The lambda carries its own copy of the value, const inside the call, so the response methods
    // must be const. Joining first makes the recorded answer visible to the checks.
    std::thread([request] { request.responseSuccess("from a worker"); }).join();
    const auto answers = callback->recorded();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, "from a worker");
}

TEST_F(QueryRequestTest, TravelsThroughQueuedInvocationsWithoutKeepingTheQuery)
{
    int argc = 0;
    // QCoreApplication keeps a reference to argc, so argc is declared first and outlives it.
    QCoreApplication app(argc, nullptr);
    const int id = qRegisterMetaType<HovQueryRequest>("HovQueryRequest");
    EXPECT_EQ(QMetaType::type("HovQueryRequest"), id);
    // Qt must run the type's constructors and may not relocate values by copying raw memory; these
    // two flags decide how its containers and queued calls treat a value.
    EXPECT_TRUE(QMetaType::typeFlags(id) & QMetaType::NeedsConstruction);
    EXPECT_FALSE(QMetaType::typeFlags(id) & QMetaType::MovableType);

    std::shared_ptr<HovQueryRequestState> state = makeState("carried");
    QVariant carried = QVariant::fromValue(HovQueryRequest(state));
    EXPECT_EQ(carried.value<HovQueryRequest>().request(), "carried");
    // The variant still holds its copy, yet the query ends: a value waiting in an event queue
    // cannot prolong it.
    state.reset();
    EXPECT_TRUE(carried.value<HovQueryRequest>().request().isEmpty());
}

// Answers race cancellations from several threads; the handler's map and its
// mutex are modelled as the query handler keeps them (state mutex, then map
// mutex). Every query gets exactly one outcome.
TEST_F(QueryRequestTest, AnswersRacingCancelsGiveEachQueryOneOutcome)
{
    const int kQueries = 400;
    std::mutex mapMutex;
    std::map<int, std::shared_ptr<HovQueryRequestState>> pendingMap;
    std::vector<CefRefPtr<RecordingCallback>> callbacks;
    std::vector<HovQueryRequest> requests;
    // Sized once and not grown, because atomics can be neither copied nor moved.
    std::vector<std::atomic<bool>> cancelled(kQueries);
    for (int i = 0; i < kQueries; ++i) {
        callbacks.push_back(new RecordingCallback());
        auto state = std::make_shared<HovQueryRequestState>(
            QString::number(i), callbacks.back().get(), [&mapMutex, &pendingMap, i] {
                std::lock_guard<std::mutex> lock(mapMutex);
                pendingMap.erase(i);
            });
        requests.emplace_back(state);
        // The map becomes the lasting owner once the local pointer goes out of scope; the value in
        // requests does not count as one.
        pendingMap[i] = state;
    }

    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            // The three threads start at 0, 1 and 2 and then take every index, so from query 2 on
            // each query is answered by all three. Odd ones get a success, even ones a failure.
            for (int i = t; i < kQueries; i += 1) {
                if (i % 2)
                    requests[i].responseSuccess("ok");
                else
                    requests[i].responseFailure(i, "no");
            }
        });
    }
    threads.emplace_back([&] {
        // Runs downwards while the answering threads run upwards, so both sides meet somewhere
        // inside the range.
        for (int i = kQueries - 1; i >= 0; --i) {
            std::shared_ptr<HovQueryRequestState> state;
            {
                std::lock_guard<std::mutex> lock(mapMutex);
                auto it = pendingMap.find(i);
                // An answer completed first and erased the entry. The flag stays false, so the
                // final check demands a recorded answer for this query.
                if (it == pendingMap.end())
                    continue;
                // The local pointer keeps the state alive after the erase, so cancel() can run
                // once the map mutex is free. Cancelling under that mutex would reverse the lock
                // order of an answer's completion and could deadlock.
                state = it->second;
                pendingMap.erase(it);
            }
            state->cancel();
            // Set whatever cancel() found. An answer may already be recorded while its completion
            // waits for the map mutex, so a query can have both an answer and this flag.
            cancelled[i] = true;
        }
    });
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < kQueries; ++i) {
        const size_t count = callbacks[i]->recorded().size();
        EXPECT_LE(count, 1u) << "query " << i;
        // Not answered: then the cancel came first.
        EXPECT_TRUE(count == 1 || cancelled[i]) << "query " << i;
        EXPECT_TRUE(requests[i].request().isEmpty());
        EXPECT_TRUE(callbacks[i]->HasOneRef());
    }
    // Every entry left by one of two ways: an answer's completion or the cancelling thread's
    // erase.
    EXPECT_TRUE(pendingMap.empty());
}

} // namespace
