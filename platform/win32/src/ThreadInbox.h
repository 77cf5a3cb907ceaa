#pragma once
// A thread's queue of messages sent to its windows by other threads, and the
// wait of a thread blocked in a sending call of its own (during which it
// handles what is sent to it, as Windows does).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <windows.h>

namespace hovwin32 {

class ThreadInbox;

// One sent message: what the owner runs, and the answer the sender waits for.
struct SentMessage
{
    std::function<LRESULT()> handle; // run on the owner thread
    std::shared_ptr<ThreadInbox> sender;
    // Guarded by the sender's mutex.
    bool done = false;
    bool abandoned = false;
    LRESULT result = 0;
    DWORD error = 0;
};

class ThreadInbox : public std::enable_shared_from_this<ThreadInbox>
{
public:
    // The calling thread's inbox; on the GUI thread (the main thread) gui().
    static std::shared_ptr<ThreadInbox> current();
    // The GUI thread's inbox, from any thread; it lives as long as the process.
    static std::shared_ptr<ThreadInbox> gui();
    // Abandons every blocked sending call.
    static void abandonAll();
    static int blockedCount();

    ThreadInbox();
    ThreadInbox(const ThreadInbox&) = delete;
    ThreadInbox& operator=(const ThreadInbox&) = delete;

    bool isCurrent() const;

    // Any thread: queues the message for this inbox's thread and wakes it;
    // false when that thread has ended.
    bool deliver(const std::shared_ptr<SentMessage>& message);
    // This inbox's thread: handles what is queued (waiting up to waitMs for a
    // first message); returns the count.
    int handleQueued(int waitMs);
    // This inbox's thread, the sender of `message`: waits until it is handled
    // or abandoned, handling what is sent to this thread meanwhile. True with
    // the answer when it was handled.
    bool waitForAnswer(const std::shared_ptr<SentMessage>& message, LRESULT* result, DWORD* error);
    void setWaker(std::function<void()> waker);
    // This inbox's thread, when it ends: handles what is queued and refuses
    // what comes later.
    void close();

private:
    void answer(const std::shared_ptr<SentMessage>& message, LRESULT result, DWORD error);
    void abandonWaiting();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // a message queued, or an answer came
    std::deque<std::shared_ptr<SentMessage>> m_queue;
    std::vector<std::shared_ptr<SentMessage>> m_waiting; // this thread's own sends, innermost last
    std::function<void()> m_waker;
    bool m_closed = false;
    std::atomic<int> m_queued{0}; // the queue's size, read without the lock
    bool m_isGui = false;
};

} // namespace hovwin32
