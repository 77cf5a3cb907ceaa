#pragma once

#include "include/internal/cef_string.h"

#include <QString>

#include <string>

// Text between CEF's strings and the library's: both CefString and QString hold
// UTF-16, so a query's texts are copied across unit by unit, without a detour
// through UTF-8.
class HovCefText {
public:
    // A leading byte order mark is dropped, as QString::fromUtf8 drops it. The
    // result is an empty QString, never a null one, for an empty text.
    static QString fromCef(const CefString& text)
    {
        const QChar* units = reinterpret_cast<const QChar*>(text.c_str());
        int length = static_cast<int>(text.length());
        if (length > 0 && units[0] == QChar(QChar::ByteOrderMark)) {
            ++units;
            --length;
        }
        return length > 0 ? QString(units, length) : QString(QLatin1String(""));
    }

    static CefString toCef(const QString& text)
    {
        return CefString(reinterpret_cast<const CefString::char_type*>(text.utf16()),
                         static_cast<size_t>(text.size()), true);
    }

    // The UTF-8 form of a URL, written over `text` (whose storage is reused).
    // URLs are ASCII nearly always: those are narrowed unit by unit in one
    // pass; anything else goes through CEF's own conversion.
    static void toUtf8Url(const CefString& url, std::string& text)
    {
        const CefString::char_type* units = url.c_str();
        const size_t length = url.length();
        text.resize(length);
        char* out = &text[0];
        unsigned bits = 0;
        for (size_t i = 0; i < length; ++i) {
            bits |= static_cast<unsigned>(units[i]);
            out[i] = static_cast<char>(units[i]);
        }
        if (bits >= 0x80)
            text = url.ToString();
    }
};
