/*
 * Passes messages between threads and lets the sending thread block until its message has been
 * handled. A message is queued on the target's inbox with deliver, the target's thread runs it in
 * handleQueued, and the result goes back through answer on the sender's inbox, where waitForAnswer
 * sleeps. A waiting thread keeps handling its own queue, so two threads that send to each other
 * don't deadlock. One mutex and one condition variable per inbox serve both its incoming queue and
 * its waits for answers.
 */
#include "ThreadInbox.h"

#include <sys/types.h>
#include <unistd.h>

#include <chrono>

#include <QCoreApplication>
#include <QMetaObject>

#include "LastError.h"

namespace hovwin32 {

namespace {

std::atomic<int> blockedSends{0};

// Every inbox that ever had a blocked sender, for abandonAll(). Like the GUI
// thread's inbox it is never destroyed: threads may send until the process ends.
struct WaitingInboxes
{
    std::mutex mutex;
    // Weak, so that the registry doesn't keep the inbox of an ended thread alive.
    std::vector<std::weak_ptr<ThreadInbox>> inboxes;
};

WaitingInboxes& waiting()
{
    static WaitingInboxes* shared = new WaitingInboxes();
    return *shared;
}

bool onMainThread()
{
    // On Linux the main thread's id equals the process id. The answer can't change for a thread,
    // so it is worked out once for each.
    static thread_local const bool isMain = gettid() == getpid();
    return isMain;
}

// Closes the thread's inbox when the thread ends.
struct InboxHolder
{
    std::shared_ptr<ThreadInbox> inbox;
    ~InboxHolder()
    {
        if (inbox)
            inbox->close();
    }
};

// Stays empty until current() is first called on a worker thread, and on the main thread, which
// uses gui() instead.
thread_local InboxHolder threadInbox;

// Qt's event loop on the GUI thread handles what is sent there when it
// processes posted events, as a Windows message loop does in GetMessage.
void wakeGuiThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { ThreadInbox::current()->handleQueued(0); }, Qt::QueuedConnection);
}

} // namespace

ThreadInbox::ThreadInbox() = default;

std::shared_ptr<ThreadInbox> ThreadInbox::gui()
{
    static const std::shared_ptr<ThreadInbox>* inbox = [] {
        auto created = std::make_shared<ThreadInbox>();
        created->m_isGui = true;
        created->m_waker = wakeGuiThread;
        return new std::shared_ptr<ThreadInbox>(created);
    }();
    return *inbox;
}

std::shared_ptr<ThreadInbox> ThreadInbox::current()
{
    if (onMainThread())
        return gui();
    if (!threadInbox.inbox)
        threadInbox.inbox = std::make_shared<ThreadInbox>();
    return threadInbox.inbox;
}

// Creates nothing: a worker that never called current() has a null inbox here and matches none.
bool ThreadInbox::isCurrent() const
{
    return m_isGui ? onMainThread() : threadInbox.inbox.get() == this;
}

// False means that the inbox is closed and the message was not queued, so no answer will come for
// it.
bool ThreadInbox::deliver(const std::shared_ptr<SentMessage>& message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed)
        return false;
    m_queue.push_back(message);
    // Mirrors the queue's size so that handleQueued(0) can return without taking the lock when
    // there is nothing to do.
    m_queued.store(static_cast<int>(m_queue.size()));
    m_changed.notify_all();
    // Under the lock: the thread clears its waker before it ends.
    if (m_waker)
        m_waker();
    return true;
}

// Must run on the inbox's own thread. A positive waitMs waits up to that long for a first message;
// zero handles only what is there. Messages that arrive during the loop are handled and counted
// too.
int ThreadInbox::handleQueued(int waitMs)
{
    if (waitMs > 0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !m_queue.empty(); });
    } else if (m_queued.load() == 0) {
        return 0;
    }
    int handled = 0;
    for (;;) {
        std::shared_ptr<SentMessage> message;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty())
                return handled;
            // Taken out under the lock but handled without it, so that the handler can itself
            // send, wait or receive more messages.
            message = std::move(m_queue.front());
            m_queue.pop_front();
            m_queued.store(static_cast<int>(m_queue.size()));
        }
        // The handler sets the last error for the sender; this thread's own
        // stays as it was.
        const DWORD own = LastError::get();
        LastError::set(ERROR_SUCCESS);
        const LRESULT result = message->handle();
        const DWORD error = LastError::get();
        LastError::set(own);
        message->sender->answer(message, result, error);
        ++handled;
    }
}

// Called on the handling thread, but on the sender's inbox: the message's outcome is guarded by
// the mutex its sender waits with.
void ThreadInbox::answer(const std::shared_ptr<SentMessage>& message, LRESULT result, DWORD error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    message->done = true;
    message->result = result;
    message->error = error;
    m_changed.notify_all();
}

// Call it on the sending thread's own inbox after a successful deliver. Returns false if the wait
// was abandoned before an answer came.
bool ThreadInbox::waitForAnswer(const std::shared_ptr<SentMessage>& message, LRESULT* result, DWORD* error)
{
    {
        std::lock_guard<std::mutex> registryLock(waiting().mutex);
        auto& inboxes = waiting().inboxes;
        bool known = false;
        // Drops expired inboxes along the way, and adds this one only if it isn't listed yet.
        for (auto it = inboxes.begin(); it != inboxes.end();) {
            const std::shared_ptr<ThreadInbox> inbox = it->lock();
            if (!inbox) {
                it = inboxes.erase(it);
                continue;
            }
            known = known || inbox.get() == this;
            ++it;
        }
        if (!known)
            inboxes.push_back(shared_from_this());
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting.push_back(message);
    blockedSends.fetch_add(1);
    for (;;) {
        m_changed.wait(lock, [&] { return message->done || message->abandoned || !m_queue.empty(); });
        if (message->done || message->abandoned)
            break;
        // handleQueued locks m_mutex itself, and a std::mutex can't be locked twice by one thread.
        lock.unlock();
        handleQueued(0);
        lock.lock();
    }
    // Searched by identity, because a handler run during the wait may send and wait too, so
    // several messages can be listed at once.
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (*it == message) {
            m_waiting.erase(it);
            break;
        }
    }
    blockedSends.fetch_sub(1);
    *result = message->result;
    *error = message->error;
    return message->done;
}

void ThreadInbox::setWaker(std::function<void()> waker)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waker = std::move(waker);
}

void ThreadInbox::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_waker = nullptr;
    }
    // Whatever deliver accepted before the flag was set is still handled here, so those senders
    // get their answers.
    handleQueued(0);
}

// Only ends the waits. A message already queued at its target stays there and may still be
// handled.
void ThreadInbox::abandonWaiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::shared_ptr<SentMessage>& message : m_waiting)
        message->abandoned = true;
    m_changed.notify_all();
}

void ThreadInbox::abandonAll()
{
    // Strong references are collected first, so that the registry's lock is released before any
    // inbox's lock is taken.
    std::vector<std::shared_ptr<ThreadInbox>> inboxes;
    {
        std::lock_guard<std::mutex> lock(waiting().mutex);
        for (const std::weak_ptr<ThreadInbox>& weak : waiting().inboxes) {
            if (std::shared_ptr<ThreadInbox> inbox = weak.lock())
                inboxes.push_back(inbox);
        }
    }
    for (const std::shared_ptr<ThreadInbox>& inbox : inboxes)
        inbox->abandonWaiting();
}

// Counts waits, not threads: a thread that waits again inside a handler counts twice.
int ThreadInbox::blockedCount()
{
    return blockedSends.load();
}

} // namespace hovwin32
