#pragma once
// Which operations the form runtime is told to refuse, so failure paths can be driven.

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "dialog/Control.h"
#include "dialog/Operation.h"

namespace zortana::dialog {

class RefusalRules {
 public:
  void refuse(Control c, Operation op) { bits_.set(bit(c, op)); }
  void refuse_all() { all_ = true; }
  void clear() {
    bits_.reset();
    all_ = false;
  }
  bool refuses(Control c, Operation op) const { return all_ || bits_.test(bit(c, op)); }

  // Parses "CONTROL.OPERATION" (for example "BT2.Caption", "CHECK1.CheckValue.get")
  // or "all"; returns an error message naming the accepted values on failure.
  std::optional<std::string> add(std::string_view rule);

 private:
  static constexpr std::size_t kOps = std::size_t(Operation::Count);
  static constexpr std::size_t bit(Control c, Operation op) {
    return index_of(c) * kOps + std::size_t(op);
  }
  std::bitset<kControlCount * kOps> bits_;
  bool all_ = false;
};

}  // namespace zortana::dialog
