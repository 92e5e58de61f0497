#pragma once

#include <string>
#include <vector>

#include "tools/itemgen/Audit.h"
#include "tools/itemgen/Features.h"
#include "tools/itemgen/ItemModel.h"
#include "tools/itemgen/Panel.h"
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

// The audit worked out from the model's pictures (which the checks hold equal to the files'),
// with the answer where it is and at each option in turn.
Shares ModelShares(const Item& item);
std::vector<Shares> ModelPlacements(const Item& item);

// How much the designed difficulty of the three items a test draws from a set varies: over
// every draw of three of its twelve items, the mean difficulty's least, greatest and standard
// deviation, and the mean spread (hardest less easiest) of a draw.
std::string DrawnDifficultyTable(const std::vector<Item>& bank);

std::string ItemsMarkdown(const std::vector<Item>& bank, const PositionCounts& positions,
                          const std::vector<Panel>& panels);

}  // namespace peklar::itemgen
