// MessageBoxW for a process without a desktop shell: the box is printed to
// stderr and answered by a test's observer, by the person at the terminal, or
// (with nobody to ask) by its default button at once.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QString>

#include <windows.h>

#include "hovwin32_testing.h"

namespace {

std::mutex observerMutex; // guards `observer`
// Shared ownership keeps an observer alive while a box is still calling it, even if another thread
// replaces it meanwhile.
std::shared_ptr<hovwin32::MessageBoxObserver> observer;

// Serialises whole boxes on stderr and the terminal.
std::mutex terminalMutex;

struct Button
{
    int id;
    const char* label;
    char key;
};

// The order matters: MessageBoxW uses the default-button number as an index into this list. The
// list is never empty, so index 0 is always valid.
std::vector<Button> buttonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK", 'o'}, {IDCANCEL, "Cancel", 'c'}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort", 'a'}, {IDRETRY, "Retry", 'r'}, {IDIGNORE, "Ignore", 'i'}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes", 'y'}, {IDNO, "No", 'n'}, {IDCANCEL, "Cancel", 'c'}};
    case MB_YESNO: return {{IDYES, "Yes", 'y'}, {IDNO, "No", 'n'}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry", 'r'}, {IDCANCEL, "Cancel", 'c'}};
    case MB_CANCELTRYCONTINUE:
        // Continue answers to 'n' because Cancel already has 'c'; keys must differ within one box,
        // as the first match wins.
        return {{IDCANCEL, "Cancel", 'c'}, {IDTRYAGAIN, "Try Again", 't'}, {IDCONTINUE, "Continue", 'n'}};
    default: return {{IDOK, "OK", 'o'}};
    }
}

bool personAtTerminal()
{
    const char* mode = std::getenv("HOVWIN32_MESSAGEBOX");
    if (mode && std::strcmp(mode, "auto") == 0)
        return false;
    return isatty(STDIN_FILENO) == 1;
}

// Asks again until a line starts with a button's key. An empty line or the end of input gives the
// fallback, so closed input cannot make this loop forever.
int askAtTerminal(const std::vector<Button>& buttons, const Button& fallback)
{
    for (;;) {
        std::fprintf(stderr, "Answer (");
        for (size_t i = 0; i < buttons.size(); ++i)
            std::fprintf(stderr, "%s%c=%s", i ? ", " : "", buttons[i].key, buttons[i].label);
        std::fprintf(stderr, "; Enter=%s): ", fallback.label);
        std::fflush(stderr);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return fallback.id; // stdin closed: nobody will answer
        const char key = line[0];
        if (key == '\n' || key == '\0')
            return fallback.id;
        for (const Button& button : buttons) {
            // Keys are stored in lower case; subtracting 32 gives the capital, so both 'y' and 'Y'
            // choose Yes.
            if (key == button.key || key == button.key - ('a' - 'A'))
                return button.id;
        }
    }
}

} // namespace

namespace hovwin32 {

void setMessageBoxObserver(MessageBoxObserver newObserver)
{
    // An empty function becomes a null pointer, which removes the observer.
    auto installed = newObserver ? std::make_shared<MessageBoxObserver>(std::move(newObserver)) : nullptr;
    std::lock_guard<std::mutex> lock(observerMutex);
    // After the swap `installed` holds the old observer. It is declared before the lock, so it is
    // released after the unlock, and its destructor does not run under observerMutex.
    observer.swap(installed);
}

} // namespace hovwin32

extern "C" int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    const std::wstring body = text ? text : L"";
    // Windows titles a box without a caption "Error".
    const std::wstring title = caption ? caption : L"Error";

    // Only the pointer is copied under the lock. The observer runs without it, so it may itself
    // open a box or install another observer without deadlock.
    std::shared_ptr<hovwin32::MessageBoxObserver> current;
    {
        std::lock_guard<std::mutex> lock(observerMutex);
        current = observer;
    }
    if (current)
        return (*current)(owner, body, title, type);

    const std::vector<Button> buttons = buttonsOf(type);
    // MB_DEFBUTTON2 is 0x100, which gives index 1: "No" for MB_YESNO. MB_DEFBUTTON3 gives 2, past
    // the end of that list, so the first button is used.
    const size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    const Button& fallback = buttons[defaultIndex < buttons.size() ? defaultIndex : 0];

    // Held until the answer is read, so another thread's box waits instead of mixing its prompt
    // with this one.
    std::lock_guard<std::mutex> lock(terminalMutex);
    std::fprintf(stderr, "\n==== %s ====\n%s\n[", QString::fromStdWString(title).toLocal8Bit().constData(),
                 QString::fromStdWString(body).toLocal8Bit().constData());
    for (size_t i = 0; i < buttons.size(); ++i)
        std::fprintf(stderr, "%s%s", i ? "] [" : "", buttons[i].label);
    std::fprintf(stderr, "]\n");
    std::fflush(stderr);
    if (!personAtTerminal())
        return fallback.id;
    return askAtTerminal(buttons, fallback);
}
