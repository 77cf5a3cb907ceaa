/*
 * Builds, copies and compares the node trees that hold CEF values, and makes the references
 * through which wrappers reach them. Own() wraps a node as the root of a new tree, Refer() points
 * at one inside an existing tree, and Get() turns either back into a node. Nothing here takes the
 * controller's mutex, so callers must hold it while a shared tree is copied or compared.
 */
#include "SimValueNode.h"

#include <string.h>

namespace cefsim {

SimNodePtr SimValueNode::Bool(bool v) {
  SimNodePtr n = std::make_shared<SimValueNode>(VTYPE_BOOL);
  n->b = v;
  return n;
}

SimNodePtr SimValueNode::Int(int v) {
  SimNodePtr n = std::make_shared<SimValueNode>(VTYPE_INT);
  n->i = v;
  return n;
}

SimNodePtr SimValueNode::Double(double v) {
  SimNodePtr n = std::make_shared<SimValueNode>(VTYPE_DOUBLE);
  n->d = v;
  return n;
}

SimNodePtr SimValueNode::String(const CefString& v) {
  SimNodePtr n = std::make_shared<SimValueNode>(VTYPE_STRING);
  n->s = v;
  return n;
}

namespace {

bool IsEmptyContainer(const SimValueNode& n) {
  return (n.type == VTYPE_DICTIONARY && n.dict.empty()) || (n.type == VTYPE_LIST && n.list.empty());
}

}  // namespace

SimNodePtr SimValueNode::DeepCopy(const SimValueNode& node, bool exclude_empty_children) {
  SimNodePtr n = std::make_shared<SimValueNode>(node.type);
  n->b = node.b;
  n->i = node.i;
  n->d = node.d;
  n->s = node.s;
  n->bin = node.bin;
  for (const auto& entry : node.dict) {
    // The child is trimmed before the test, so emptiness travels upward: with the flag set, {a:
    // {b: {}}} loses b, then a, and gives {}.
    SimNodePtr child = DeepCopy(*entry.second, exclude_empty_children);
    if (exclude_empty_children && IsEmptyContainer(*child))
      continue;
    n->dict.emplace(entry.first, child);
  }
  n->list.reserve(node.list.size());
  // List items stay even when empty, which keeps the indexes of the others: [{}, 1] is copied as
  // it is.
  for (const SimNodePtr& item : node.list)
    n->list.push_back(DeepCopy(*item, exclude_empty_children));
  return n;
}

// Types must match first, so int 1 and double 1.0 differ.
bool SimValueNode::DeepEqual(const SimValueNode& a, const SimValueNode& b) {
  if (a.type != b.type)
    return false;
  switch (a.type) {
    case VTYPE_INVALID:
    case VTYPE_NULL:
      return true;
    case VTYPE_BOOL:
      return a.b == b.b;
    case VTYPE_INT:
      return a.i == b.i;
    case VTYPE_DOUBLE:
      return a.d == b.d;
    case VTYPE_STRING:
      return a.s == b.s;
    case VTYPE_BINARY:
      return a.bin == b.bin;
    case VTYPE_DICTIONARY: {
      if (a.dict.size() != b.dict.size())
        return false;
      // Both maps are sorted by key, so equal dictionaries line up entry by entry; the size check
      // above keeps |ib| in range.
      auto ia = a.dict.begin();
      auto ib = b.dict.begin();
      for (; ia != a.dict.end(); ++ia, ++ib) {
        if (ia->first != ib->first || !DeepEqual(*ia->second, *ib->second))
          return false;
      }
      return true;
    }
    case VTYPE_LIST: {
      if (a.list.size() != b.list.size())
        return false;
      for (size_t i = 0; i < a.list.size(); ++i) {
        if (!DeepEqual(*a.list[i], *b.list[i]))
          return false;
      }
      return true;
    }
  }
  return false;
}

SimValueRef SimValueRef::Own(const SimNodePtr& node, bool read_only) {
  SimValueRef ref;
  ref.controller = std::make_shared<SimValueController>();
  ref.controller->read_only = read_only;
  ref.node = node;
  // |node| is weak; this strong pointer keeps the tree alive as long as the wrapper holds it.
  ref.root = node;
  ref.owned = false;
  return ref;
}

SimValueRef SimValueRef::Refer(const SimControllerPtr& controller, const SimNodePtr& node) {
  SimValueRef ref;
  ref.controller = controller;
  ref.node = node;
  ref.owned = true;
  return ref;
}

SimNodePtr SimValueRef::Get() const {
  if (!controller || !controller->valid)
    return nullptr;
  // The returned pointer keeps the node alive while the caller uses it.
  return node.lock();
}

}  // namespace cefsim
