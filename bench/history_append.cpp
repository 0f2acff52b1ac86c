// The cost of one append to a history of the size given: the whole append
// (first line checked, one write, the sync) and, apart, the write alone and
// the sync alone, each the median of the runs, in microseconds.
// Usage: history_append <runs>   (in the folder that holds HISTORY.CSV)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/history_file.hpp"
#include "files/host_files.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    const kelvoran::HistoryRecord record{"2026-12-25T08:15:03", "CAR0MOD0.90", "CAR0", "MOD0", "1990", "service",
                                         "6", "Engine Oil/Filter", "123456", "12-25-2026", "Garage", "12.5000"};
    const std::string line = kelvoran::historyLine(record);
    std::vector<double> whole, write, sync;
    for (int i = 0; i < runs; ++i) {
        Clock::time_point start = Clock::now();
        kelvoran::appendHistory(kelvoran::systemHostFiles(), {record});
        whole.push_back(microseconds(start));
        const int fd = ::open("HISTORY.CSV", O_WRONLY | O_APPEND);
        start = Clock::now();
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
        write.push_back(microseconds(start));
        start = Clock::now();
        ::fsync(fd);
        sync.push_back(microseconds(start));
        ::close(fd);
    }
    std::printf("append whole_us=%.0f write_us=%.1f sync_us=%.0f\n", median(whole), median(write), median(sync));
}
