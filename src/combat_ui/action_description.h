// ActionDescription: what the combat hover panel shows about one action: a
// large title, a meta line of cost and target, a short body, the action it
// describes and, on a target preview only, a copy of the preview record. An
// empty record hides the panel.
#pragma once

#include <string>

#include "engine/core/variant.h"

namespace vellicor {

struct ActionDescription {
  static constexpr const char* KEY_TITLE = "title";
  static constexpr const char* KEY_COST = "cost";
  static constexpr const char* KEY_TARGET = "target";
  static constexpr const char* KEY_BODY = "body";
  static constexpr const char* KEY_ACTION_ID = "action_id";
  static constexpr const char* KEY_PREVIEW = "preview";

  std::string title;
  std::string cost;
  std::string target;
  std::string body;
  std::string action_id;
  // The target's preview record; empty when the description is no preview.
  engine::Dictionary preview;

  bool is_empty() const;
  bool has_preview() const { return !preview.empty(); }
  bool operator==(const ActionDescription& o) const = default;

  // The record: the five texts, and "preview" only when there is one; an
  // empty description is an empty record.
  engine::Dictionary to_dictionary() const;
  // Reads the keys back; a key of the wrong type reads as empty.
  static ActionDescription from_dictionary(const engine::Dictionary& record);
};

}  // namespace vellicor
