#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/Audit.h"
#include "tools/itemgen/Features.h"
#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/Positions.h"

// docs/ITEMS.md: every item's rules, difficulty, answer and options, the audit set by set and
// where the answers land on the screen.
namespace peklar::itemgen {

// The audit as a Markdown table: one row per strategy, one column per set.
std::string AuditTable(const BankAudit& audit);

// The general audit as Markdown tables: every feature's picks, set by set, and the learners'
// rates on the held-out sets, each with its multiple of chance and its exact p-value.
std::string FeatureAuditTable(const FeatureAudit& audit);
std::string LearnerTable(const FeatureAudit& audit);

// The audit worked out from the model's pictures (which the checks hold equal to the files').
Shares ModelShares(const Item& item);

std::string ItemsMarkdown(const std::vector<Item>& bank, const PositionCounts& positions);

}  // namespace peklar::itemgen
