#pragma once
// Each area's commands, added to the table by command_table().
#include <vector>

#include "api/command_table.hpp"

namespace bativa::core {

void add_catalogue_commands(std::vector<CommandEntry>& entries);
void add_field_commands(std::vector<CommandEntry>& entries);
void add_layout_commands(std::vector<CommandEntry>& entries);
void add_utility_commands(std::vector<CommandEntry>& entries);
void add_store_commands(std::vector<CommandEntry>& entries);
void add_account_commands(std::vector<CommandEntry>& entries);
void add_document_commands(std::vector<CommandEntry>& entries);
void add_list_commands(std::vector<CommandEntry>& entries);

}  // namespace bativa::core
