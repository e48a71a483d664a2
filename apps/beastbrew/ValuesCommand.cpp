/*
 * Registers its subcommand on construction; once parsing has set the flag, Execute writes one of
 * two texts from DesignValueTable to standard output and returns 0.
 */
#include "ValuesCommand.h"

#include <cstdio>

#include "content/DesignValueTable.h"

ValuesCommand::ValuesCommand(CLI::App& app) {
    command_ = app.add_subcommand("values", "print every designer value with its default (for --values FILE)");
    command_->add_flag("--json", json_, "print a values file of every default instead of the table");
}

int ValuesCommand::Execute() const {
    const std::string text = json_ ? DesignValueTable::DefaultsJson() : DesignValueTable::Describe();
    std::fputs(text.c_str(), stdout);
    return 0;
}
