// Where a context menu was opened: a plain page point (no link, media or
// selection in cefsim's page model). UI thread.
#ifndef CEFSIM_SRC_CONTEXTMENUPARAMSIMPL_H_
#define CEFSIM_SRC_CONTEXTMENUPARAMSIMPL_H_

#include <string>

#include "SimLiveCounter.h"
#include "include/cef_context_menu_handler.h"

namespace cefsim {

// A fixed snapshot: the four values are const and set once in the constructor, so the getters need
// no lock. The remaining answers are constants that agree with each other, with the page flag
// alone, no media type, and empty link, source and selection.
class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  ContextMenuParamsImpl(int x, int y, const std::string& page_url,
                        const std::string& frame_url)
      : x_(x), y_(y), page_url_(page_url), frame_url_(frame_url) {}

  int GetXCoord() override { return x_; }
  int GetYCoord() override { return y_; }
  TypeFlags GetTypeFlags() override { return CM_TYPEFLAG_PAGE; }
  CefString GetLinkUrl() override { return CefString(); }
  CefString GetUnfilteredLinkUrl() override { return CefString(); }
  CefString GetSourceUrl() override { return CefString(); }
  bool HasImageContents() override { return false; }
  CefString GetPageUrl() override { return page_url_; }
  CefString GetFrameUrl() override { return frame_url_; }
  CefString GetFrameCharset() override { return "UTF-8"; }
  MediaType GetMediaType() override { return CM_MEDIATYPE_NONE; }
  MediaStateFlags GetMediaStateFlags() override { return CM_MEDIAFLAG_NONE; }
  CefString GetSelectionText() override { return CefString(); }
  CefString GetMisspelledWord() override { return CefString(); }
  // The caller's vector is emptied as well, so suggestions left from an earlier call cannot be
  // taken for results; false says there are none.
  bool GetDictionarySuggestions(std::vector<CefString>& suggestions) override {
    suggestions.clear();
    return false;
  }
  bool IsEditable() override { return false; }
  bool IsSpellCheckEnabled() override { return false; }
  EditStateFlags GetEditStateFlags() override { return CM_EDITFLAG_NONE; }
  bool IsCustomMenu() override { return false; }
  bool IsPepperMenu() override { return false; }

 private:
  const int x_;
  const int y_;
  // Both URLs are copied, so they keep the values from the moment the menu opened even if the
  // frame navigates while the menu is showing.
  const std::string page_url_;
  const std::string frame_url_;
  SimLive<SimLiveKind::kMenuModel> live_;

  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_CONTEXTMENUPARAMSIMPL_H_
