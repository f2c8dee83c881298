/*
 * Turns one rule text into a refusal by looking up its control and operation names, and lists
 * every accepted name in the error when a lookup fails. Both halves must be known before anything
 * is stored, so a rejected rule leaves the earlier ones as they were.
 */
#include "dialog/RefusalRules.h"

#include "dialog/FormDesign.h"

namespace zortana::dialog {
namespace {

std::string accepted_operations() {
  std::string list;
  for (const auto& row : kOperations) {
    if (!list.empty()) list += ", ";
    list += row.name;
  }
  return list;
}

std::string accepted_controls() {
  std::string list;
  for (const auto& row : kFormDesign) {
    if (!list.empty()) list += ", ";
    list += row.name;
  }
  return list;
}

}  // namespace

std::optional<std::string> RefusalRules::add(std::string_view rule) {
  if (rule == "all") {
    refuse_all();
    return std::nullopt;
  }
  // Only the first dot splits, since operation names may hold dots themselves:
  // "CHECK1.CheckValue.get" gives "CHECK1" and "CheckValue.get".
  const auto dot = rule.find('.');
  if (dot == std::string_view::npos) {
    return "expected CONTROL.OPERATION or all, got '" + std::string(rule) + "'";
  }
  const auto control = control_from_name(rule.substr(0, dot));
  if (!control) {
    return "unknown control '" + std::string(rule.substr(0, dot)) +
           "' (accepted: " + accepted_controls() + ")";
  }
  const auto op = operation_from_name(rule.substr(dot + 1));
  if (!op) {
    return "unknown operation '" + std::string(rule.substr(dot + 1)) +
           "' (accepted: " + accepted_operations() + ")";
  }
  refuse(*control, *op);
  return std::nullopt;
}

}  // namespace zortana::dialog
