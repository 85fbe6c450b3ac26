#pragma once
// Each area's commands, added to the table by command_table().
#include <string_view>
#include <vector>

#include "catalogue/catalogue.hpp"

#include "api/command_table.hpp"

namespace bativa::core {

// The caller's clock: {annee, mois, jour, ms} (local date, UTC milliseconds); missing
// members read as 1970-01-01 and 0.
Clock clock_argument(const Json& arguments);

// The layout of `fields` as the form reads it: profile, weight, percentage, row and
// phone column per field.
Json form_layout_json(const std::vector<FieldDefinition>& fields, std::string_view currency);

void add_catalogue_commands(std::vector<CommandEntry>& entries);
void add_field_commands(std::vector<CommandEntry>& entries);
void add_layout_commands(std::vector<CommandEntry>& entries);
void add_utility_commands(std::vector<CommandEntry>& entries);
void add_store_commands(std::vector<CommandEntry>& entries);
void add_account_commands(std::vector<CommandEntry>& entries);
void add_document_commands(std::vector<CommandEntry>& entries);
void add_list_commands(std::vector<CommandEntry>& entries);
void add_backup_commands(std::vector<CommandEntry>& entries);
void add_collab_commands(std::vector<CommandEntry>& entries);
void add_sharing_commands(std::vector<CommandEntry>& entries);
void add_training_commands(std::vector<CommandEntry>& entries);

}  // namespace bativa::core
