// Malformed input from the page: seeded random process messages, given to the
// client on CEF's UI thread as a renderer's would be. Wrong element counts and
// types, far indexes, unknown commands, huge and invalid UTF-8 texts; router
// queries with such texts and cancels that hit or miss them. Nothing crashes,
// every message gets its documented result, every command slot call and every
// query arrives, and every query that was not cancelled can be answered.
#include "ClientFixture.h"

#include "view/ViewFixture.h"

#include "HovCefViewJsMsgHandler.h"

#include "include/cef_process_message.h"
#include "include/cef_values.h"

#include <climits>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace hovtest;
using clienttest::runOnUi;

namespace {

const char kNotify[] = "NotifyRequestMessage";
const std::string kQueryMessage = std::string(HovCefViewJsMsgHandler::kQueryFunction) + "Msg";
const std::string kCancelMessage = std::string(HovCefViewJsMsgHandler::kCancelFunction) + "Msg";

// The generator: one seeded engine, so every run sends the same messages.
class Generator {
public:
    explicit Generator(unsigned seed) : rng(seed) {}

    int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    std::string text()
    {
        static const char* const kOdd[] = {"\xff\xfe", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "a\0b", "\xf4\x90\x80\x80",
                                           "http://x.test/\xe2\x82", "\xef\xbf\xbf"};
        switch (below(6)) {
        case 0:
            return "";
        case 1:
            return chance(15) ? std::string(64 * 1024 + below(1024), 'h') : "http://page.test/" + std::to_string(below(1000));
        case 2: {
            std::string bytes;
            for (int i = below(40); i > 0; --i)
                bytes += static_cast<char>(below(256));
            return bytes;
        }
        default:
            return std::string("t") + kOdd[below(8)] + std::to_string(below(100));
        }
    }

    std::string command()
    {
        static const char* const kNames[] = {"LaunchUrl", "LaunchExternalUrl", "StartVoiceChat",
                                             "RecordStatsActionCount", "RecordStatsActionIntString",
                                             "CloseCurrentWindow", "Reconnect", "launchurl", "RECONNECT",
                                             "Reconnect ", "Teleport", ""};
        return chance(10) ? text() : kNames[below(12)];
    }

    // One element of a random type at `index`.
    void element(CefRefPtr<CefListValue> list, int index)
    {
        static const int kInts[] = {0, 1, -1, INT_MAX, INT_MIN, 7, 65536};
        switch (below(8)) {
        case 0: list->SetNull(index); break;
        case 1: list->SetBool(index, chance(50)); break;
        case 2: list->SetInt(index, kInts[below(7)]); break;
        case 3: list->SetDouble(index, below(1000) / 7.0); break;
        case 4: {
            const std::string bytes = text();
            list->SetBinary(index, CefBinaryValue::Create(bytes.data(), bytes.size()));
            break;
        }
        case 5: {
            CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
            dict->SetString(text(), text());
            list->SetDictionary(index, dict);
            break;
        }
        case 6: {
            CefRefPtr<CefListValue> inner = CefListValue::Create();
            inner->SetString(0, text());
            list->SetList(index, inner);
            break;
        }
        default: list->SetString(index, text()); break;
        }
    }

    // A list of `count` random elements, now and then one more far beyond.
    void fill(CefRefPtr<CefListValue> list, int count)
    {
        for (int i = 0; i < count; ++i)
            element(list, i);
        if (chance(5))
            element(list, count + 64 + below(4096));
    }

    std::mt19937 rng;
};

// The text a list element gives as a string: empty unless it is one.
std::string stringAt(CefRefPtr<CefListValue> list, size_t index)
{
    return index < list->GetSize() && list->GetType(static_cast<int>(index)) == VTYPE_STRING
               ? list->GetString(static_cast<int>(index)).ToString()
               : std::string();
}

int intAt(CefRefPtr<CefListValue> list, size_t index)
{
    return index < list->GetSize() && list->GetType(static_cast<int>(index)) == VTYPE_INT
               ? list->GetInt(static_cast<int>(index))
               : 0;
}

// The slot a renderer command invokes, empty for none.
std::string slotOf(CefRefPtr<CefListValue> args)
{
    const size_t count = args->GetSize();
    const std::string command = stringAt(args, 0);
    if (command == "LaunchUrl")
        return count == 2 ? "onLaunchUrl" : "";
    if (command == "LaunchExternalUrl")
        return count == 2 && !stringAt(args, 1).empty() ? "onLaunchInternalUrl" : "";
    if (command == "StartVoiceChat")
        return "onStartVoiceChat";
    if (command == "RecordStatsActionCount")
        return count == 4 ? "onRecordStatsActionCount" : "";
    if (command == "RecordStatsActionIntString")
        return count == 6 ? "onRecordStatsActionIntString" : "";
    if (command == "CloseCurrentWindow")
        return "onCloseCurrentWindow";
    if (command == "Reconnect")
        return "onReconnect";
    return "";
}

// A query as the router got it, and whether a cancel of the page hit it.
struct SentQuery {
    int context;
    int request;
    QString text;
    bool persistent;
    bool cancelled;
};

class MalformedInputTest : public ViewTest {};

TEST_F(MalformedInputTest, RandomMessagesAndQueriesGetTheirResults)
{
    const std::set<std::string> kCommandSlots = {"onLaunchUrl", "onLaunchInternalUrl", "onStartVoiceChat",
                                                 "onRecordStatsActionCount", "onRecordStatsActionIntString",
                                                 "onCloseCurrentWindow", "onReconnect"};
    RecordingView* view = addView("http://main.test/");
    ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    CefRefPtr<CefBrowser> browser = mainBrowser();

    Generator gen(20261230);
    std::vector<std::string> expectedSlots;
    std::vector<SentQuery> queries;
    int wrongResults = 0;
    const int kMessages = 3000;
    // Small batches: the GUI thread takes the queued slot calls while CEF's UI
    // thread goes on, so the race detector still remembers each hand-over.
    const int kBatch = 20;
    for (int sent = 0; sent < kMessages; sent += kBatch) {
        ASSERT_TRUE(runOnUi([&] {
            for (int i = 0; i < kBatch; ++i) {
                const int kind = gen.below(100);
                std::string name;
                if (kind < 60)
                    name = kNotify;
                else if (kind < 75)
                    name = kQueryMessage;
                else if (kind < 85)
                    name = kCancelMessage;
                else
                    name = gen.chance(50) ? "notifyrequestmessage" : gen.text();
                CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
                if (!message) {
                    // CEF makes no message without a name: the client is given none.
                    if (client->OnProcessMessageReceived(browser, PID_RENDERER, nullptr))
                        ++wrongResults;
                    continue;
                }
                CefRefPtr<CefListValue> args = message->GetArgumentList();
                // Now and then no browser: nothing is taken, whatever the message.
                const bool noBrowser = gen.chance(2);
                bool expected = false;
                if (name == kQueryMessage) {
                    // Mostly well formed, so that the queries reach the handler.
                    const bool wellFormed = gen.chance(80);
                    if (wellFormed) {
                        for (int e = 0; e < 7; ++e)
                            gen.element(args, e);
                        args->SetInt(3, 1 + gen.below(3));
                        args->SetInt(4, 1 + gen.below(200));
                        if (gen.chance(85))
                            args->SetString(5, gen.text());
                    } else {
                        gen.fill(args, gen.below(9));
                    }
                    if (args->GetSize() == 7 && !noBrowser)
                        queries.push_back(
                            {args->GetInt(3), args->GetInt(4), QString::fromStdString(stringAt(args, 5)), args->GetBool(6), false});
                    expected = true;
                } else if (name == kCancelMessage) {
                    gen.fill(args, gen.chance(70) ? 2 : gen.below(5));
                    if (gen.chance(70) && args->GetSize() >= 2) {
                        args->SetInt(0, 1 + gen.below(3));
                        args->SetInt(1, 1 + gen.below(200));
                    }
                    if (args->GetSize() == 2 && !noBrowser) {
                        const int context = intAt(args, 0), request = intAt(args, 1);
                        for (SentQuery& q : queries)
                            if (q.context == context && (request == 0 || q.request == request))
                                q.cancelled = true;
                    }
                    expected = true;
                } else {
                    gen.fill(args, gen.below(8));
                    if (args->GetSize() > 0 && gen.chance(85))
                        args->SetString(0, gen.command());
                    if (name == kNotify && args->GetSize() > 0 && !noBrowser) {
                        expected = true;
                        const std::string slot = slotOf(args);
                        if (!slot.empty())
                            expectedSlots.push_back(slot);
                    }
                }
                if (noBrowser)
                    expected = false;
                if (client->OnProcessMessageReceived(noBrowser ? nullptr : browser, PID_RENDERER, message) != expected)
                    ++wrongResults;
            }
        }));
    }
    EXPECT_EQ(wrongResults, 0);
    // The mix reaches every outcome: slot calls, queries, cancelled ones.
    int cancelled = 0;
    for (const SentQuery& q : queries)
        cancelled += q.cancelled ? 1 : 0;
    EXPECT_GT(expectedSlots.size(), 100u);
    EXPECT_GT(cancelled, 10);
    EXPECT_GT(static_cast<int>(queries.size()) - cancelled, 10);

    // Every command slot call and every query arrives, in order.
    ASSERT_TRUE(waitUntil([&] {
        int commands = 0;
        for (const HookCall& call : view->calls())
            commands += kCommandSlots.count(call.name) ? 1 : 0;
        return commands >= static_cast<int>(expectedSlots.size()) &&
               view->queries().size() >= queries.size();
    }, 60000));
    std::vector<std::string> arrived;
    for (const HookCall& call : view->calls())
        if (kCommandSlots.count(call.name))
            arrived.push_back(call.name);
    EXPECT_EQ(arrived, expectedSlots);

    // The cancelled queries are empty; the others carry their text and can be
    // answered, which ends them in the router, except the persistent ones
    // (the router keeps those for more answers).
    const std::vector<HovQueryRequest> received = view->queries();
    ASSERT_EQ(received.size(), queries.size());
    int mismatched = 0;
    int persistentLeft = 0;
    for (size_t i = 0; i < received.size(); ++i) {
        persistentLeft += queries[i].persistent && !queries[i].cancelled ? 1 : 0;
        const QString expectedText = queries[i].cancelled ? QString() : queries[i].text;
        if (received[i].request() != expectedText)
            ++mismatched;
        received[i].responseSuccess(gen.chance(50) ? QString::fromUtf8("\xff\xfe answer") : QString(1000, 'a'));
    }
    EXPECT_EQ(mismatched, 0);
    int pending = -1;
    ASSERT_TRUE(waitUntil([&] {
        EXPECT_TRUE(runOnUi([&] { pending = client->GetMessageRouter()->GetPendingCount(browser, nullptr); }));
        return pending == persistentLeft;
    }, 30000));
}

} // namespace
