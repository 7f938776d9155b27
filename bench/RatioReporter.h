#pragma once

// The console table of a benchmark run, keeping each result's real time (the
// median, with repetitions) so that a benchmark can print how it compares with
// its floor from the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions, a benchmark's median stands for it.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") m_times[run.run_name.str()] = run.GetAdjustedRealTime();
            } else {
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Real time of one benchmark over another's (names as the table shows them),
    // when both ran.
    std::optional<double> ratio(const std::string& benchmark, const std::string& floor) const
    {
        const auto b = m_times.find(benchmark);
        const auto f = m_times.find(floor);
        if (b == m_times.end() || f == m_times.end() || f->second <= 0) return std::nullopt;
        return b->second / f->second;
    }

private:
    std::map<std::string, double> m_times;
};
