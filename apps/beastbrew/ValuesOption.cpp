/*
 * Brings designer value overrides from the command line into an engine. AddTo must run before
 * parsing and Load after it, since Load reads the path that parsing stores. Install works from the
 * text alone and applies it to the engine it is given.
 */
#include "ValuesOption.h"

#include <cstdio>
#include <vector>

#include "content/DesignValueTable.h"
#include "content/DesignValues.h"

void ValuesOption::AddTo(CLI::App& app, std::initializer_list<const char*> commands) {
    for (const char* name : commands) {
        CLI::App* command = nullptr;
        try {
            command = app.get_subcommand(name);
        } catch (const CLI::OptionNotFound&) {
            // CLI11 throws for a name that is not registered, and such a name is skipped.
            continue;
        }
        command->add_option("--values", path_, "JSON file of designer values to play with (see `beastbrew values`)");
    }
}

bool ValuesOption::Load() {
    if (path_.empty()) return true;
    DesignValues values;
    std::vector<std::string> errors;
    if (DesignValueTable::ApplyFile(path_, values, errors, &text_)) return true;
    for (const std::string& e : errors) std::fprintf(stderr, "beastbrew: %s: %s\n", path_.c_str(), e.c_str());
    std::fprintf(stderr, "beastbrew: the values file %s is refused; nothing was played\n", path_.c_str());
    return false;
}

bool ValuesOption::Install(engine::Engine& engine, const std::string& text, const std::string& source) {
    if (text.empty()) return true;
    DesignValues values;
    std::vector<std::string> errors;
    if (!DesignValueTable::Apply(text, values, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "beastbrew: %s: %s\n", source.c_str(), e.c_str());
        return false;
    }
    // Reached only when the text was accepted, so a refused one leaves the engine's values alone.
    DesignValues::Use(engine, values);
    return true;
}
