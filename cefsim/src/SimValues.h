// The value wrappers cefsim hands out, and the operations other parts of
// cefsim need on them (delivering process messages as across processes).
#ifndef CEFSIM_SRC_SIMVALUES_H_
#define CEFSIM_SRC_SIMVALUES_H_

#include <functional>
#include <mutex>

#include "include/cef_process_message.h"
#include "include/cef_values.h"
#include "SimBinaryValue.h"
#include "SimDictionaryValue.h"
#include "SimListValue.h"
#include "SimLiveCounter.h"
#include "SimCefValue.h"
#include "SimValueNode.h"
#include "cefsim_export.h"

namespace cefsim {

// A read-only deep copy of |message|, as the receiving process sees it.
CEFSIM_EXPORT CefRefPtr<CefProcessMessage> MakeReceivedMessage(CefRefPtr<CefProcessMessage> message);
// After the receiving callback returned: IsValid() false, accessors give
// defaults, its argument list too.
CEFSIM_EXPORT void DetachMessage(CefRefPtr<CefProcessMessage> message);
// A read-only deep copy of |list| (e.g. OnRenderThreadCreated's extra_info).
CEFSIM_EXPORT CefRefPtr<CefListValue> MakeReadOnlyList(CefRefPtr<CefListValue> list);
// IsValid() false from now on.
CEFSIM_EXPORT void DetachList(CefRefPtr<CefListValue> list);

// Shared by the wrappers (internal).
namespace values_internal {

// The reference held by any of the four wrappers; false if |value| is not
// one of cefsim's.
bool RefOf(CefBase* value, SimValueRef* out);
// A deep copy of |ref|'s data for insertion into |target|'s tree; |detach|
// tells whether the source gives its data up (an unowned, writable value
// of another tree) and must be invalidated once inserted.
SimNodePtr TakeForInsert(const SimValueRef& ref, const SimControllerPtr& target, bool* detach);
void Invalidate(const SimValueRef& ref);
// Bodies shared by the binary, dictionary and list wrappers: whether |that|
// is the same node as |mine|, or holds equal data; and a deep copy of
// |mine|'s data (null once |mine| is invalid) for a new owning wrapper.
bool IsSameNode(const SimValueRef& mine, CefBase* that);
bool IsEqualNode(const SimValueRef& mine, CefBase* that);
SimNodePtr CopyNode(const SimValueRef& mine, bool exclude_empty_children = false);
// Setter bodies shared by lists and dictionaries: |put| stores the node.
// SetBinary/SetDictionary/SetList: the data must be of type |expected|; an
// unowned value moves in and becomes invalid, an owned one is copied.
bool InsertComplex(CefBase* value, CefValueType expected, const SimControllerPtr& target,
                   const std::function<bool(const SimNodePtr&)>& put);
// SetValue: simple data is copied; complex data goes in (the object the
// CefValue held gives it up as SetList would) and the CefValue then refers
// to it there.
bool InsertValue(CefValue* value, const SimControllerPtr& target, const std::function<bool(const SimNodePtr&)>& put);
// Wrappers for a child node of |controller|'s tree: simple data is copied
// into a new CefValue, complex data is referred to.
CefRefPtr<CefValue> ValueFor(const SimControllerPtr& controller, const SimNodePtr& child);
CefRefPtr<CefBinaryValue> BinaryFor(const SimControllerPtr& controller, const SimNodePtr& child);
CefRefPtr<CefDictionaryValue> DictionaryFor(const SimControllerPtr& controller, const SimNodePtr& child);
CefRefPtr<CefListValue> ListFor(const SimControllerPtr& controller, const SimNodePtr& child);

}  // namespace values_internal

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMVALUES_H_
