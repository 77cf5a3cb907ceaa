// What each URL serves in cefsim: title, status, redirect, load or
// certificate error, sub-frames and sub-resources. Tests and the example fill
// it before they navigate; any thread.
#ifndef CEFSIM_TESTING_SIMPAGEMODEL_H_
#define CEFSIM_TESTING_SIMPAGEMODEL_H_

#include <string>
#include <vector>

#include "include/internal/cef_types.h"
#include "cefsim_export.h"

namespace cefsim {

struct SimSubFrame {
  std::string name;  // empty: a unique name is generated
  std::string url;   // served by the page model like any URL
};

struct SimSubResource {
  std::string url;
  cef_resource_type_t type = RT_IMAGE;
};

struct SimPage {
  // The document's <title>. Empty: the page has none, and Chromium shows its
  // URL (a file URL's file name) as its title.
  std::string title;
  int status_code = 200;
  // Non-empty: the server answers |redirect_status| with this location; the
  // new URL is looked up again (a chain of pages makes a redirect chain).
  std::string redirect_url;
  int redirect_status = 302;
  // Non-zero (a cef_errorcode_t): the load fails. Before the commit unless
  // |error_after_commit| (then OnLoadStart, OnLoadError, OnLoadEnd(code)).
  // A failure before the commit other than ERR_ABORTED shows Chromium's
  // (empty) error page: OnLoadError, then its OnLoadStart, address change and
  // OnLoadEnd(0).
  cef_errorcode_t load_error = ERR_NONE;
  bool error_after_commit = false;
  // Non-zero (an ERR_CERT_* code): the server's certificate is rejected and
  // the client is asked (OnCertificateError) unless settings ignore it.
  cef_errorcode_t certificate_error = ERR_NONE;
  std::vector<SimSubFrame> sub_frames;
  std::vector<SimSubResource> sub_resources;
  // Non-empty: the page has a beforeunload handler returning this text, so a
  // non-forced close asks OnBeforeUnloadDialog.
  std::string before_unload_message;
  // Non-empty: a script of the page sets the location to this URL while the
  // page loads (right after its commit): a client redirect.
  std::string script_navigation_url;
  // Non-empty: <meta http-equiv="refresh" content="0; url=..."> to this URL;
  // the refresh starts once the page's load has ended: a client redirect.
  std::string refresh_url;
};

class CEFSIM_EXPORT SimPageModel {
 public:
  static void Set(const std::string& url, const SimPage& page);
  static void Remove(const std::string& url);
  static void Clear();
  // The page of |url| (the default page when none was set: the URL as title,
  // status 200, nothing else).
  static SimPage Lookup(const std::string& url);
  static bool Has(const std::string& url);
};

}  // namespace cefsim

#endif  // CEFSIM_TESTING_SIMPAGEMODEL_H_
