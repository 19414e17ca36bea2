#include "larkmoss/tools/ServiceOwner.h"

#include <algorithm>

namespace larkmoss::tools {

namespace {
std::vector<ServiceOwner*>& owners() {
  // Kept to the end, for owners that outlive main().
  static auto* list = new std::vector<ServiceOwner*>();
  return *list;
}
}  // namespace

ServiceOwner::ServiceOwner() {
  owners().push_back(this);
}

ServiceOwner::~ServiceOwner() {
  reset();
  std::erase(owners(), this);
}

ServiceOwner& ServiceOwner::current() {
  auto& list = owners();
  if (list.empty()) {
    // Never destroyed: its services lived for the whole process before there were owners.
    static auto* fallback = new ServiceOwner();
    (void)fallback;
  }
  return *list.back();
}

size_t ServiceOwner::nextIndex() {
  // A counter of the process: every owner keeps a type at the same slot.
  static size_t next = 0;
  return next++;
}

void ServiceOwner::reset() {
  // A destructor may make or drop another service; take each one off before it goes.
  while (!_order.empty()) dropAt(_order.back());
}

void ServiceOwner::dropAt(size_t i) {
  _order.erase(std::remove(_order.begin(), _order.end(), i), _order.end());
  _slots[i]->release();
}

}  // namespace larkmoss::tools
