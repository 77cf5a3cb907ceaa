// C++ wrappers of the C structures: CefStructBase<traits> owns the strings a
// structure holds and copies them deeply.
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
#pragma once

#include <string.h>

#include "include/internal/cef_string.h"
#include "include/internal/cef_string_list.h"
#include "include/internal/cef_types.h"

// Traits: struct_type, init(s), clear(s), set(src, target, copy).
template <class traits>
class CefStructBase : public traits::struct_type {
 public:
  typedef typename traits::struct_type struct_type;

  // The C structure has no constructor of its own, so its members hold garbage until Init() zeroes
  // them and applies the traits' defaults.
  CefStructBase() : attached_to_(NULL) { Init(); }
  virtual ~CefStructBase() {
    // Only clear this object's data if it isn't currently attached to a
    // structure.
    if (!attached_to_)
      Clear(this);
  }

  // Makes a deep copy: the new object gets its own strings and starts unattached, even when |r| is
  // attached to a structure, because |attached_to_| is not taken from |r|.
  CefStructBase(const CefStructBase& r) : struct_type(), attached_to_(NULL) {
    // Must come before the assignment, since traits::set() releases what the target held before
    // and so needs zeroed members to start from. It also fills what some set() functions leave
    // out, such as |size| in CefSettingsTraits.
    Init();
    *this = r;
  }
  // Not explicit on purpose of use: a plain C structure converts implicitly wherever a const
  // reference to the wrapper is expected. The source keeps its own strings, as they are copied.
  CefStructBase(const struct_type& r) : struct_type(), attached_to_(NULL) {
    Init();
    *this = r;
  }

  // Clear this object's values.
  void Reset() {
    Clear(this);
    // Zeroes the pointers whose values were just released, so that the destructor does not release
    // them again, and restores the defaults; a CefPopupFeatures, for example, has its six
    // visibility and resize flags back at true.
    Init();
  }

  // Attach to the source structure's existing values. DetachTo() can be called
  // to insert the values back into the existing structure.
  void AttachTo(struct_type& source) {
    // Only clear this object's data if it isn't currently attached to a
    // structure.
    if (!attached_to_)
      Clear(this);

    // This object is now attached to the new structure.
    attached_to_ = &source;

    // Transfer ownership of the values from the source structure.
    memcpy(static_cast<struct_type*>(this), &source, sizeof(struct_type));
  }

  // Relinquish ownership of values to the target structure.
  void DetachTo(struct_type& target) {
    // After AttachTo() this object and the structure hold the same pointers, so clearing |target|
    // in that case would free the very values about to be handed back. Any other target owns
    // separate values, which would leak if they were overwritten uncleared.
    if (attached_to_ != &target) {
      // Clear the target structure's values only if we are not currently
      // attached to that structure.
      Clear(&target);
    }

    // Transfer ownership of the values to the target structure.
    memcpy(&target, static_cast<struct_type*>(this), sizeof(struct_type));

    // Remove the references from this object.
    Init();
  }

  // Set this object's values. If |copy| is true the source structure's values
  // will be copied instead of referenced.
  void Set(const struct_type& source, bool copy) { traits::set(&source, this, copy); }

  // Without this overload the compiler would generate a memberwise assignment that shares string
  // pointers between two owners and copies |attached_to_| too. The cast selects the struct_type
  // overload below; without it the call would resolve to this function again and recurse.
  CefStructBase& operator=(const CefStructBase& s) { return operator=(static_cast<const struct_type&>(s)); }

  // Makes a deep copy through traits::set() and leaves |attached_to_| as it is. While attached,
  // the new values therefore live in this object alone and reach the attached structure when
  // DetachTo() is called on it.
  CefStructBase& operator=(const struct_type& s) {
    Set(s, true);
    return *this;
  }

 protected:
  // Puts the object in its unattached default state without releasing anything. Callers must first
  // have cleared the values or, as DetachTo() does, given them away; otherwise the strings leak.
  void Init() {
    // The cast matters: the virtual destructor gives this object a hidden table pointer, and
    // zeroing from plain |this| could wipe it. The size is that of the C structure, so members of
    // the wrapper itself are not touched.
    memset(static_cast<struct_type*>(this), 0, sizeof(struct_type));
    attached_to_ = NULL;
    // Runs last, because the zeroing above would erase any defaults set earlier.
    traits::init(this);
  }

  // Static and given a pointer because it serves this object as well as a foreign structure, as in
  // DetachTo(). It releases the values only; |attached_to_| stays unchanged.
  static void Clear(struct_type* s) { traits::clear(s); }

  // The structure whose values this object has borrowed through AttachTo(), or NULL. While it is
  // set the destructor releases nothing, as the values are expected to go back through DetachTo().
  // It is not owned and must outlive the attachment.
  struct_type* attached_to_;
};

// Traits of a structure that owns no memory: zeroing by CefStructBase is all the initialization
// needed, there is nothing to release, and assigning the whole structure is already a full copy,
// so the copy flag is ignored.
struct CefPointTraits {
  typedef cef_point_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefPoint : public CefStructBase<CefPointTraits> {
 public:
  typedef CefStructBase<CefPointTraits> parent;

  CefPoint() : parent() {}
  CefPoint(const cef_point_t& r) : parent(r) {}
  CefPoint(const CefPoint& r) : parent(r) {}
  // The parameters hide the members |x| and |y| here, so the values go through Set(), whose
  // parameters have other names.
  CefPoint(int x, int y) : parent() { Set(x, y); }
  // The base assignment ends in the base class's own Set(source, true). The override exists so
  // that the result is a CefPoint reference and not one to the base.
  CefPoint& operator=(const CefPoint& r) {
    parent::operator=(r);
    return *this;
  }

  // Both coordinates must be zero or negative: (0, 0) and (-3, 0) are empty, while (0, 5) is not.
  // CefRect and CefSize differ, as one non-positive dimension is enough there.
  bool IsEmpty() const { return x <= 0 && y <= 0; }
  // Hides CefStructBase::Set(source, copy) for callers holding a CefPoint; they have to write
  // parent::Set() to reach it. The same holds for the other derived classes below that declare a
  // Set().
  void Set(int x_val, int y_val) { x = x_val, y = y_val; }
};

// Compares the values alone; whether either object is attached to a structure plays no part.
inline bool operator==(const CefPoint& a, const CefPoint& b) { return a.x == b.x && a.y == b.y; }
// Defined through operator== so that the two cannot disagree when a member is added to the
// comparison.
inline bool operator!=(const CefPoint& a, const CefPoint& b) { return !(a == b); }

struct CefRectTraits {
  typedef cef_rect_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefRect : public CefStructBase<CefRectTraits> {
 public:
  typedef CefStructBase<CefRectTraits> parent;

  CefRect() : parent() {}
  CefRect(const cef_rect_t& r) : parent(r) {}
  CefRect(const CefRect& r) : parent(r) {}
  CefRect(int x, int y, int width, int height) : parent() { Set(x, y, width, height); }
  CefRect& operator=(const CefRect& r) {
    parent::operator=(r);
    return *this;
  }

  // The position is irrelevant: a rectangle at (10, 10) measuring 0 by 50 is empty because one
  // dimension is enough.
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // Stores the values as given; negative sizes are not normalized, they just make IsEmpty() true.
  void Set(int x_val, int y_val, int width_val, int height_val) {
    x = x_val, y = y_val, width = width_val, height = height_val;
  }
};

// An exact comparison of all four members, so two empty rectangles can still differ: (0, 0, 0, 0)
// is not equal to (5, 5, 0, 0).
inline bool operator==(const CefRect& a, const CefRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const CefRect& a, const CefRect& b) { return !(a == b); }

struct CefSizeTraits {
  typedef cef_size_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefSize : public CefStructBase<CefSizeTraits> {
 public:
  typedef CefStructBase<CefSizeTraits> parent;

  CefSize() : parent() {}
  CefSize(const cef_size_t& r) : parent(r) {}
  CefSize(const CefSize& r) : parent(r) {}
  CefSize(int width, int height) : parent() { Set(width, height); }
  CefSize& operator=(const CefSize& r) {
    parent::operator=(r);
    return *this;
  }

  // Either dimension at or below zero makes the size empty, so 800 by 0 is empty although its
  // width is usable.
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  void Set(int width_val, int height_val) { width = width_val, height = height_val; }
};

inline bool operator==(const CefSize& a, const CefSize& b) { return a.width == b.width && a.height == b.height; }
inline bool operator!=(const CefSize& a, const CefSize& b) { return !(a == b); }

struct CefDraggableRegionTraits {
  typedef cef_draggable_region_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefDraggableRegion : public CefStructBase<CefDraggableRegionTraits> {
 public:
  typedef CefStructBase<CefDraggableRegionTraits> parent;

  CefDraggableRegion() : parent() {}
  CefDraggableRegion(const cef_draggable_region_t& r) : parent(r) {}
  CefDraggableRegion(const CefDraggableRegion& r) : parent(r) {}
  // |bounds| is taken as the C structure, so a CefRect can be passed directly, since it derives
  // from cef_rect_t. It is copied by value and the caller's rectangle need not outlive the call.
  CefDraggableRegion(const cef_rect_t& bounds, bool draggable) : parent() { Set(bounds, draggable); }
  CefDraggableRegion& operator=(const CefDraggableRegion& r) {
    parent::operator=(r);
    return *this;
  }

  void Set(const cef_rect_t& bounds_val, bool draggable_val) {
    bounds = bounds_val, draggable = draggable_val;
  }
};

// Compares |bounds| member by member because it is a plain cef_rect_t, which has no comparison
// operator of its own in this header; the one above is declared for CefRect.
inline bool operator==(const CefDraggableRegion& a, const CefDraggableRegion& b) {
  return a.bounds.x == b.bounds.x && a.bounds.y == b.bounds.y && a.bounds.width == b.bounds.width &&
         a.bounds.height == b.bounds.height && a.draggable == b.draggable;
}
inline bool operator!=(const CefDraggableRegion& a, const CefDraggableRegion& b) { return !(a == b); }

struct CefPageRangeTraits {
  typedef cef_page_range_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

class CefPageRange : public CefStructBase<CefPageRangeTraits> {
 public:
  typedef CefStructBase<CefPageRangeTraits> parent;

  CefPageRange() : parent() {}
  CefPageRange(const cef_page_range_t& r) : parent(r) {}
  CefPageRange(const CefPageRange& r) : parent(r) {}
  CefPageRange(int from, int to) : parent() { Set(from, to); }
  CefPageRange& operator=(const CefPageRange& r) {
    parent::operator=(r);
    return *this;
  }

  // Neither checks nor reorders the ends: Set(5, 2) is stored as 5 to 2, so code that needs an
  // ascending range must ensure it before the call.
  void Set(int from_val, int to_val) { from = from_val, to = to_val; }
};

inline bool operator==(const CefPageRange& a, const CefPageRange& b) { return a.from == b.from && a.to == b.to; }
inline bool operator!=(const CefPageRange& a, const CefPageRange& b) { return !(a == b); }

struct CefScreenInfoTraits {
  typedef cef_screen_info_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};

// Unlike the geometry classes above, this one has no comparison operators, so callers have to
// compare the members they care about.
class CefScreenInfo : public CefStructBase<CefScreenInfoTraits> {
 public:
  typedef CefStructBase<CefScreenInfoTraits> parent;

  CefScreenInfo() : parent() {}
  CefScreenInfo(const cef_screen_info_t& r) : parent(r) {}
  CefScreenInfo(const CefScreenInfo& r) : parent(r) {}
  CefScreenInfo(float device_scale_factor, int depth, int depth_per_component, bool is_monochrome,
                const cef_rect_t& rect, const cef_rect_t& available_rect)
      : parent() {
    Set(device_scale_factor, depth, depth_per_component, is_monochrome, rect, available_rect);
  }
  CefScreenInfo& operator=(const CefScreenInfo& r) {
    parent::operator=(r);
    return *this;
  }

  // Replaces the six members together, copying both rectangles by value. Nothing checks that
  // |available_rect_val| lies within |rect_val|; that is left to the caller.
  void Set(float device_scale_factor_val, int depth_val, int depth_per_component_val, bool is_monochrome_val,
           const cef_rect_t& rect_val, const cef_rect_t& available_rect_val) {
    device_scale_factor = device_scale_factor_val;
    depth = depth_val;
    depth_per_component = depth_per_component_val;
    is_monochrome = is_monochrome_val;
    rect = rect_val;
    available_rect = available_rect_val;
  }
};

struct CefKeyEventTraits {
  typedef cef_key_event_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};
// An alias is enough where no convenience constructor or comparison is wanted: construction from
// the C structure and copying come from CefStructBase, and a default-constructed event has all
// members zero until the caller fills them in.
typedef CefStructBase<CefKeyEventTraits> CefKeyEvent;

struct CefMouseEventTraits {
  typedef cef_mouse_event_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};
typedef CefStructBase<CefMouseEventTraits> CefMouseEvent;

// Traits of the first structure here that owns memory, namely the |additionalFeatures| list. It
// also has defaults that differ from zero.
struct CefPopupFeaturesTraits {
  typedef cef_popup_features_t struct_type;

  // Sets just the members whose default is true. The rest keep the zeros written by
  // CefStructBase::Init(): no position or size marked as set, neither |fullscreen| nor |dialog|,
  // and a NULL list.
  static inline void init(struct_type* s) {
    s->menuBarVisible = true;
    s->statusBarVisible = true;
    s->toolBarVisible = true;
    s->locationBarVisible = true;
    s->scrollbarsVisible = true;
    s->resizable = true;
  }

  // Frees the list but leaves the pointer in place, so the structure must be overwritten or
  // discarded straight afterwards. CefStructBase does so: Reset() calls Init(), AttachTo() and
  // DetachTo() copy over it, and the destructor ends the object.
  static inline void clear(struct_type* s) {
    if (s->additionalFeatures)
      cef_string_list_free(s->additionalFeatures);
  }

  // The copy flag is unnamed because it has no effect: the list is duplicated even when a
  // reference was asked for, so |target| always ends up owning its own list and clear() can free
  // it unconditionally.
  static inline void set(const struct_type* src, struct_type* target, bool) {
    // Drops the list left from an earlier assignment, which would otherwise leak when the pointer
    // is replaced. After Init() the pointer is NULL and this step is skipped.
    if (target->additionalFeatures)
      cef_string_list_free(target->additionalFeatures);
    // A missing list stays missing: NULL in the source gives NULL here, not an empty list.
    target->additionalFeatures = src->additionalFeatures ? cef_string_list_copy(src->additionalFeatures) : NULL;

    // Each coordinate and dimension is copied together with its flag, whatever the flag says. A
    // value of 0 with its flag set thus stays distinct from a value that was not given.
    target->x = src->x;
    target->xSet = src->xSet;
    target->y = src->y;
    target->ySet = src->ySet;
    target->width = src->width;
    target->widthSet = src->widthSet;
    target->height = src->height;
    target->heightSet = src->heightSet;
    target->menuBarVisible = src->menuBarVisible;
    target->statusBarVisible = src->statusBarVisible;
    target->toolBarVisible = src->toolBarVisible;
    target->locationBarVisible = src->locationBarVisible;
    target->scrollbarsVisible = src->scrollbarsVisible;
    target->resizable = src->resizable;
    target->fullscreen = src->fullscreen;
    target->dialog = src->dialog;
  }
};
typedef CefStructBase<CefPopupFeaturesTraits> CefPopupFeatures;

// Traits of a structure with strings and a size member. A string added to it must be handled in
// both clear() and set(): leaving it out of the first leaks it, leaving it out of the second loses
// it on every copy.
struct CefSettingsTraits {
  typedef cef_settings_t struct_type;

  // Records the size of the C structure, not of the wrapper, which is larger. set() below does not
  // assign it, so a copy keeps the size known to this build even if the source carries another;
  // AttachTo() and DetachTo() move it along with the other bytes.
  static inline void init(struct_type* s) { s->size = sizeof(struct_type); }

  // Releases the eleven strings that set() assigns. The numeric members need no clean-up.
  static inline void clear(struct_type* s) {
    cef_string_clear(&s->browser_subprocess_path);
    cef_string_clear(&s->cache_path);
    cef_string_clear(&s->user_data_path);
    cef_string_clear(&s->user_agent);
    cef_string_clear(&s->product_version);
    cef_string_clear(&s->locale);
    cef_string_clear(&s->log_file);
    cef_string_clear(&s->javascript_flags);
    cef_string_clear(&s->resources_dir_path);
    cef_string_clear(&s->locales_dir_path);
    cef_string_clear(&s->accept_language_list);
  }

  // With |copy| false the strings of |target| refer to the source's buffers, which must then
  // outlive it. Assignment and the copy constructors pass true; a reference is obtained only
  // through an explicit Set(source, false).
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    target->single_process = src->single_process;
    target->no_sandbox = src->no_sandbox;
    // Buffer and length are passed separately, so the length decides where the text ends and not a
    // terminator.
    cef_string_set(src->browser_subprocess_path.str, src->browser_subprocess_path.length,
                   &target->browser_subprocess_path, copy);
    target->multi_threaded_message_loop = src->multi_threaded_message_loop;
    target->windowless_rendering_enabled = src->windowless_rendering_enabled;
    target->command_line_args_disabled = src->command_line_args_disabled;

    cef_string_set(src->cache_path.str, src->cache_path.length, &target->cache_path, copy);
    cef_string_set(src->user_data_path.str, src->user_data_path.length, &target->user_data_path, copy);
    target->persist_session_cookies = src->persist_session_cookies;
    target->persist_user_preferences = src->persist_user_preferences;

    cef_string_set(src->user_agent.str, src->user_agent.length, &target->user_agent, copy);
    cef_string_set(src->product_version.str, src->product_version.length, &target->product_version, copy);
    cef_string_set(src->locale.str, src->locale.length, &target->locale, copy);

    cef_string_set(src->log_file.str, src->log_file.length, &target->log_file, copy);
    target->log_severity = src->log_severity;
    cef_string_set(src->javascript_flags.str, src->javascript_flags.length, &target->javascript_flags, copy);

    cef_string_set(src->resources_dir_path.str, src->resources_dir_path.length, &target->resources_dir_path,
                   copy);
    cef_string_set(src->locales_dir_path.str, src->locales_dir_path.length, &target->locales_dir_path, copy);
    target->pack_loading_disabled = src->pack_loading_disabled;
    target->remote_debugging_port = src->remote_debugging_port;
    target->uncaught_exception_stack_size = src->uncaught_exception_stack_size;
    target->context_safety_implementation = src->context_safety_implementation;
    target->ignore_certificate_errors = src->ignore_certificate_errors;
    target->background_color = src->background_color;

    cef_string_set(src->accept_language_list.str, src->accept_language_list.length,
                   &target->accept_language_list, copy);
  }
};
typedef CefStructBase<CefSettingsTraits> CefSettings;

// Its members share names with some of CefSettings, but nothing here links the two: an unset
// member simply stays zero or empty, and no value is taken over from the global settings.
struct CefRequestContextSettingsTraits {
  typedef cef_request_context_settings_t struct_type;

  static inline void init(struct_type* s) { s->size = sizeof(struct_type); }

  static inline void clear(struct_type* s) {
    cef_string_clear(&s->cache_path);
    cef_string_clear(&s->accept_language_list);
  }

  // Leaves |size| out, as in CefSettingsTraits, so the value written by init() survives. The three
  // numeric members are copied unconditionally and the two strings according to |copy|.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    cef_string_set(src->cache_path.str, src->cache_path.length, &target->cache_path, copy);
    target->persist_session_cookies = src->persist_session_cookies;
    target->persist_user_preferences = src->persist_user_preferences;
    target->ignore_certificate_errors = src->ignore_certificate_errors;
    cef_string_set(src->accept_language_list.str, src->accept_language_list.length,
                   &target->accept_language_list, copy);
  }
};
typedef CefStructBase<CefRequestContextSettingsTraits> CefRequestContextSettings;

struct CefBrowserSettingsTraits {
  typedef cef_browser_settings_t struct_type;

  // Apart from |size|, everything starts at zero or empty: font sizes, switches and colour get no
  // concrete default here.
  static inline void init(struct_type* s) { s->size = sizeof(struct_type); }

  // Covers the six font families, the encoding and the language list, the same eight strings that
  // set() assigns.
  static inline void clear(struct_type* s) {
    cef_string_clear(&s->standard_font_family);
    cef_string_clear(&s->fixed_font_family);
    cef_string_clear(&s->serif_font_family);
    cef_string_clear(&s->sans_serif_font_family);
    cef_string_clear(&s->cursive_font_family);
    cef_string_clear(&s->fantasy_font_family);
    cef_string_clear(&s->default_encoding);
    cef_string_clear(&s->accept_language_list);
  }

  // Replaces the target's settings and does not merge them: a zero or empty member in |src|
  // overwrites a value that |target| already had.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    target->windowless_frame_rate = src->windowless_frame_rate;

    cef_string_set(src->standard_font_family.str, src->standard_font_family.length,
                   &target->standard_font_family, copy);
    cef_string_set(src->fixed_font_family.str, src->fixed_font_family.length, &target->fixed_font_family, copy);
    cef_string_set(src->serif_font_family.str, src->serif_font_family.length, &target->serif_font_family, copy);
    cef_string_set(src->sans_serif_font_family.str, src->sans_serif_font_family.length,
                   &target->sans_serif_font_family, copy);
    cef_string_set(src->cursive_font_family.str, src->cursive_font_family.length, &target->cursive_font_family,
                   copy);
    cef_string_set(src->fantasy_font_family.str, src->fantasy_font_family.length, &target->fantasy_font_family,
                   copy);

    // The sizes are copied verbatim, without checking, for instance, that a default size is at
    // least the minimum size.
    target->default_font_size = src->default_font_size;
    target->default_fixed_font_size = src->default_fixed_font_size;
    target->minimum_font_size = src->minimum_font_size;
    target->minimum_logical_font_size = src->minimum_logical_font_size;

    cef_string_set(src->default_encoding.str, src->default_encoding.length, &target->default_encoding, copy);

    // The switches are copied as raw values and not reduced to true or false, so a setting with
    // more than two states keeps its exact state.
    target->remote_fonts = src->remote_fonts;
    target->javascript = src->javascript;
    target->javascript_open_windows = src->javascript_open_windows;
    target->javascript_close_windows = src->javascript_close_windows;
    target->javascript_access_clipboard = src->javascript_access_clipboard;
    target->javascript_dom_paste = src->javascript_dom_paste;
    target->caret_browsing = src->caret_browsing;
    target->plugins = src->plugins;
    target->universal_access_from_file_urls = src->universal_access_from_file_urls;
    target->file_access_from_file_urls = src->file_access_from_file_urls;
    target->web_security = src->web_security;
    target->image_loading = src->image_loading;
    target->image_shrink_standalone_to_fit = src->image_shrink_standalone_to_fit;
    target->text_area_resize = src->text_area_resize;
    target->tab_to_links = src->tab_to_links;
    target->local_storage = src->local_storage;
    target->databases = src->databases;
    target->application_cache = src->application_cache;
    target->webgl = src->webgl;

    target->background_color = src->background_color;

    cef_string_set(src->accept_language_list.str, src->accept_language_list.length,
                   &target->accept_language_list, copy);
  }
};
typedef CefStructBase<CefBrowserSettingsTraits> CefBrowserSettings;

// Holds a URL as a full |spec| plus its separate components. They are independent strings:
// changing |host| does not update |spec|, so code that edits a component has to keep the rest
// consistent itself.
struct CefURLPartsTraits {
  typedef cef_urlparts_t struct_type;

  // Empty because zeroing already yields empty strings and there is no size member to fill in.
  static inline void init(struct_type*) {}

  static inline void clear(struct_type* s) {
    cef_string_clear(&s->spec);
    cef_string_clear(&s->scheme);
    cef_string_clear(&s->username);
    cef_string_clear(&s->password);
    cef_string_clear(&s->host);
    cef_string_clear(&s->port);
    cef_string_clear(&s->origin);
    cef_string_clear(&s->path);
    cef_string_clear(&s->query);
  }

  // Copies the nine strings one by one and does no parsing; a component that is empty in |src|
  // becomes empty in |target| even if |spec| contains it.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    cef_string_set(src->spec.str, src->spec.length, &target->spec, copy);
    cef_string_set(src->scheme.str, src->scheme.length, &target->scheme, copy);
    cef_string_set(src->username.str, src->username.length, &target->username, copy);
    cef_string_set(src->password.str, src->password.length, &target->password, copy);
    cef_string_set(src->host.str, src->host.length, &target->host, copy);
    cef_string_set(src->port.str, src->port.length, &target->port, copy);
    cef_string_set(src->origin.str, src->origin.length, &target->origin, copy);
    cef_string_set(src->path.str, src->path.length, &target->path, copy);
    cef_string_set(src->query.str, src->query.length, &target->query, copy);
  }
};
typedef CefStructBase<CefURLPartsTraits> CefURLParts;

// A cef_time_t with conversions from and to time_t and fractional seconds.
class CefTime : public cef_time_t {
 public:
  // The result is all zeros, which is not a calendar date, as months and days count from 1. The
  // epoch would be year 1970, month 1, day 1, with |day_of_week| 4 for Thursday.
  CefTime() { Init(); }
  CefTime(const cef_time_t& r) : cef_time_t() { *this = r; }
  CefTime(const CefTime& r) : cef_time_t() { *this = r; }
  // This constructor and the next are explicit so that a bare number is not silently taken for a
  // time. The argument's type picks the conversion: a time_t holds whole seconds, a double may
  // carry a fraction.
  explicit CefTime(time_t r) { SetTimeT(r); }
  explicit CefTime(double r) { SetDoubleT(r); }

  void Init() { memset(static_cast<cef_time_t*>(this), 0, sizeof(cef_time_t)); }

  // Forwards to the overload for the C structure; the cast keeps the call from resolving to this
  // function again.
  CefTime& operator=(const CefTime& r) { return operator=(static_cast<const cef_time_t&>(r)); }
  // Copies the members without validating them. In particular |day_of_week| is taken as it stands
  // and not worked out from the date.
  CefTime& operator=(const cef_time_t& r) {
    year = r.year;
    month = r.month;
    day_of_week = r.day_of_week;
    day_of_month = r.day_of_month;
    hour = r.hour;
    minute = r.minute;
    second = r.second;
    millisecond = r.millisecond;
    return *this;
  }

  void SetTimeT(time_t r) { cef_time_from_timet(r, this); }
  // Whole seconds since the epoch, so |millisecond| cannot be represented: 1970-01-02 00:00:00
  // gives 86400. The local starts at 0, which is what the caller gets if the conversion writes
  // nothing.
  time_t GetTimeT() const {
    time_t time = 0;
    cef_time_to_timet(this, &time);
    return time;
  }

  void SetDoubleT(double r) { cef_time_from_doublet(r, this); }
  // Keeps the milliseconds as a fraction: 1970-01-02 00:00:00 with |millisecond| 250 gives
  // 86400.25.
  double GetDoubleT() const {
    double time = 0;
    cef_time_to_doublet(this, &time);
    return time;
  }

  void Now() { cef_time_now(this); }

  // Milliseconds from this time to |other|.
  long long Delta(const CefTime& other) {
    // The sign shows the order: from 12:00:00.000 to 12:00:01.500 on the same day the result is
    // 1500, and with the two swapped it is -1500. It stays 0 if the call writes nothing.
    long long delta = 0;
    cef_time_delta(this, &other, &delta);
    return delta;
  }
};

struct CefCookieTraits {
  typedef cef_cookie_t struct_type;

  static inline void init(struct_type*) {}

  static inline void clear(struct_type* s) {
    cef_string_clear(&s->name);
    cef_string_clear(&s->value);
    cef_string_clear(&s->domain);
    cef_string_clear(&s->path);
  }

  // Strings follow |copy|, while the flags and times are held by value and are duplicated either
  // way.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    cef_string_set(src->name.str, src->name.length, &target->name, copy);
    cef_string_set(src->value.str, src->value.length, &target->value, copy);
    cef_string_set(src->domain.str, src->domain.length, &target->domain, copy);
    cef_string_set(src->path.str, src->path.length, &target->path, copy);
    target->secure = src->secure;
    target->httponly = src->httponly;
    target->creation = src->creation;
    target->last_access = src->last_access;
    // |expires| is copied whether or not this flag is set, so a reader has to test |has_expires|
    // before using the date.
    target->has_expires = src->has_expires;
    target->expires = src->expires;
  }
};
typedef CefStructBase<CefCookieTraits> CefCookie;

struct CefGeopositionTraits {
  typedef cef_geoposition_t struct_type;

  static inline void init(struct_type*) {}

  // |error_message| is the one member that owns memory; the position values need no release.
  static inline void clear(struct_type* s) { cef_string_clear(&s->error_message); }

  // Copies the position and the error members alike, without looking at |error_code| to decide
  // which of them are meaningful.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    target->latitude = src->latitude;
    target->longitude = src->longitude;
    target->altitude = src->altitude;
    target->accuracy = src->accuracy;
    target->altitude_accuracy = src->altitude_accuracy;
    target->heading = src->heading;
    target->speed = src->speed;
    target->timestamp = src->timestamp;
    target->error_code = src->error_code;
    cef_string_set(src->error_message.str, src->error_message.length, &target->error_message, copy);
  }
};
typedef CefStructBase<CefGeopositionTraits> CefGeoposition;

struct CefCursorInfoTraits {
  typedef cef_cursor_info_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  // A shallow copy: any pointer inside the structure is shared with the source and not owned by
  // the wrapper, so what it points to must stay alive for as long as the copy is used.
  static inline void set(const struct_type* src, struct_type* target, bool) { *target = *src; }
};
typedef CefStructBase<CefCursorInfoTraits> CefCursorInfo;

struct CefPdfPrintSettingsTraits {
  typedef cef_pdf_print_settings_t struct_type;

  // Page size, margins and flags all begin at zero; no paper format is filled in here.
  static inline void init(struct_type*) {}

  static inline void clear(struct_type* s) {
    cef_string_clear(&s->header_footer_title);
    cef_string_clear(&s->header_footer_url);
  }

  // Only the two header and footer strings depend on |copy|. They are carried over even when
  // |header_footer_enabled| is off, so turning it on later in the copy still finds the texts.
  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    cef_string_set(src->header_footer_title.str, src->header_footer_title.length, &target->header_footer_title,
                   copy);
    cef_string_set(src->header_footer_url.str, src->header_footer_url.length, &target->header_footer_url, copy);

    target->page_width = src->page_width;
    target->page_height = src->page_height;

    target->margin_top = src->margin_top;
    target->margin_right = src->margin_right;
    target->margin_bottom = src->margin_bottom;
    target->margin_left = src->margin_left;
    target->margin_type = src->margin_type;

    target->header_footer_enabled = src->header_footer_enabled;
    target->selection_only = src->selection_only;
    target->landscape = src->landscape;
    target->backgrounds_enabled = src->backgrounds_enabled;
  }
};
typedef CefStructBase<CefPdfPrintSettingsTraits> CefPdfPrintSettings;

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
