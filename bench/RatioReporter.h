// A console reporter that keeps each benchmark's processor time (the median
// when repeated) and prints, for every group "G_Ours", its ratio to each
// other "G_Peer" of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                times_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }

    // heading: what is said after "ratios of our time".
    void printRatios(const std::string& heading = "") const {
        std::printf("\nratios of our time%s:\n", heading.c_str());
        for (const auto& [name, time] : times_) {
            const std::string group = name.substr(0, name.find('_'));
            if (name != group + "_Ours") {
                continue;
            }
            for (const auto& [other, otherTime] : times_) {
                if (other.rfind(group + "_", 0) == 0 && other != name) {
                    std::printf("  %-14s / %-28s %.2f\n", group.c_str(),
                                other.substr(group.size() + 1).c_str(), time / otherTime);
                }
            }
        }
    }

private:
    std::map<std::string, double> times_;
};
