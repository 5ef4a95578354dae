/*
 * Converts an action description to a record and back under one set of keys. An empty description
 * and an empty record stand for each other in both directions, so hiding the panel survives the
 * round trip.
 */
#include "combat_ui/action_description.h"

namespace vellicor {

bool ActionDescription::is_empty() const {
  return title.empty() && cost.empty() && target.empty() && body.empty() && action_id.empty() &&
         preview.empty();
}

engine::Dictionary ActionDescription::to_dictionary() const {
  engine::Dictionary d;
  // Without this early return an empty description would become a record of five empty texts,
  // which is not an empty record.
  if (is_empty()) return d;
  d[KEY_TITLE] = title;
  d[KEY_COST] = cost;
  d[KEY_TARGET] = target;
  d[KEY_BODY] = body;
  d[KEY_ACTION_ID] = action_id;
  if (has_preview()) d[KEY_PREVIEW] = preview;
  return d;
}

ActionDescription ActionDescription::from_dictionary(const engine::Dictionary& record) {
  ActionDescription a;
  a.title = record.get_string(KEY_TITLE);
  a.cost = record.get_string(KEY_COST);
  a.target = record.get_string(KEY_TARGET);
  a.body = record.get_string(KEY_BODY);
  a.action_id = record.get_string(KEY_ACTION_ID);
  a.preview = record.get_dict(KEY_PREVIEW);
  return a;
}

}  // namespace vellicor
