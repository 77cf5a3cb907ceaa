// CefRequest, CefPostData and CefResponse as clients build and read them.
#include <gtest/gtest.h>

#include "include/cef_request.h"
#include "include/cef_response.h"
#include "include/cef_scheme.h"

// A freshly created request is writable and already carries usable defaults. Its post data is
// expected to be a null pointer rather than an empty object, so callers have to test it before
// use.
TEST(SchemeRequest, CreateHasCefDefaults) {
  CefRefPtr<CefRequest> request = CefRequest::Create();
  EXPECT_FALSE(request->IsReadOnly());
  EXPECT_EQ("GET", request->GetMethod().ToString());
  EXPECT_EQ(REFERRER_POLICY_DEFAULT, request->GetReferrerPolicy());
  EXPECT_EQ(RT_SUB_RESOURCE, request->GetResourceType());
  EXPECT_EQ(TT_EXPLICIT, request->GetTransitionType());
  EXPECT_EQ(0u, request->GetIdentifier());
  EXPECT_EQ(UR_FLAG_NONE, request->GetFlags());
  EXPECT_TRUE(request->GetURL().empty());
  EXPECT_FALSE(request->GetPostData());
}

// Set replaces URL, method, body and headers in one call. Two headers go in and only Accept is
// expected back, so a size of 1 shows that Referer was dropped.
TEST(SchemeRequest, HeaderMapNeverHoldsReferer) {
  CefRefPtr<CefRequest> request = CefRequest::Create();
  CefRequest::HeaderMap headers;
  headers.insert(std::make_pair("Accept", "text/html"));
  headers.insert(std::make_pair("Referer", "http://elsewhere/"));
  request->Set("hov://x/y", "POST", CefPostData::Create(), headers);

  CefRequest::HeaderMap read;
  request->GetHeaderMap(read);
  // ASSERT ends the test here on a mismatch, because the next line dereferences read.begin(),
  // which is undefined for an empty map.
  ASSERT_EQ(1u, read.size());
  EXPECT_EQ("Accept", read.begin()->first.ToString());
  EXPECT_EQ("hov://x/y", request->GetURL().ToString());
  EXPECT_EQ("POST", request->GetMethod().ToString());
  EXPECT_TRUE(request->GetPostData());
}

TEST(SchemeRequest, PostDataKeepsElementsAndBytes) {
  CefRefPtr<CefPostData> data = CefPostData::Create();
  CefRefPtr<CefPostDataElement> bytes = CefPostDataElement::Create();
  EXPECT_EQ(PDE_TYPE_EMPTY, bytes->GetType());
  bytes->SetToBytes(3, "abc");
  CefRefPtr<CefPostDataElement> file = CefPostDataElement::Create();
  file->SetToFile("C:\\upload.bin");
  EXPECT_TRUE(data->AddElement(bytes));
  EXPECT_TRUE(data->AddElement(file));
  EXPECT_FALSE(data->AddElement(bytes)) << "the same element twice";
  EXPECT_EQ(2u, data->GetElementCount());

  // Zero-filled so that the two bytes copied by GetBytes(2, buffer) are followed by a terminator
  // and the buffer reads as the string "ab".
  char buffer[8] = {};
  EXPECT_EQ(PDE_TYPE_BYTES, bytes->GetType());
  EXPECT_EQ(3u, bytes->GetBytesCount());
  EXPECT_EQ(2u, bytes->GetBytes(2, buffer)) << "never more than the buffer";
  EXPECT_EQ(std::string("ab"), std::string(buffer));
  EXPECT_EQ(PDE_TYPE_FILE, file->GetType());
  EXPECT_EQ("C:\\upload.bin", file->GetFile().ToString());

  // The first removal leaves only bytes in the list, so the second finds nothing and returns
  // false; RemoveElements then takes the count from 1 to 0.
  EXPECT_TRUE(data->RemoveElement(file));
  EXPECT_FALSE(data->RemoveElement(file));
  data->RemoveElements();
  EXPECT_EQ(0u, data->GetElementCount());
}

TEST(SchemeRequest, ResponseHeadersAndStatus) {
  CefRefPtr<CefResponse> response = CefResponse::Create();
  EXPECT_EQ(0, response->GetStatus());
  response->SetStatus(302);
  response->SetStatusText("Found");
  response->SetMimeType("text/html");
  CefResponse::HeaderMap headers;
  headers.insert(std::make_pair("Location", "hov://next"));
  response->SetHeaderMap(headers);
  EXPECT_EQ(302, response->GetStatus());
  EXPECT_EQ("Found", response->GetStatusText().ToString());
  EXPECT_EQ("text/html", response->GetMimeType().ToString());
  EXPECT_EQ("hov://next", response->GetHeader("location").ToString()) << "names ignore case";
  EXPECT_TRUE(response->GetHeader("Missing").empty());
}

// Nothing here calls CefInitialize, and both functions are expected to report that by returning
// false. Starting CEF earlier in the same process would change the result.
TEST(SchemeRequest, FactoriesNeedARunningRuntime) {
  EXPECT_FALSE(CefRegisterSchemeHandlerFactory("hov", "", nullptr));
  EXPECT_FALSE(CefClearSchemeHandlerFactories());
}
