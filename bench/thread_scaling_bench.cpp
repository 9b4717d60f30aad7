// How the solver's positions scale with threads: 20 positions that one
// thread does not prove within 2 s, each searched for a fixed 2 s on 1
// thread and on 8; the positions of all 20 together, their ratio to 1
// thread, and how many were proven all the same (on 8 threads, at times
// one: a proven position counts only what its proof took).
//
// The shipped levels do not serve: all of them are proven within 2 s, and a
// level proven early counts only what its proof took. The positions were
// picked by random walks of 30 to 80 legal moves (std::mt19937, seed 2025,
// walk length uniform) from the 20 shipped levels with the longest optimum
// in turn (120, 116, 114, ... 79), keeping the first 20 walks' ends that 8
// threads did not prove within 4 s on a machine under a load of about 15:
// 20 of 634 walks, from levels 114 (9), 83 (5), 101 (4) and 103 (2); the
// rest were proven within 4 s, most at once. One of them, proven within 2 s
// on one thread after all, gave way to the first end of the same kind of
// walk (seed 2026, from levels 114, 83, 101 and 103 in turn) that neither 8
// threads in 4 s nor 1 thread in 2 s proves.
#include <benchmark/benchmark.h>

#include "core/level_string.h"
#include "solve/solver.h"

namespace {

const char* const Positions[] = {
    "018611131312161010622252421212322634333132303030644414443444440655555455515352605050703000000402020500002010000",
    "018611121313161510622252423202020634333132333030644414341414440655555355545150604040100000000402020502052020700",
    "824668003425352444723254583356466447747747884856800424300",
    "824665373433248444723254500586466580747747484856800424320",
    "018715151315121010107222222222421252073333333334333735744444443424544457545154515150505070602010501020300401000000"
    "00301000000",
    "018611111114111010625212624222424633333331373030641454342444040655555552525050602040305000000403020205042030000",
    "824665843433280444723354500586466400747747284856520424387",
    "018611131316121110622252423242320634333132313030644414341454040655545750505050604040502020000402020503002010505",
    "018611111114121413625212624222125633333335323432641454342444441655525050505050602050500000000403000000002070304",
    "018715151315131112107222222212224222073130303030303030744444444424444407515354555753555070602010501030100405050300"
    "00301030300",
    "018611101010101010622252422222520634333133313631644414247414345655555355545353604040102000000402050300002020400",
    "018611111114141313625212624222420633333531333030641454245424740655555552515050602030404000000403020200002040000",
    "018611131316111010622252423222723634333132313030644454345424040655555151545550604040105000000402020403002020000",
    "018611101010101010622252423232123634333132343330644414742454140655555351525255604040105020500402040000002030600",
    "018611131316121510622252423212222634333230303030644414345414443655555355545250604050401000000402000000002070101",
    "018614111414121010622252125222323634333132313533644414040404040655555355525350604040105060000402070000002020301",
    "018611111412141510625212624222122633333335343434641454342404040655555252505050602030305010100400000000002040703",
    "018611131010101010622212223202020634333133323235644414341414444655555355545252604040103050702400000000002050605",
    "018611111114101010625212622222227633333335323430641434144444544655555552505050604020500000000403010300002030204",
    "824665003433280444723254723476466448747550084856870424385",
};
constexpr double Seconds = 2;

double onePassStates(unsigned threads, int& proven)
{
    SolveLimits limits;
    limits.maxSeconds = Seconds;
    limits.maxStates = ~0ull;
    limits.threads = threads;
    double states = 0;
    proven = 0;
    for (const char* text : Positions) {
        if (parseLevelString(text) != 1)
            return 0;
        const SolveResult r = solveBoard(board, limits);
        states += static_cast<double>(r.states);
        proven += r.status == SolveStatus::Optimal;
    }
    return states;
}

double oneThreadStates = 0;

void positionsInTwoSeconds(benchmark::State& state)
{
    const auto threads = static_cast<unsigned>(state.range(0));
    double states = 0;
    int proven = 0;
    for (auto _ : state)
        states = onePassStates(threads, proven);
    if (states == 0) {
        state.SkipWithError("a position does not parse");
        return;
    }
    if (threads == 1)
        oneThreadStates = states;
    state.counters["threads"] = threads;
    state.counters["states"] = states;
    state.counters["proven"] = proven;
    if (oneThreadStates > 0)
        state.counters["over_one_thread"] = states / oneThreadStates;
}

} // namespace

BENCHMARK(positionsInTwoSeconds)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);
