#pragma once

#include "include/cef_request.h"

#include <string>

namespace clienttest {

// A navigation request with a fixed URL and transition type, for calling the
// client's OnBeforeBrowse directly (CEF gives clients no way to set the
// transition type of a request of their own).
class FakeRequest : public CefRequest {
public:
    FakeRequest(const std::string& url, TransitionType transition) : url(url), transition(transition) {}

    bool IsReadOnly() override { return true; }
    CefString GetURL() override { return url; }
    void SetURL(const CefString&) override {}
    CefString GetMethod() override { return "GET"; }
    void SetMethod(const CefString&) override {}
    void SetReferrer(const CefString&, ReferrerPolicy) override {}
    CefString GetReferrerURL() override { return CefString(); }
    ReferrerPolicy GetReferrerPolicy() override { return REFERRER_POLICY_DEFAULT; }
    CefRefPtr<CefPostData> GetPostData() override { return nullptr; }
    void SetPostData(CefRefPtr<CefPostData>) override {}
    void GetHeaderMap(HeaderMap&) override {}
    void SetHeaderMap(const HeaderMap&) override {}
    void Set(const CefString&, const CefString&, CefRefPtr<CefPostData>, const HeaderMap&) override {}
    int GetFlags() override { return 0; }
    void SetFlags(int) override {}
    CefString GetFirstPartyForCookies() override { return url; }
    void SetFirstPartyForCookies(const CefString&) override {}
    ResourceType GetResourceType() override { return RT_MAIN_FRAME; }
    TransitionType GetTransitionType() override { return transition; }
    uint64 GetIdentifier() override { return 0; }

private:
    const CefString url;
    const TransitionType transition;
    IMPLEMENT_REFCOUNTING(FakeRequest);
};

} // namespace clienttest
