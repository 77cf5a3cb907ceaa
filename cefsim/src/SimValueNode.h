// The data behind CefValue, CefBinaryValue, CefDictionaryValue and
// CefListValue: a tree of nodes guarded by one controller per tree.
//
// A wrapper either owns its tree (Create(), Copy(): IsOwned() false) or
// refers to a node inside another object's tree (GetList(i), a message's
// arguments: IsOwned() true). References hold the node weakly: replacing or
// removing the element, or destroying the owner, makes them invalid.
// Nodes never change type; setters put new nodes in place.
#ifndef CEFSIM_SRC_SIMVALUENODE_H_
#define CEFSIM_SRC_SIMVALUENODE_H_

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "include/cef_values.h"

namespace cefsim {

struct SimValueNode;
typedef std::shared_ptr<SimValueNode> SimNodePtr;

struct SimValueNode {
  explicit SimValueNode(CefValueType t = VTYPE_NULL) : type(t) {}

  CefValueType type;
  bool b = false;
  int i = 0;
  double d = 0.0;
  CefString s;
  std::vector<unsigned char> bin;
  std::map<CefString, SimNodePtr> dict;
  std::vector<SimNodePtr> list;

  static SimNodePtr Null() { return std::make_shared<SimValueNode>(VTYPE_NULL); }
  static SimNodePtr Bool(bool v);
  static SimNodePtr Int(int v);
  static SimNodePtr Double(double v);
  static SimNodePtr String(const CefString& v);

  // |exclude_empty_children| leaves out empty dictionaries and lists.
  static SimNodePtr DeepCopy(const SimValueNode& node, bool exclude_empty_children = false);
  static bool DeepEqual(const SimValueNode& a, const SimValueNode& b);
};

// One per tree: its lock, whether it may be changed, whether it still lives.
struct SimValueController {
  std::mutex mutex;  // guards the tree's nodes
  std::atomic<bool> read_only{false};
  std::atomic<bool> valid{true};
};
typedef std::shared_ptr<SimValueController> SimControllerPtr;

// What every value wrapper holds.
struct SimValueRef {
  SimControllerPtr controller;
  std::weak_ptr<SimValueNode> node;
  SimNodePtr root;  // set when the wrapper owns its tree
  bool owned = false;

  // A wrapper that owns |node| in a new tree.
  static SimValueRef Own(const SimNodePtr& node, bool read_only = false);
  // A wrapper referring to |node| inside |controller|'s tree.
  static SimValueRef Refer(const SimControllerPtr& controller, const SimNodePtr& node);

  // The node if the wrapper is still valid (hold controller->mutex to read
  // or change the node's contents).
  SimNodePtr Get() const;
  // CefXxxValue::IsValid() / IsOwned() of the wrapper.
  bool IsValid() const { return Get() != nullptr; }
  bool IsOwned() const { return owned && IsValid(); }
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMVALUENODE_H_
