#include "ui/list_model.h"

#include <algorithm>

namespace tellario {

int ListModel::LastRow() const { return static_cast<int>(std::clamp<long long>(Count - Top, 1, Rows)) - 1; }

ListChange ListModel::Down() {
  if (Bar && Row < Rows - 1 && Current() + 1 < Count) {
    ++Row;
    return ListChange::kCursor;
  }
  if (Top >= LastTop()) return ListChange::kNone;
  ++Top;
  return ListChange::kPage;
}

ListChange ListModel::Up() {
  if (Bar && Row > 0) {
    --Row;
    return ListChange::kCursor;
  }
  if (Top == 0) return ListChange::kNone;
  --Top;
  return ListChange::kPage;
}

ListChange ListModel::PageDown() {
  if (Top < LastTop()) {
    Top = std::min(Top + Rows, LastTop());
    return ListChange::kPage;
  }
  Row = LastRow();
  return ListChange::kCursor;
}

ListChange ListModel::PageUp() {
  if (Top > 0) {
    Top = std::max(Top - Rows, 0LL);
    return ListChange::kPage;
  }
  Row = 0;
  return ListChange::kCursor;
}

ListChange ListModel::End() {
  if (Top < LastTop()) {
    Top = LastTop();
    return ListChange::kPage;
  }
  Row = LastRow();
  return ListChange::kCursor;
}

ListChange ListModel::Home() {
  if (Top > 0) {
    Top = 0;
    return ListChange::kPage;
  }
  Row = 0;
  return ListChange::kCursor;
}

void ListModel::ToLast() {
  Top = LastTop();
  Row = LastRow();
}

std::optional<ListChange> ListModel::MoveByKey(KeyCode k) {
  switch (k) {
    case key::kDown: return Down();
    case key::kUp: return Up();
    case key::kPgDn: return PageDown();
    case key::kPgUp: return PageUp();
    case key::kEnd: return End();
    case key::kHome: return Home();
    default: return std::nullopt;
  }
}

}  // namespace tellario
