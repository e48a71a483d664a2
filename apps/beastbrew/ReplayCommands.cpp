/*
 * Declares the recording and replay options on the command line parser, then turns what was parsed
 * into the options of a ReplayRunMode. The parser writes straight into this object's fields, so
 * the object must stay at its address until parsing is done, and RunMode gives meaningful answers
 * after that.
 */
#include "ReplayCommands.h"

#include "CommandLine.h"

#include <charconv>
#include <cstdio>

ReplayCommands::ReplayCommands(CLI::App& app, CLI::App& run, const std::string& defaultPrefs)
    : snapshot_(app, defaultPrefs) {
    run.add_option("--record", record_, "write every input of the run to this recording file");
    clockStartOption_ = run.add_option("--clock-start", clockStart_,
                                       "start the stepped wall clock here (seconds since 1970) instead of now")
                            ->check(command_line::ClockStart());
    run.add_flag("--offline", offline_, "send no web request: each fails at once, so runs repeat exactly");
    replay_ = app.add_subcommand("replay", "play a recording back headless, printing the run's event lines");
    replay_->add_option("file", file_, "recording file (from run --record)")->required();
    replay_->add_flag("--check", check_, "compare the final saved record and world hash; exit 1 on a difference");
    replay_->add_flag("--trace", trace_, "name the first frame whose world differs from the recording");
    replay_->add_flag("--verbose", verbose_, "also print the engine's log, state changes and scene loads (as run --verbose)");
    // Both subcommands fill the same pair, so RunMode reads it without asking which one was
    // chosen.
    for (CLI::App* c : {&run, replay_})
        c->add_option("--dump-frame", dump_, "write the hashed world state after frame N to PATH as JSON")
            ->expected(2)
            ->type_name("N PATH");
}

ReplayRunMode::Options ReplayCommands::RunMode(const std::string& label) const {
    ReplayRunMode::Options o;
    o.label = label;
    if (dump_.size() == 2) {
        const std::string& n = dump_[0];
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), o.dumpFrame);
        // "12x" has already put 12 into dumpFrame by now, so the refusal sets it back to 0, which
        // means no dump. The run itself goes on.
        if (ec != std::errc() || end != n.data() + n.size() || o.dumpFrame == 0) {
            std::fprintf(stderr, "beastbrew: --dump-frame wants a frame number from 1, not \"%s\"; no dump\n", n.c_str());
            o.dumpFrame = 0;
        } else {
            o.dumpPath = dump_[1];
        }
    }
    // A replay returns here with record, offline and clockStart left at their defaults, since
    // those are options of run.
    if (replay_->parsed()) {
        o.replay = file_;
        o.check = check_;
        o.trace = trace_;
        return o;
    }
    o.record = record_;
    o.offline = offline_;
    // Counting the option's uses tells "--clock-start 0", a start in 1970, from no option at all,
    // where the clock starts now.
    if (clockStartOption_->count() > 0) o.clockStart = clockStart_;
    return o;
}
