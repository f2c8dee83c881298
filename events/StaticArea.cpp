/*
 * Holds the one static area; a reload overwrites it in place, keeping references valid.
 */
#include "events/StaticArea.h"

namespace zortana::events {
namespace {

constinit StaticArea g_static_area{};

}  // namespace

StaticArea& static_area() {
  return g_static_area;
}

void reload_static_area() {
  g_static_area = StaticArea{};
}

}  // namespace zortana::events
