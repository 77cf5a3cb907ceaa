// Times several variants of one operation in turn inside every benchmark
// iteration, so that a busy machine slows all of them alike, and reports each
// variant's median time per call and the median of its per-iteration ratio to
// a reference variant. Ratios of the same iteration are taken pairwise: a burst
// of load that hits one iteration hits both sides of its ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class InterleavedTimer {
public:
    // A variant: its name and one call of it (which may wait for its work).
    struct Variant {
        std::string name;
        std::function<void()> call;
    };
    // A ratio to report: variant `measured` against variant `reference`.
    struct Ratio {
        size_t measured;
        size_t reference;
    };

    InterleavedTimer(std::vector<Variant> variants, std::vector<Ratio> ratios, int callsPerTurn = 1)
        : variants(std::move(variants)), ratios(std::move(ratios)), callsPerTurn(callsPerTurn)
        , samples(this->variants.size())
    {
    }

    // One turn of every variant, starting with the next one each time so that
    // none always follows the same other; `between` runs untimed after each
    // turn (e.g. waiting until the machinery is idle again).
    void iterate(benchmark::State& state, const std::function<void()>& between = nullptr)
    {
        double total = 0;
        const size_t first = turns++ % variants.size();
        for (size_t k = 0; k < variants.size(); ++k) {
            const size_t v = (first + k) % variants.size();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < callsPerTurn; ++i)
                variants[v].call();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            samples[v].push_back(seconds * 1e9 / callsPerTurn);
            total += seconds;
            if (between)
                between();
        }
        state.SetIterationTime(total);
    }

    // Counters "<name>_ns" per variant and "<measured>/<reference>" per ratio;
    // the same figures on one summary line on stderr.
    void report(benchmark::State& state) const
    {
        if (samples.empty() || samples[0].empty())
            return;
        std::string line = "summary:";
        char figure[128];
        for (size_t v = 0; v < variants.size(); ++v) {
            const double ns = median(samples[v]);
            state.counters[variants[v].name + "_ns"] = ns;
            std::snprintf(figure, sizeof figure, " %s=%.0fns", variants[v].name.c_str(), ns);
            line += figure;
        }
        for (const Ratio& r : ratios) {
            std::vector<double> each;
            for (size_t i = 0; i < samples[r.measured].size(); ++i)
                each.push_back(samples[r.measured][i] / samples[r.reference][i]);
            const double ratio = median(each);
            const std::string name = variants[r.measured].name + "/" + variants[r.reference].name;
            state.counters[name] = ratio;
            std::snprintf(figure, sizeof figure, " %s=%.3f", name.c_str(), ratio);
            line += figure;
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    }

private:
    static double median(std::vector<double> values)
    {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }

    std::vector<Variant> variants;
    std::vector<Ratio> ratios;
    int callsPerTurn;
    size_t turns = 0;
    std::vector<std::vector<double>> samples;
};
