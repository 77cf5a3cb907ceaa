// URLs as Chromium's GURL gives them: every URL CEF hands out is in this
// canonical form. The parsing is Qt's (QUrl); this class only adds what GURL
// does beyond it (default ports, the root path, dot segments, path URLs of
// non-standard schemes). Any thread.
#ifndef CEFSIM_SRC_SIMURL_H_
#define CEFSIM_SRC_SIMURL_H_

#include <string>

#include "cefsim_export.h"

namespace cefsim {

class CEFSIM_EXPORT SimUrl {
 public:
  // The canonical spec of |text|, or empty when it is no valid URL.
  // Standard schemes (http, https, ftp, file, ws, wss and custom schemes
  // registered as standard): scheme and host lower case, host in punycode,
  // default port dropped, "/" for an empty path, "." and ".." resolved,
  // unsafe and non-ASCII characters percent-escaped as UTF-8. Other schemes
  // keep the text after the colon, with spaces, controls and non-ASCII
  // characters escaped.
  static std::string Canonical(const std::string& text);
  // What CefFrame::LoadURL navigates to: |text| made canonical, or, when it
  // is invalid and has no scheme, "http://" + |text|; empty when even that is
  // invalid.
  static std::string ForLoad(const std::string& text);
  // Canonical |text|, or |text| unchanged when it is no valid URL (for the
  // URLs of the page model, which tests may write loosely).
  static std::string CanonicalOrSame(const std::string& text);
  // |url| with its fragment replaced by |fragment| (without "#").
  static std::string WithFragment(const std::string& url, const std::string& fragment);
  // |relative| resolved against |base|, canonical.
  static std::string Resolve(const std::string& base, const std::string& relative);
  // Both URLs name the same document: equal but for the fragment.
  static bool SameDocument(const std::string& a, const std::string& b);
  static bool HasFragment(const std::string& url);
  // The title Chromium shows for a page without one: the URL, or a file
  // URL's file name.
  static std::string DisplayTitle(const std::string& url);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMURL_H_
