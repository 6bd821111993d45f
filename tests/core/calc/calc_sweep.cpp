// The operations of core/calc against the host's units on generated pairs:
// Single and Double rounded once against SSE, the 80-bit way against the
// x87 (its register, then the store), Extended against the x87, flags
// included; Real against the exact model. Prints every mismatch (the first
// few of each kind) and the pairs where the two ways differ, as rows for the
// tests' table. Not part of ctest: scripts/calc-sweep.sh runs it.
//
//   calc_sweep [PAIRS_PER_TYPE_AND_OPERATION] [SEED] [THREADS]
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/calc/host_oracle.h"
#include "tests/core/calc/pairs.h"
#include "tests/core/calc/real_model.h"
#include "tests/core/hex.h"

using namespace bitlayout;
using namespace bitlayout::test;

namespace {

constexpr std::array<TypeIndex, 4> kTypes{TypeIndex::Single, TypeIndex::Real, TypeIndex::Double, TypeIndex::Extended};
// Indexed by the value of Operation, so the order must follow that enum.
constexpr std::array<char, 4> kSigns{'+', '-', '*', '/'};

// One type with one operation, the unit of work a thread takes; main makes 16 of them.
struct Job {
    TypeIndex type;
    Operation op;
};

// Filled by one job. differ and nanChoice count pairs where the type's own result and the one
// through the unit disagree. That is a finding, not a fault, so they stay out of mismatches.
struct Tally {
    uint64_t pairs = 0, mismatches = 0, differ = 0, nanChoice = 0;
    std::vector<std::string> reports;  // the first few mismatches
    std::vector<std::string> differing;  // the first few pairs where the ways differ
};

std::mutex printLock;

// Both operands, then the result rounded once in the type, then the result through the unit.
std::string row(const Calculation& c) {
    return hex(c.a.span()) + " | " + hex(c.b.span()) + " -> " + hex(c.result.span()) + " / " +
           hex(c.unitResult().span());
}

// Counts every call but keeps the text of the first 8 only. One pair can fail several checks, so
// mismatches counts failed checks and may exceed the number of pairs.
void note(Tally& t, const std::string& what, const Calculation& c) {
    ++t.mismatches;
    if (t.reports.size() < 8) t.reports.push_back(what + ": " + row(c));
}

void run(const Job& job, uint64_t pairs, uint64_t seed, Tally& t) {
    // The seed depends on the job and not on the thread, so the number of threads doesn't change
    // which pairs are tested. With four operations, a step of 7 per type keeps the 16 starts of
    // one seed apart.
    PairGenerator gen(seed * 131 + static_cast<uint64_t>(toInt(job.type)) * 7 + static_cast<uint64_t>(job.op));
    for (uint64_t i = 0; i < pairs; ++i) {
        const auto [a, b] = gen.pair(job.type);
        const Calculation c = calculateBytes(job.type, a.span(), job.op, b.span());
        ++t.pairs;
        // Pairs that differ only in the NaN chosen are counted apart, so they don't use up the 12
        // places kept for real differences in rounding.
        if (c.fp.differ && c.fp.cause == DoubleRounding::NaN) {
            ++t.nanChoice;
        } else if (c.fp.differ) {
            ++t.differ;
            if (t.differing.size() < 12) t.differing.push_back(row(c));
        }
        if (job.type == TypeIndex::Real) {
            const RealModel m = realModel(a.span(), job.op, b.span());
            // The failure must be the same in both; the bytes are compared only when there is
            // none.
            if (m.failure != c.fp.inType.failure || (m.failure == CalcFailure::None && m.bytes != c.result))
                note(t, "in the type", c);
            const RealModel s = realModelViaUnit(a.span(), job.op, b.span());
            if (s.failure != c.fp.viaUnit.failure ||
                (s.failure == CalcFailure::None && s.bytes != c.fp.viaUnit.bytes))
                note(t, "via the unit", c);
            continue;
        }
        const HostResult direct = hostInType(job.type, a.span(), job.op, b.span());
        // Flags are looked at only when the bytes agree, so one wrong result isn't reported twice
        // for the same step.
        if (direct.bytes != std::vector<uint8_t>(c.result.span().begin(), c.result.span().end()))
            note(t, "bits in the type", c);
        else if (!sameFlags(direct.flags, c.fp.inType.flags))
            note(t, "flags in the type", c);
        // Extended is the register's own format, so there is no narrowing store to check.
        if (job.type == TypeIndex::Extended) continue;
        // The way through the unit is checked in two stages, the 80-bit register and then the
        // value stored from it, so a report tells which rounding went wrong. The second is checked
        // even if the first failed.
        const HostUnit u = hostUnit(job.type, a.span(), job.op, b.span());
        if (u.reg != toExt80(c.fp.unit.result))
            note(t, "the unit's register", c);
        else if (!sameFlags(u.regFlags, c.fp.unit.flags))
            note(t, "the unit's flags", c);
        if (u.stored.bytes != std::vector<uint8_t>(c.fp.viaUnit.bytes.span().begin(), c.fp.viaUnit.bytes.span().end()))
            note(t, "bits stored from the unit", c);
        else if (!sameFlags(u.stored.flags, c.fp.viaUnit.flags))
            note(t, "flags stored from the unit", c);
        // No host value here: the store step's recorded result, packed into the type, must give
        // the same bytes as the final result of that way.
        if (packType(job.type, c.fp.store.result) != c.fp.viaUnit.bytes) note(t, "the store's steps", c);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t pairs = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const unsigned threads = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 4;
    if (!hostUnitsAvailable()) {
        std::puts("long double is not the x87 format here: nothing to compare with");
        // 77 is the exit code that test drivers such as Automake's take as skipped, so this isn't
        // mistaken for a pass or a failure.
        return 77;
    }
    std::vector<Job> jobs;
    for (TypeIndex t : kTypes)
        for (int op = 0; op < 4; ++op) jobs.push_back({t, static_cast<Operation>(op)});
    // One tally per job, all made before the threads start. Each is written only by the thread
    // that took its job, so no lock is needed as long as the vector doesn't grow.
    std::vector<Tally> tallies(jobs.size());
    std::atomic<size_t> nextJob{0};
    std::vector<std::thread> pool;
    // A thread count of 0, or one that can't be read, still runs one thread.
    for (unsigned k = 0; k < std::max(1u, threads); ++k)
        pool.emplace_back([&] {
            // The atomic counter gives each job to exactly one thread; threads beyond the 16 jobs
            // find nothing and end.
            for (size_t j; (j = nextJob++) < jobs.size();) run(jobs[j], pairs, seed, tallies[j]);
        });
    for (std::thread& th : pool) th.join();
    uint64_t mismatches = 0;
    // Printed in the order of the jobs and not as they finished, so two runs with the same
    // arguments can be compared line by line.
    for (size_t j = 0; j < jobs.size(); ++j) {
        const Tally& t = tallies[j];
        mismatches += t.mismatches;
        std::printf("%-8s %c  pairs %llu  mismatches %llu  ways differ %llu (and %llu in the NaN chosen)\n",
                    std::string(typeName(jobs[j].type)).c_str(), kSigns[static_cast<size_t>(jobs[j].op)],
                    static_cast<unsigned long long>(t.pairs), static_cast<unsigned long long>(t.mismatches),
                    static_cast<unsigned long long>(t.differ), static_cast<unsigned long long>(t.nanChoice));
        for (const std::string& r : t.reports) std::printf("    MISMATCH %s\n", r.c_str());
        for (const std::string& r : t.differing) std::printf("    differ   %s\n", r.c_str());
    }
    return mismatches == 0 ? 0 : 1;
}
